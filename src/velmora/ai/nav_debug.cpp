/*
 * Passes each debug line to one shared, replaceable callback; while the sink tests false, lines
 * are simply dropped.
 */
#include "velmora/ai/nav_debug.hpp"

namespace Velmora {
namespace {
NavDebug::Sink& sink() {
    static NavDebug::Sink s;
    return s;
}
}  // namespace

void NavDebug::SetSink(Sink s) { sink() = std::move(s); }

void NavDebug::Line(const engine::Vec3& from, const engine::Vec3& to, NavDebugColor color) {
    if (auto& s = sink()) s(from, to, color);
}

}  // namespace Velmora
