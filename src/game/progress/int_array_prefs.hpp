#pragma once
// Integer arrays kept as one text value of the preference store.
//
// Layout: Base64 of [marker byte][element 0][element 1]..., where the marker
// is the ArrayType (1 for Int32) and each element is a signed 32-bit integer,
// least significant byte first on every host. Nine entries take 37 bytes,
// 52 characters of text.

#include <string>
#include <vector>

namespace game {

class IntArrayPrefs {
public:
    /// Element-type marker in byte 0 of a stored array. The game stores only Int32.
    enum class ArrayType : int {
        Float = 0,
        Int32 = 1,
        Bool = 2,
        String = 3,
        Vector2 = 4,
        Vector3 = 5,
        Quaternion = 6,
        Color = 7,
    };

    /// A missing key gives `defaultSize` entries of `defaultValue` (nothing is
    /// written); a present key gives GetIntArray(key), which may be empty.
    static std::vector<int> GetIntArray(const std::string& key, int defaultValue, int defaultSize);

    /// Decodes the stored text. Empty when the key is missing, when the text is
    /// not Base64 or has the wrong byte count (logs "Corrupt preference file for
    /// <key>"), or when the marker is not Int32 (logs "<key> is not a Int32 array").
    static std::vector<int> GetIntArray(const std::string& key);

    /// Stores `intArray` under `key`; false when the store raised an error.
    static bool SetIntArray(const std::string& key, const std::vector<int>& intArray);

    /// The text SetIntArray stores for `intArray` (marker, elements, Base64).
    static std::string Encode(const std::vector<int>& intArray);
};

/// Enumeration name of an array marker ("Int32"); "?" for unknown values.
const char* ToString(IntArrayPrefs::ArrayType type);

}  // namespace game
