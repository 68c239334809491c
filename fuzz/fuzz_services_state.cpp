// The game services' progress kept on the device (services.json beside the
// save: best scores, achievements and their steps). Whatever the file holds,
// the local provider loads it without a crash or a sanitizer report: what it
// can use, or a fresh start with the file kept aside.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/services/local_game_services.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        fuzz::QuietLog();
        std::string f = fuzz::ScratchFolder() + "/save";
        std::filesystem::create_directories(f);
        return f;
    }();
    fuzz::EmptyFolder(folder);
    engine::services::LocalGameServices::Settings settings;
    settings.file = folder + "/services.json";
    fuzz::WriteFile(settings.file, std::string_view(reinterpret_cast<const char*>(data), size));
    auto services = engine::services::LocalGameServices::Create(settings, {});
    FUZZ_CHECK(services != nullptr);
    return 0;
}
