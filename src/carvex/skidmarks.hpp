#pragma once
// The vehicle package's skid-mark renderer: one per scene, a ring of mark
// sections that the cars' sliding tyres add to (ISkidMarkSink), drawn as one
// mesh of quads on the object's MeshRenderer. A section continues another
// (lastIndex), and each continued pair is one quad across the tyre's width;
// when the ring is full the newest section overwrites the oldest, and a
// section whose predecessor was overwritten draws nothing.
//
// The mesh is rebuilt in the late phase of a frame in which a section was
// added. Vertex colours carry the intensity as alpha (black marks); the
// material tints them.

#include <vector>

#include "carvex/skid_marks.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {
class World;
}

namespace Carvex {

/// One section of a mark.
struct MarkSection {
    engine::Vec3 pos{0};
    engine::Vec3 normal{0};
    engine::Vec4 tangent{0};
    engine::Vec3 posl{0}, posr{0};  ///< left and right edge points
    float intensity = 0;            ///< 0..1
    int lastIndex = -1;             ///< the mark this one continues, -1 for none
};

class Skidmarks : public engine::Component, public ISkidMarkSink {
public:
    /// Sections kept (the ring's size).
    int maxMarks = 1024;
    /// Width of a mark, metres.
    float markWidth = 0.275f;
    /// Height of the marks above the surface, metres.
    float groundOffset = 0.02f;
    /// Not read.
    float minDistance = 0.1f;
    /// Not read.
    int indexShift = 0;
    /// Sections added so far.
    int numMarks = 0;
    /// The ring of maxMarks sections.
    std::vector<MarkSection> skidmarks;
    /// A section was added since the mesh was rebuilt.
    bool updated = false;

    /// Adds a section; returns its number, or -1 (nothing added) for an intensity of 0 or below.
    int AddSkidMark(const engine::Vec3& position, const engine::Vec3& normal, float intensity, int lastIndex) override;
    /// Quads drawn after the last rebuild.
    int QuadCount() const { return quads_; }

    /// The scene's renderer of the package itself (not a game's builder made from it), or null.
    static Skidmarks* PackageRenderer(engine::World& world);

    void Awake() override;
    void LateUpdate() override;

private:
    void Rebuild();
    int quads_ = 0;
};

}  // namespace Carvex
