#pragma once
// Reading a marker container: the markers of one kind are the descendants of
// one container object, ordered by the whole number in their names ("0", "1",
// ... or zero-padded "000", "001", ...).

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace Velmora::Helpers {

/// The whole number a marker's name reads as: optional surrounding spaces, an
/// optional sign and decimal digits that fit an int; nothing otherwise.
std::optional<int> MarkerNumber(std::string_view name);

/// Every transform below `root` (children and deeper, `root` excluded),
/// sorted by the number in its name, ascending; equal numbers keep their
/// hierarchy order. A name that is not a whole number is left out with a
/// warning naming it. No root gives an empty list. The pointers are valid
/// for the current call only; keep Refs across frames.
std::vector<engine::Transform*> GetChildTransforms(const engine::Transform* root);

}  // namespace Velmora::Helpers
