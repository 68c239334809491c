// Writes every procedural texture as PNG and every sound as 16-bit WAV into
// a folder (default /tmp/korvanta-content), to look at and listen to.
// Usage: korvanta_content_dump [FOLDER]

#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "content/procedural/procedural_assets.hpp"

namespace {

void Put32(std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); }

bool WriteWav(const std::filesystem::path& path, const engine::AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const auto& pcm = clip.pcm();
    uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4);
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
    return static_cast<bool>(f);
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
