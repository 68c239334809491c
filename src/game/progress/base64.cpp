/*
 * Converts between raw bytes and text by packing three bytes into a 24-bit group and cutting it
 * into four 6-bit values. Encoding pads a short last group; decoding counts that padding first,
 * then uses the count both to reject misplaced "=" and to drop the filler bytes. Neither direction
 * keeps state.
 */
#include "game/progress/base64.hpp"

namespace game {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += kAlphabet[group & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest == 1) {
        // The 8 bits fill one character and the top of a second: byte 255 becomes 63 and 48,
        // giving "/w==".
        uint32_t group = uint32_t(bytes[i]) << 16;
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += kAlphabet[(group >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // The length is a non-zero multiple of 4 here, so the second-last character exists.
    if (!text.empty() && text.back() == '=') padding = (text[text.size() - 2] == '=') ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        uint32_t group = 0;
        for (size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            int v;
            if (c == '=') {
                // "=" only as the trailing padding of the last group.
                if (!last || j < 4 - padding) return std::nullopt;
                // Padding adds zero bits to keep the group 24 bits wide; the bytes they fill are
                // not output.
                v = 0;
            } else {
                v = SextetOf(c);
                if (v < 0) return std::nullopt;
            }
            group = (group << 6) | uint32_t(v);
        }
        out.push_back(uint8_t(group >> 16));
        // With two "=" just the first byte is real, with one the first two.
        if (!last || padding < 2) out.push_back(uint8_t(group >> 8));
        if (!last || padding < 1) out.push_back(uint8_t(group));
    }
    return out;
}

}  // namespace game
