#pragma once
// Where a car's sliding tyres leave their marks. The mesh that draws them is
// the scene's business; the dynamics only report sections.

#include "engine/core/math.hpp"

namespace Carvex {

class ISkidMarkSink {
public:
    virtual ~ISkidMarkSink() = default;
    /// Adds a mark section at `position` on a surface with `normal`, of
    /// `intensity` 0..1, continuing the section `lastIndex` (-1: a new trail).
    /// Returns the new section's index (-1 when nothing was added).
    virtual int AddSkidMark(const engine::Vec3& position, const engine::Vec3& normal, float intensity,
                            int lastIndex) = 0;
};

}  // namespace Carvex
