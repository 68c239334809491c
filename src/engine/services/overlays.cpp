#include "engine/services/overlays.hpp"

#include <algorithm>
#include <vector>

namespace engine::services {
namespace {
// Never destroyed: providers held in statics clear their mark as the process ends.
std::vector<const void*>& Owners() {
    static auto* owners = new std::vector<const void*>;
    return *owners;
}
}  // namespace

bool ModalOverlayShowing() { return !Owners().empty(); }

void overlay::SetModal(const void* owner, bool showing) {
    auto& owners = Owners();
    auto it = std::find(owners.begin(), owners.end(), owner);
    if (showing && it == owners.end()) owners.push_back(owner);
    if (!showing && it != owners.end()) owners.erase(it);
}

}  // namespace engine::services
