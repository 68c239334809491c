/*
 * Turns a container's descendants into a list ordered by the numbers in their names.
 * GetChildTransforms passes each name to MarkerNumber, keeps those that read as a number and sorts
 * on the value, so "2" comes before "10".
 */
#include "velmora/helpers/child_transforms.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace Velmora::Helpers {

std::optional<int> MarkerNumber(std::string_view name) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!name.empty() && isSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so the plus is dropped first.
    if (!name.empty() && name.front() == '+') name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    int value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    // Both checks are needed: "12a" parses as 12 but stops before the end, while "3000000000"
    // overflows a 32-bit int.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::vector<engine::Transform*> GetChildTransforms(const engine::Transform* root) {
    std::vector<std::pair<int, engine::Transform*>> numbered;
    if (!root) return {};
    root->ForEachDescendant([&](engine::Transform& t) {
        const std::string& name = t.gameObject().name;
        if (auto number = MarkerNumber(name)) {
            numbered.emplace_back(*number, &t);
        } else {
            engine::Log::Warning("VELMORA WARNING\r\nMarker \"" + name + "\" below \"" + root->gameObject().name +
                                 "\" has no whole number as its name and is left out.");
        }
    });
    // The sort must be stable so that "1" and "01" stay in the order they were visited.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::Transform*> out;
    out.reserve(numbered.size());
    for (auto& [number, t] : numbered) out.push_back(t);
    return out;
}

}  // namespace Velmora::Helpers
