/*
 * Simulates particles on the CPU and rebuilds them as one quad mesh each time a camera asks for
 * draw items. Simulate ages and moves the living, removes the expired, then emits through Emit and
 * SpawnOne. The worldSpace flag decides the space SpawnOne stores positions in, and Simulate and
 * CollectDrawItems read them by the same flag, so changing it while particles live reinterprets
 * them. The emission density is shared by all emitters.
 */
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/default_textures.hpp"

namespace engine {

void ParticleSystem::Awake() {
    // Adding the instance id gives emitters different sequences; seeding comes before Play so that
    // no particle is drawn from the default seed.
    rng_.Seed(0x5EED0000ull + InstanceId());
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling Play while already playing leaves the duration clock running; only a stopped system
    // starts again from zero.
    if (!playing_) playTime_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitAccumulator_ = 0;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    Particle p;
    const Vec3 local(rng_.Range(-emitBoxExtents.x, emitBoxExtents.x), rng_.Range(-emitBoxExtents.y, emitBoxExtents.y),
                     rng_.Range(-emitBoxExtents.z, emitBoxExtents.z));
    // A direction inside the cone around `direction`.
    Vec3 dir = Normalized(direction);
    if (dir == Vec3(0)) dir = vec3::up;
    const float spread = std::clamp(spreadAngle, 0.0f, 180.0f);
    if (spread > 0) {
        // The helper axis must not be nearly parallel to dir, or the cross product would shrink
        // towards zero and give no usable perpendicular.
        const Vec3 other = std::abs(dir.y) < 0.9f ? vec3::up : vec3::right;
        const Vec3 a = Normalized(glm::cross(dir, other)), b = glm::cross(dir, a);
        const float tilt = rng_.Range(0.0f, spread) * kDeg2Rad, turn = rng_.Range(0.0f, 360.0f) * kDeg2Rad;
        dir = Normalized(dir * std::cos(tilt) + (a * std::cos(turn) + b * std::sin(turn)) * std::sin(tilt));
    }
    Vec3 velocity = dir * startSpeed;
    if (worldSpace) {
        p.position = transform().TransformPoint(local);
        p.velocity = transform().TransformDirection(velocity);
    } else {
        p.position = local;
        p.velocity = velocity;
    }
    // The floor keeps the age / lifetime division in CollectDrawItems away from zero.
    p.lifetime = std::max(0.01f, startLifetime);
    particles_.push_back(p);
}

float ParticleSystem::density_ = 1.0f;

void ParticleSystem::SetDensity(float share) { density_ = std::clamp(share, 0.0f, 1.0f); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move.
    const Vec3 g = worldSpace ? gravity : transform().InverseTransformDirection(gravity);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, so their places under maxParticles can be refilled in
    // the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Emit.
    if (playing_) {
        playTime_ += dt;
        if (!loop && playTime_ > duration) {
            playing_ = false;
        } else {
            // The fraction carries over between steps: at rate 10, density 1 and dt 0.016 each
            // step adds 0.16, so the seventh reaches 1.12, emits one particle and keeps 0.12.
            emitAccumulator_ += emissionRate * density_ * dt;
            const int due = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(due);
            Emit(due);
            if (static_cast<int>(particles_.size()) >= maxParticles) emitAccumulator_ = 0;
        }
    }
}

void ParticleSystem::CollectDrawItems(const Camera& camera, std::vector<DrawItem>& out) {
    // Besides saving work, this keeps the inverted starting box of lo and hi from reaching the
    // draw item.
    if (particles_.empty()) return;
    if (!material) material = render::DefaultParticleMaterial();
    if (!mesh_) {
        mesh_ = render::Mesh::Create();
        mesh_->name = "particles";
    }
    // Vertices are written in world space, which is why the item's model matrix stays identity.
    const Mat4 toWorld = worldSpace ? Mat4(1.0f) : transform().localToWorldMatrix();
    const Vec3 camRight = camera.transform().right(), camUp = camera.transform().up();
    const Vec3 camPos = camera.transform().position();
    std::vector<Vec3> verts;
    std::vector<Vec4> colors;
    std::vector<Vec2> uvs;
    std::vector<int> tris;
    verts.reserve(particles_.size() * 4);
    Vec3 lo(1e30f), hi(-1e30f);
    for (const auto& p : particles_) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = startSize * Lerp(1.0f, endSizeScale, t);
        Vec4 color = startColor;
        color.a *= Lerp(1.0f, endAlpha, t);
        const Vec3 center = Vec3(toWorld * Vec4(p.position, 1.0f));
        Vec3 right = camRight * (size * 0.5f), up = camUp * (size * 0.5f);
        if (velocityStretch > 0) {
            const Vec3 v = Vec3(toWorld * Vec4(p.velocity, 0.0f));
            const float speed = Magnitude(v);
            if (speed > 1e-4f) {
                // Half the streak's length: size 0.1, speed 10 and velocityStretch 0.05 give 0.5 *
                // (0.1 + 0.5) = 0.3, a streak 0.6 long.
                up = v / speed * (0.5f * (size + speed * velocityStretch));
                // Perpendicular to both the streak and the line of sight, so the quad turns about
                // its length to face the camera.
                right = Normalized(glm::cross(up, center - camPos)) * (size * 0.5f);
            }
        }
        const int base = static_cast<int>(verts.size());
        verts.push_back(center - right - up);
        verts.push_back(center - right + up);
        verts.push_back(center + right + up);
        verts.push_back(center + right - up);
        for (int k = 0; k < 4; ++k) colors.push_back(color);
        uvs.insert(uvs.end(), {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)});
        // Both triangles run clockwise as the camera sees them, the front side by the mesh's
        // winding rule.
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        lo = glm::min(lo, center - Vec3(size));
        hi = glm::max(hi, center + Vec3(size));
    }
    mesh_->SetVertices(std::move(verts));
    mesh_->SetColors(std::move(colors));
    mesh_->SetUV(std::move(uvs));
    mesh_->SetTriangles(std::move(tris));
    DrawItem item;
    item.source = this;
    item.mesh = mesh_.get();
    item.material = material.get();
    item.worldBounds = Bounds::FromMinMax(lo, hi);
    item.layer = gameObject().layer;
    out.push_back(item);
}

}  // namespace engine
