/*
 * Stores integer arrays as Base64 text, with a type marker ahead of the elements. SetIntArray
 * encodes and writes; GetIntArray decodes, then checks the byte count before the marker and the
 * marker before the elements. Bad data is logged and read as an empty array, and the stored text
 * is left as it was.
 */
#include "game/progress/int_array_prefs.hpp"

#include <cstdint>
#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "game/progress/base64.hpp"

namespace game {

const char* ToString(IntArrayPrefs::ArrayType type) {
    switch (type) {
        case IntArrayPrefs::ArrayType::Float: return "Float";
        case IntArrayPrefs::ArrayType::Int32: return "Int32";
        case IntArrayPrefs::ArrayType::Bool: return "Bool";
        case IntArrayPrefs::ArrayType::String: return "String";
        case IntArrayPrefs::ArrayType::Vector2: return "Vector2";
        case IntArrayPrefs::ArrayType::Vector3: return "Vector3";
        case IntArrayPrefs::ArrayType::Quaternion: return "Quaternion";
        case IntArrayPrefs::ArrayType::Color: return "Color";
    }
    // Reached by a value cast from outside the enumeration.
    return "?";
}

std::vector<int> IntArrayPrefs::GetIntArray(const std::string& key, int defaultValue, int defaultSize) {
    // A negative size is cut to 0, since converted to the vector's unsigned size it would become
    // huge.
    if (!engine::Prefs::HasKey(key)) return std::vector<int>(defaultSize > 0 ? defaultSize : 0, defaultValue);
    return GetIntArray(key);
}

std::vector<int> IntArrayPrefs::GetIntArray(const std::string& key) {
    if (!engine::Prefs::HasKey(key)) return {};
    const auto bytes = Base64Decode(engine::Prefs::GetString(key));
    // The empty test must come before the subtraction, which would wrap around at size 0. Nine
    // entries give 37 bytes and pass, as 36 divides by 4; 38 bytes fail.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0) {
        engine::Log::Error("Corrupt preference file for " + key);
        return {};
    }
    if ((*bytes)[0] != uint8_t(ArrayType::Int32)) {
        engine::Log::Error(key + " is not a " + ToString(ArrayType::Int32) + " array");
        return {};
    }
    // A marker with no elements is valid and gives an empty array without an error.
    std::vector<int> values((bytes->size() - 1) / 4);
    for (size_t i = 0; i < values.size(); ++i) {
        const uint8_t* b = bytes->data() + 1 + 4 * i;
        // Each byte is widened to unsigned before the shift, so a high top byte cannot overflow a
        // signed int. Four bytes of 255 give 0xFFFFFFFF, which reads as -1.
        const uint32_t u = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        values[i] = static_cast<int32_t>(u);
    }
    return values;
}

std::string IntArrayPrefs::Encode(const std::vector<int>& intArray) {
    std::vector<uint8_t> bytes;
    bytes.reserve(1 + 4 * intArray.size());
    bytes.push_back(uint8_t(ArrayType::Int32));
    for (int v : intArray) {
        const uint32_t u = static_cast<uint32_t>(static_cast<int32_t>(v));
        bytes.push_back(uint8_t(u));
        bytes.push_back(uint8_t(u >> 8));
        bytes.push_back(uint8_t(u >> 16));
        bytes.push_back(uint8_t(u >> 24));
    }
    return Base64Encode(bytes);
}

bool IntArrayPrefs::SetIntArray(const std::string& key, const std::vector<int>& intArray) {
    // An exception while encoding or storing ends here as a log entry and false, so callers must
    // check the result.
    try {
        engine::Prefs::SetString(key, Encode(intArray));
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("prefs: could not store " + key + ": " + e.what());
        return false;
    }
}

}  // namespace game
