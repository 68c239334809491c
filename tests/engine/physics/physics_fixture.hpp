/*
 * Gives each physics test its own World and helpers that place colliders in it, each handing back
 * the GameObject for further changes. SetUp restores the layers and sets the time scale first, so
 * a derived fixture that overrides it calls it before building its scene. The test then advances
 * game time with Run, and a Recorder added to an object collects the callbacks that arrive during
 * those frames.
 */
#pragma once
// Small scenes for the physics tests: a world at the game's time scale, a
// ground box, bodies and triggers placed in code.

#include <gtest/gtest.h>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace physics_test {

using namespace engine;

class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Layers::ResetToProjectDefaults();
        world.time.timeScale = 1.5f;
    }
    void TearDown() override { Layers::ResetToProjectDefaults(); }

    /// Runs whole headless frames (1/60 s real) until `seconds` of game time passed.
    void Run(float seconds) {
        // At the time scale of 1.5 a frame adds 0.025 s of game time, so Run(1) takes 40 frames.
        // The 1e-6 keeps rounding in the sum from costing an extra frame.
        const double end = world.time.time + seconds;
        while (world.time.time < end - 1e-6) world.Frame(1.0f / 60.0f);
    }

    GameObject* Ground(float size = 100.0f) {
        GameObject* g = world.CreateGameObject("Ground");
        // A box 1 high centred at -0.5 has its top face at y = 0.
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->size = {size, 1, size};
        return g;
    }

    GameObject* Box(const std::string& name, const Vec3& pos, float mass = 1.0f, int layer = 0) {
        GameObject* o = world.CreateGameObject(name);
        o->layer = layer;
        o->transform().SetPosition(pos);
        {
            // The inner block closes the scope before the return, with collider, body and mass
            // already set.
            BuildScope scope(world);
            o->AddComponent<BoxCollider>();
            auto* rb = o->AddComponent<Rigidbody>();
            rb->mass = mass;
        }
        return o;
    }

    GameObject* Trigger(const std::string& name, const Vec3& pos, const Vec3& size) {
        GameObject* t = world.CreateGameObject(name);
        t->transform().SetPosition(pos);
        BuildScope scope(world);
        auto* c = t->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = true;
        return t;
    }

    World world;
};

/// Counts the callbacks its object receives.
class Recorder : public Component {
public:
    int enters = 0, stays = 0, exits = 0;
    int collisionEnters = 0, collisionExits = 0;
    // Enters and exits of both kinds share this list in order of arrival; stays are only counted.
    std::vector<std::string> log;
    Vec3 lastRelativeVelocity{0};
    void OnTriggerEnter(Collider* other) override {
        ++enters;
        log.push_back("enter " + other->name());
    }
    void OnTriggerStay(Collider*) override { ++stays; }
    void OnTriggerExit(Collider* other) override {
        ++exits;
        log.push_back("exit " + other->name());
    }
    void OnCollisionEnter(const Collision& c) override {
        ++collisionEnters;
        lastRelativeVelocity = c.relativeVelocity;
        log.push_back("hit " + c.gameObject->name);
    }
    void OnCollisionExit(const Collision& c) override {
        ++collisionExits;
        log.push_back("leave " + c.gameObject->name);
    }
};

}  // namespace physics_test
