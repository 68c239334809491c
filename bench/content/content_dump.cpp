// Writes every procedural texture as PNG and every sound as 16-bit WAV into
// a folder (default /tmp/korvanta-content), to look at and listen to.
// Usage: korvanta_content_dump [FOLDER]

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "content/procedural/procedural_assets.hpp"

namespace {

// Has the content generated up front, then fetches each item by name and saves it to the folder.
// main writes the single textures first, then two contact sheets, then the sounds, and ends with
// exit code 1 at the first single texture or sound reported as not written. The WAV header is
// built from small fixed-width writes in the machine's own byte order, which matches the format on
// a little-endian machine.
void Put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

bool WriteWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto& pcm = clip.pcm();
    uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the
    // data chunk's header, then the samples. 1000 samples take 2000 bytes and give 2036.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<uint32_t>(clip.frequency()));
    Put32(f, static_cast<uint32_t>(clip.frequency()) * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    // A stream error is sticky, so this one test reports a failure seen in any write above.
    return static_cast<bool>(f);
}

// Lays textures out in a grid on a grey checkerboard (so transparency shows), each
// cell `cell` pixels, a 2 × 2 repeat for tiling textures so seams show.
bool WriteSheet(const std::filesystem::path& path, const std::vector<std::string>& names, int columns, int cell) {
    // Rounds up so a part-filled last row gets its space: 11 names in 5 columns give (11 + 4) / 5
    // = 3 rows.
    int rows = (static_cast<int>(names.size()) + columns - 1) / columns;
    int w = columns * cell, h = rows * cell;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t g = ((x / 16 + y / 16) % 2) ? 150 : 110;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    for (size_t i = 0; i < names.size(); ++i) {
        const content::TextureData& t = content::ProceduralAssets::Texture(names[i]);
        bool tiles = t.tilesX;
        int ox = static_cast<int>(i % columns) * cell, oy = static_cast<int>(i / columns) * cell;
        int reps = tiles ? 2 : 1;
        // Source pixels per sheet pixel, the same both ways to keep the shape. The longer side
        // fills the cell less a 4-pixel margin on each edge: a 512-pixel square that tiles, in a
        // 400-pixel cell, gives 1024 / 392, about 2.6.
        float scale = static_cast<float>(std::max(t.width, t.height) * reps) / (cell - 8);
        for (int y = 0; y < cell - 8; ++y)
            for (int x = 0; x < cell - 8; ++x) {
                int sx = static_cast<int>(x * scale), sy = static_cast<int>(y * scale);
                // Beyond the picture's shorter side the checkerboard stays. A texture that tiles
                // only in x is repeated across but drawn once in height.
                if (sx >= t.width * reps || sy >= t.height * (tiles && t.tilesY ? 2 : 1)) continue;
                const uint8_t* s = t.At(sx % t.width, sy % t.height);
                uint8_t* d = &px[(static_cast<size_t>(oy + 4 + y) * w + ox + 4 + x) * 4];
                float a = s[3] / 255.0f;
                for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(s[c] * a + d[c] * (1 - a));
            }
    }
    return stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "/tmp/korvanta-content";
    std::filesystem::create_directories(dir);
    double ms = content::ProceduralAssets::GenerateAll();
    std::cout << "generated everything in " << ms << " ms\n";
    for (const std::string& name : content::ProceduralAssets::TextureNames()) {
        const content::TextureData& t = content::ProceduralAssets::Texture(name);
        std::filesystem::path p = dir / (name + ".png");
        if (!stbi_write_png(p.c_str(), t.width, t.height, 4, t.pixels.data(), t.width * 4)) {
            std::cerr << "could not write " << p << "\n";
            return 1;
        }
        std::cout << p.string() << " " << t.width << "x" << t.height << "\n";
    }
    std::vector<std::string> ground, ui;
    // rfind from position 0 can match only at the start, so this is a prefix test. The conditional
    // yields the chosen vector itself, not a copy, so push_back fills the right list.
    for (const std::string& name : content::ProceduralAssets::TextureNames())
        (name.rfind("ui_", 0) == 0 ? ui : ground).push_back(name);
    WriteSheet(dir / "sheet_ground.png", ground, 5, 400);
    WriteSheet(dir / "sheet_ui.png", ui, 5, 256);
    for (const std::string& name : content::ProceduralAssets::ClipNames()) {
        engine::AudioClipPtr c = content::ProceduralAssets::Clip(name);
        std::filesystem::path p = dir / (name + ".wav");
        if (!WriteWav(p, *c)) {
            std::cerr << "could not write " << p << "\n";
            return 1;
        }
        std::cout << p.string() << " " << c->length() << " s\n";
    }
    return 0;
}
