#pragma once
// Navigation debug lines of the computer drivers (sensor rays, target lines,
// detected racers). They are for development views only: nothing is drawn
// unless a viewer installs a sink, and the game never does.

#include <functional>

#include "engine/core/math.hpp"

namespace Velmora {

/// Colours of the debug lines, as the development view draws them.
enum class NavDebugColor { Cyan, Yellow, Blue, Magenta, Red, Green };

class NavDebug {
public:
    using Sink = std::function<void(const engine::Vec3& from, const engine::Vec3& to, NavDebugColor color)>;
    /// Installs the viewer's line sink (an empty function removes it).
    static void SetSink(Sink sink);
    /// Hands a line to the sink, if any.
    static void Line(const engine::Vec3& from, const engine::Vec3& to, NavDebugColor color);
    /// A ray of `length` along `direction` (not normalised here).
    static void Ray(const engine::Vec3& from, const engine::Vec3& direction, NavDebugColor color) {
        Line(from, from + direction, color);
    }
};

}  // namespace Velmora
