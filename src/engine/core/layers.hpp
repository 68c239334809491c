#pragma once
// The project's 32 layers: names and which pairs collide. Physics reads the
// matrix; cameras read the names for per-layer culling.

#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    /// Layer number for a name, or -1 when no layer has it.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, const std::string& name);

    /// Mask with the bits of the named layers set (unknown names are skipped).
    template <class... Names>
    static uint32_t GetMask(const Names&... names) {
        uint32_t mask = 0;
        ((mask |= Bit(NameToLayer(names))), ...);
        return mask;
    }

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Bits of the layers that collide with `layer`.
    static uint32_t CollisionMask(int layer);
    /// Restores the project's settings (names and matrix), for tests.
    static void ResetToProjectDefaults();

private:
    static uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
};

}  // namespace engine
