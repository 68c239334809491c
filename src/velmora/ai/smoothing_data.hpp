#pragma once
// Gain ranges for the computer driver's frame-rate-based steering smoothing.

#include <memory>

namespace Velmora {

/// A range for a random steering gain.
class SmoothingBase {
public:
    float Min = 0;
    float Max = 0;
};

/// One gain range per frame-rate band (the race manager's WorkingFPS picks the band).
class SmootingData {
public:
    std::shared_ptr<SmoothingBase> m_0_30FPS;   ///< rate <= 30
    std::shared_ptr<SmoothingBase> m_30_45FPS;  ///< 30 < rate <= 45
    std::shared_ptr<SmoothingBase> m_45_60FPS;  ///< 45 < rate <= 60
    std::shared_ptr<SmoothingBase> m_60_NFPS;   ///< rate > 60

    /// The band's range for `fps`; nullptr when that band is not set.
    const SmoothingBase* Band(float fps) const {
        if (fps <= 30) return m_0_30FPS.get();
        if (fps <= 45) return m_30_45FPS.get();
        if (fps <= 60) return m_45_60FPS.get();
        return m_60_NFPS.get();
    }
};

}  // namespace Velmora
