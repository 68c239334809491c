#pragma once
// Low-poly car bodies and wheels, built from a few cross-sections.
//
// A body is lofted along the car's length (+z forward) through stations; each
// station is a six-sided section: sill left/right, shoulder (widest, at the
// belt line) left/right, roof left/right. Quads between stations take the
// body colour, except the roof band between the windscreen and rear-window
// stations, whose sides and slopes are glass. Flat normals, vertex colours,
// no texture.
//
// The sills sit inside the wheels, so the tyres stand out below the belt
// line as a car's do, under wheel arches with mudguards in the body colour.
// The painted triangles are listed apart (MeshData::paint), so a renderer
// can give the paint a material of its own (one that keeps its colour when
// lit from behind). Lamps, light beams and the cockpit are separate meshes.

#include <vector>

#include "engine/core/math.hpp"

namespace content {

/// Plain mesh arrays (what the renderer's Mesh is filled from).
struct MeshData {
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Vec3> normals;
    std::vector<engine::Vec4> colors;
    std::vector<int> triangles;  ///< front faces wind clockwise seen from outside
    /// The triangles painted in the body colour (indices, a subset of `triangles`);
    /// `trim` holds the others.
    std::vector<int> paint, trim;
};

enum class BodyStyle {
    Hatchback,  ///< short and tall, upright tail (car 1)
    Coupe,      ///< long bonnet, sloping fastback, small spoiler (car 2)
    Supercar,   ///< very low wedge, wide, big rear wing (car 3)
    Saloon,     ///< three-box saloon (computer cars)
};

struct CarLook {
    BodyStyle style = BodyStyle::Hatchback;
    engine::Vec4 body{0.8f, 0.1f, 0.1f, 1};
    engine::Vec4 accent{0.1f, 0.1f, 0.1f, 1};  ///< stripe, bumpers, wing
    engine::Vec4 glass{0.08f, 0.1f, 0.14f, 1};
};

/// Size of a body, for placing wheels, colliders and the car's markers.
struct CarDimensions {
    float length = 4.0f;     ///< metres, nose to tail
    float width = 1.8f;
    float height = 1.4f;
    float wheelBase = 2.5f;  ///< front to rear axle
    float track = 1.55f;     ///< left to right wheel centres
    float wheelRadius = 0.32f;
    float wheelWidth = 0.22f;
    float rideHeight = 0.12f;  ///< body floor above the ground
};

CarDimensions DimensionsOf(BodyStyle style);
/// How much of a body to build: all of it, or what shows from afar (wheel
/// arches in fewer segments; no mirrors or number plate, a pixel or two
/// there). Both have the same paint and trim parts.
enum class BodyDetail { Near, Far };
/// The body, its origin on the ground between the axles.
MeshData BuildCarBody(const CarLook& look, BodyDetail detail = BodyDetail::Near);
/// One wheel: a tyre with a rim, axle along x, centred on the origin; the rim
/// faces +x (turn it half a turn about y for the left side). `segments` round
/// the circle: fewer for a wheel seen from afar.
MeshData BuildWheel(float radius, float width, int segments = 16, const engine::Vec4& rim = {0.75f, 0.75f, 0.78f, 1});
/// Brake-light strips at the tail (a separate mesh so their material can glow).
MeshData BuildBrakeLights(const CarLook& look);
/// The headlamps at the nose (a separate mesh so their material can glow at night).
MeshData BuildHeadlights(const CarLook& look);
/// Pools of headlight on the road ahead, `reach` metres long: transparent,
/// their vertex alpha fading with the distance from the car.
MeshData BuildHeadlightBeams(const CarLook& look, float reach = 16.0f);
/// What the driver sees from the seat: dashboard, steering wheel, pillars
/// and roof lining (draw both sides).
MeshData BuildInterior(const CarLook& look);
/// Where the driver's eyes are, in the body's frame (the cockpit view).
engine::Vec3 DriverEye(const CarLook& look);
/// Front of the bonnet, just above it, in the body's frame (the bonnet view).
engine::Vec3 BonnetEye(const CarLook& look);

}  // namespace content
