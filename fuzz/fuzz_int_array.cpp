// The integer-array text of the save ("Points", "Positions", "Scores"). Any
// stored text decodes without a crash, to nothing or to whole 32-bit entries;
// entries that decode pack again into text that decodes to the same entries;
// and any array packs into text of the documented length that unpacks to it.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/prefs.hpp"
#include "fuzz_support.hpp"
#include "game/progress/base64.hpp"
#include "game/progress/int_array_prefs.hpp"

using game::IntArrayPrefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::QuietLog();
        engine::Prefs::Open("");  // in memory only
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The input as stored text.
    engine::Prefs::SetString("Points", text);
    const std::vector<int> values = IntArrayPrefs::GetIntArray("Points");
    const auto bytes = game::Base64Decode(text);
    if (!values.empty()) {
        FUZZ_CHECK(bytes && bytes->size() == 1 + 4 * values.size() && (*bytes)[0] == 1);
        const std::string again = IntArrayPrefs::Encode(values);
        engine::Prefs::SetString("Again", again);
        FUZZ_CHECK(IntArrayPrefs::GetIntArray("Again") == values);
    }
    if (bytes) {
        // Valid Base64 encodes back to text that decodes to the same bytes.
        const auto back = game::Base64Decode(game::Base64Encode(*bytes));
        FUZZ_CHECK(back && *back == *bytes);
    }
    // The input as an array of entries.
    std::vector<int> entries(size / 4);
    if (!entries.empty()) std::memcpy(entries.data(), data, entries.size() * 4);
    const std::string packed = IntArrayPrefs::Encode(entries);
    FUZZ_CHECK(packed.size() == 4 * ((1 + 4 * entries.size() + 2) / 3));
    engine::Prefs::SetString("Packed", packed);
    FUZZ_CHECK(IntArrayPrefs::GetIntArray("Packed") == entries);
    return 0;
}
