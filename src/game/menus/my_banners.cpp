/*
 * Picks and shows one banner per group: draws of 2 and 3 show banners[1] and banners[5].
 */
#include "game/menus/my_banners.hpp"

#include "engine/core/random.hpp"
#include "game/menus/scene_objects.hpp"

namespace game {

void MyBanners::Start() {
    const int first = engine::Random::Range(1, 4);   // 1..3
    const int second = engine::Random::Range(1, 4);
    SetShown(banners[first - 1], true);
    SetShown(banners[3 + second - 1], true);
}

}  // namespace game
