#pragma once
// The cage of car 3: KuteneHide with the animations "kutene2" and "kutenehide2".

#include "game/garage/kutene_hide.hpp"

namespace game {

class KuteneHide2 : public KuteneHide {
public:
    KuteneHide2() : KuteneHide("kutene2", "kutenehide2") {}
};

}  // namespace game
