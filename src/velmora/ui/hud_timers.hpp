#pragma once
// The countdown timers every race HUD shares: how long "GO" stays after the
// count reaches 0, and how long the image countdown (start lights) stays
// after the race manager hides it. Each HUD keeps the timer fields itself
// (they are its scene-visible state); these steps move them on by one frame.
//
// Both timers count down `countdown_internal_timer` (starting at 1 s) and,
// each time it falls below 0.1 s, use up one whole second of their delay and
// re-arm at 1 s; once the delay is used up, the next step hides the window.
// With a delay of 1 the window therefore stays about 0.9 s.

namespace Velmora {

/// How a HUD shows the start countdown; only Character has a form in the canvas HUD.
enum class enumCoundownStyle { Character = 1, Images = 2 };

/// What a HUD does when the manager shows or hides its countdown: the number
/// follows `show` (Character); the start lights come at once and go by their
/// hide timer (Images).
void SetCountdownShown(enumCoundownStyle style, bool show, bool& _ShowCharacterCountdown, bool& _ShowImageCountdown,
                       bool& StartHideTimerForImageCoutdown);

/// One frame of the "GO" timer, while the go phase runs. Returns true in the
/// step that ends it (GO hidden, `isGoShowing` cleared).
bool StepGoTimer(float deltaSeconds, float& countdown_internal_timer, int& GoHideWindowDelay, bool& _ShowGoWindow,
                 bool& isGoShowing);

/// One frame of the image countdown's hide timer, while
/// `StartHideTimerForImageCoutdown` is set; clears that flag when the lights go.
void StepImageHideTimer(float deltaSeconds, float& countdown_internal_timer, int& ImageCountdownDelay,
                        bool& StartHideTimerForImageCoutdown, bool& _ShowImageCountdown);

}  // namespace Velmora
