/*
 * Steps the HUDs share for showing a countdown and timing its removal. They keep no state of their
 * own: the caller passes its fields by reference and runs a step once per frame while that phase
 * lasts.
 */
#include "velmora/ui/hud_timers.hpp"

namespace Velmora {

namespace {
/// Below this the timer has run its second out.
constexpr float kTimerExpired = 0.1f;
}

void SetCountdownShown(enumCoundownStyle style, bool show, bool& _ShowCharacterCountdown, bool& _ShowImageCountdown,
                       bool& StartHideTimerForImageCoutdown) {
    if (style == enumCoundownStyle::Character) {
        _ShowCharacterCountdown = show;
    } else if (style == enumCoundownStyle::Images) {
        if (show) _ShowImageCountdown = true;
        else StartHideTimerForImageCoutdown = true;
    }
}

bool StepGoTimer(float deltaSeconds, float& countdown_internal_timer, int& GoHideWindowDelay, bool& _ShowGoWindow,
                 bool& isGoShowing) {
    countdown_internal_timer -= deltaSeconds;
    // Tested before the delay is used up below, so the window goes one step later: with a delay of
    // 1 and 0.25 s frames, the fourth step brings the timer and then the delay to 0, and the fifth
    // hides the window.
    if (GoHideWindowDelay <= 0) {
        _ShowGoWindow = false;
        isGoShowing = false;
        return true;
    }
    if (countdown_internal_timer < kTimerExpired) {
        GoHideWindowDelay -= 1;
        countdown_internal_timer = 1.0f;
    }
    _ShowGoWindow = true;
    return false;
}

void StepImageHideTimer(float deltaSeconds, float& countdown_internal_timer, int& ImageCountdownDelay,
                        bool& StartHideTimerForImageCoutdown, bool& _ShowImageCountdown) {
    countdown_internal_timer -= deltaSeconds;
    if (ImageCountdownDelay <= 0) {
        _ShowImageCountdown = false;
        StartHideTimerForImageCoutdown = false;
        return;
    }
    if (countdown_internal_timer < kTimerExpired) {
        ImageCountdownDelay -= 1;
        countdown_internal_timer = 1.0f;
    }
    _ShowImageCountdown = true;
}

}  // namespace Velmora
