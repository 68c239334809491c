#pragma once
// Whether one of the platform services' own screens (the consent form, a
// full-screen house ad, the achievements or leaderboard screen) covers the
// game. It catches every pointer itself; game screens that read keys
// (Escape for back, Enter to confirm) should ignore them while this is true.
// It stays true until the end of the frame in which the screen closes, so a
// key that closed it is not taken again by the screen below.

namespace engine::services {

bool ModalOverlayShowing();

namespace overlay {
/// Marks one owner's modal screen as up or down.
void SetModal(const void* owner, bool showing);
}  // namespace overlay

}  // namespace engine::services
