// korvanta-sim: headless races, benchmarks and the car test pad.
// A thin dispatcher: parsing lives in sim_options, each mode in its own file.

#include <cstdio>
#include <string>

#include "car_test.hpp"
#include "race_runner.hpp"
#include "sim_options.hpp"
#include "soak.hpp"

int main(int argc, char** argv) {
    std::string error;
    const auto options = sim::ParseSimOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "korvanta-sim: %s\n%s", error.c_str(), sim::SimUsage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", sim::SimUsage());
        return 0;
    }
    if (options->carTest > 0) return sim::RunCarTest(options->carTest, options->json);
    if (options->bench) return sim::RunBench(*options);
    if (options->soak > 0) return sim::RunSoak(*options);
    return sim::RunRaces(*options);
}
