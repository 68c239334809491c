// A track's stored racing line (assets/tracks/trackN_racing_line.json). Any
// text reads without a crash, to a logged error or to a mesh whose arrays
// agree — four vertices and six indices a quad, every index a vertex, every
// number finite — and that mesh becomes a drawable one.

#include <cmath>
#include <cstdint>
#include <string>

#include "content/tracks/racing_line_asset.hpp"
#include "engine/render/mesh.hpp"
#include "fuzz_support.hpp"

namespace {
template <class V>
bool Finite(const V& v) {
    for (int i = 0; i < V::length(); ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::QuietLog(), true);
    (void)ready;
    const auto line = content::RacingLineFromJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!line) return 0;
    const size_t n = line->vertices.size();
    FUZZ_CHECK(n % 4 == 0);
    FUZZ_CHECK(line->normals.size() == n && line->tangents.size() == n && line->colors.size() == n &&
               line->uv.size() == n);
    FUZZ_CHECK(line->triangles.size() == n / 4 * 6);
    for (int i : line->triangles) FUZZ_CHECK(i >= 0 && static_cast<size_t>(i) < n);
    for (size_t i = 0; i < n; ++i)
        FUZZ_CHECK(Finite(line->vertices[i]) && Finite(line->normals[i]) && Finite(line->tangents[i]) &&
                   Finite(line->colors[i]) && Finite(line->uv[i]));
    FUZZ_CHECK(content::ToDrawableMesh(*line) != nullptr);
    return 0;
}
