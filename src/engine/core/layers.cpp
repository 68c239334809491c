/*
 * Keeps one process-wide table of layer names and a collision matrix with one 32-bit word per
 * layer. Lookups and changes all go through table(), and collision changes update both layers'
 * words so that the matrix stays symmetric. Layer numbers outside 0..31 change nothing and get a
 * neutral answer.
 */
#include "engine/core/layers.hpp"

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, Layers::kCount> names;
    std::array<uint32_t, Layers::kCount> collides;  // bit b set: layer collides with b
    LayerTable() { Reset(); }
    void Reset() {
        // Clearing first drops names given through SetName; slots not listed below stay unnamed.
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        // The game's own layers: computer cars, and cars that must pass
        // through the others for a while after being put back on the track.
        names[8] = "AI";
        names[9] = "IGNORE";
        collides.fill(0xFFFFFFFFu);
    }
};

LayerTable& table() {
    // Built on first use, so it is ready even for calls made during static initialisation.
    static LayerTable t;
    return t;
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    auto& t = table();
    for (int i = 0; i < kCount; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return layer >= 0 && layer < kCount ? table().names[layer] : empty;
}

void Layers::SetName(int layer, const std::string& name) {
    if (layer >= 0 && layer < kCount) table().names[layer] = name;
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kCount || b >= kCount) return;
    auto& t = table();
    if (ignore) {
        // Both words change, so the order of a and b does not matter: for 8 and 9, word 8 loses
        // bit 9 and word 9 loses bit 8.
        t.collides[a] &= ~(1u << b);
        t.collides[b] &= ~(1u << a);
    } else {
        t.collides[a] |= 1u << b;
        t.collides[b] |= 1u << a;
    }
}

bool Layers::GetIgnoreLayerCollision(int a, int b) {
    // An invalid pair is reported as not ignored.
    if (a < 0 || b < 0 || a >= kCount || b >= kCount) return false;
    return (table().collides[a] & (1u << b)) == 0;
}

uint32_t Layers::CollisionMask(int layer) {
    return layer >= 0 && layer < kCount ? table().collides[layer] : 0u;
}

void Layers::ResetToProjectDefaults() { table().Reset(); }

}  // namespace engine
