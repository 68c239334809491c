/*
 * Writes the race time into a text each frame, formatted by Race_UI so that both write times
 * alike.
 */
#include "velmora/ui/race_clock_text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "velmora/race/race_manager.hpp"
#include "velmora/ui/race_ui.hpp"

namespace Velmora {

void RaceClockText::Start() {
    if (!clockText) clockText = GetComponent<engine::ui::Text>();
}

void RaceClockText::Update() {
    engine::ui::Text* text = clockText.Get();
    const Race_Manager* manager = raceManager.Get();
    if (!text || !manager) return;
    float seconds = manager->IsRaceStarted ? manager->TimeTotal : 0.0f;
    // Comes after the running time is chosen, so a finished player's own time replaces it; null
    // entries are skipped.
    for (const RacerDetailPtr& r : *manager->ListRacers)
        if (r && r->IsPlayer && r->RacerFinished) seconds = r->RacerTotalTime;
    const std::string value = Race_UI::FormatTime(seconds, true, 2);
    if (text->text != value) text->text = value;
}

}  // namespace Velmora
