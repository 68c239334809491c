// The computer racers' names ("ai_names"). Any text, given directly or read as
// the resource with its comment lines, gives a list of names without a crash:
// the stock names when it cannot be used, else the names in it, without
// their double quotes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/resources.hpp"
#include "fuzz_support.hpp"
#include "velmora/helpers/json_utils.hpp"

using Velmora::Helpers::JsonUtils;

namespace {
void CheckNames(const std::vector<std::string>& names) {
    for (const std::string& n : names) FUZZ_CHECK(n.find('"') == std::string::npos);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        fuzz::QuietLog();
        std::string f = fuzz::ScratchFolder() + "/assets";
        std::filesystem::create_directories(f);
        engine::Resources::SetAssetDirectory(f);
        return f;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckNames(JsonUtils::ParseRacerNames(text));

    fuzz::WriteFile(folder + "/ai_names.txt", text);
    CheckNames(JsonUtils::GetRacerNames());
    return 0;
}
