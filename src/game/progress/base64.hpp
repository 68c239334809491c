#pragma once
// Standard Base64 (alphabet A-Z, a-z, 0-9, "+", "/", "=" padding, no line
// breaks), used to keep integer arrays as one text value in the preference store.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// Encodes `bytes`; the last group is completed with "=".
std::string Base64Encode(const std::vector<uint8_t>& bytes);

/// Decodes padded standard Base64. Returns nothing for text that is not valid
/// Base64: a length that is not a multiple of 4, a character outside the
/// alphabet, or "=" anywhere but in the last one or two places.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace game
