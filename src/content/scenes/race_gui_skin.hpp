#pragma once
// The GUI skin of the immediate-mode race HUDs: every named style they draw
// with ("PlacementWindowStyle", "LapWindowStyle", "CountDownWindowStyle",
// "TransparentWindow", "ResultsWindowStyle", "TransparentBox",
// "PL_LapLabelBig_White", "PL_LapLabel_Gray", "PL_Label_White",
// "PL_Time_White", "Speed_Value", "Speed_Text", "CountDownText",
// "CheckpointTimerText", "CheckpointTimerValue", "BigButton",
// "RaceResultsTrackTitle", "RaceResultsGridHeaders", "RaceResultsGridItems").

#include <memory>

namespace engine {
class GUISkin;
}

namespace content {

/// The skin, made once and shared.
std::shared_ptr<engine::GUISkin> RaceGuiSkin();

}  // namespace content
