/*
 * Follows each car of a running race and gathers what happened to it in its CarWatch. Cars are
 * added first. EveryFrame then tracks lean and open recoveries, while Sample fills the speed
 * history that EveryFrame reads when a roll-over starts, and adds up time off the road. Both work
 * on the same Watched records, where -1 in a time or sample field means none. Finish comes last,
 * or a recovery still open never reaches the results.
 */
#include "race_watch.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/tracks/track_layout.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/rigidbody.hpp"
#include "velmora/ai/velmora_racer_pro_ai.hpp"

namespace sim {
namespace {

/// Samples searched either side of the last one found (about 2 m apart; a car
/// covers at most about 12 m between two looks).
constexpr int kSampleWindow = 15;

}  // namespace

int RaceWatch::Add(engine::Transform& car, engine::Rigidbody* body, Velmora::Velmora_Racer_Pro_AI* driver) {
    Watched w;
    w.transform = &car;
    w.body = body;
    w.driver = driver;
    // Starts from the driver's present count, so recoveries made before the car was added do not
    // open a watch.
    w.recoveriesSeen = driver ? driver->recoveryCount : 0;
    cars_.push_back(std::move(w));
    return static_cast<int>(cars_.size()) - 1;
}

float RaceWatch::NearestOther(size_t index) const {
    const engine::Transform* me = cars_[index].transform.Get();
    // Infinity also comes back when no other car is there, so a recorded gap can be infinite.
    if (!me) return std::numeric_limits<float>::infinity();
    float best = std::numeric_limits<float>::infinity();
    for (size_t j = 0; j < cars_.size(); ++j) {
        const engine::Transform* other = cars_[j].transform.Get();
        if (j == index || !other) continue;
        best = std::min(best, engine::Distance(me->position(), other->position()));
    }
    return best;
}

void RaceWatch::CloseRecovery(Watched& w) {
    if (!w.recoveryOpen) return;
    w.seen.recoveryGaps.push_back(w.recoveryGap);
    w.recoveryOpen = false;
}

void RaceWatch::EveryFrame(double now) {
    // Cosines fall as the lean grows: 60 degrees gives 0.5 and 30 degrees about 0.87, so a rolled
    // car has an up.y below the limit.
    const float rollCos = std::cos(kRollOverDegrees * engine::kDeg2Rad);
    const float uprightCos = std::cos(kUprightDegrees * engine::kDeg2Rad);
    for (size_t i = 0; i < cars_.size(); ++i) {
        Watched& w = cars_[i];
        const engine::Transform* t = w.transform.Get();
        if (!t) continue;
        const float upY = t->up().y;
        if (!w.rolled && upY < rollCos) {
            w.rolled = true;
            w.uprightSince = -1;
            RollOver r;
            r.time = now;
            const engine::Rigidbody* body = w.body.Get();
            r.speedKmh = body ? engine::Magnitude(body->velocity()) * 3.6f : 0.0f;
            // The present speed is the floor, so an empty history still gives a figure.
            r.speedBeforeKmh = r.speedKmh;
            for (const auto& [at, kmh] : w.speeds)
                if (now - at <= kRollOverLookBackSeconds) r.speedBeforeKmh = std::max(r.speedBeforeKmh, kmh);
            w.seen.rollOvers.push_back(r);
        } else if (w.rolled) {
            // Leaning 45 degrees (up.y about 0.71) is too little to start a roll-over but enough
            // to restart the upright clock of a rolled car.
            if (upY <= uprightCos) w.uprightSince = -1;
            else if (w.uprightSince < 0) w.uprightSince = now;
            else if (now - w.uprightSince >= kUprightSeconds) w.rolled = false;
        }

        const Velmora::Velmora_Racer_Pro_AI* d = w.driver.Get();
        if (!d) continue;
        if (d->recoveryCount != w.recoveriesSeen) {
            // Put back since the last frame (a second recovery ends the first's watch).
            CloseRecovery(w);
            w.recoveriesSeen = d->recoveryCount;
            w.recoveryOpen = true;
            // Starts afresh from the distance now; the previous recovery's gap has already been
            // stored.
            w.recoveryGap = NearestOther(i);
        } else if (w.recoveryOpen) {
            // The minimum is taken before the ghost check, so the closing frame's distance still
            // counts.
            w.recoveryGap = std::min(w.recoveryGap, NearestOther(i));
            if (!d->IsGhosted()) CloseRecovery(w);
        }
    }
}

bool RaceWatch::OffRoad(Watched& w, const engine::Vec3& p) {
    const int n = layout_->SampleCount();
    if (n == 0) return false;
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    auto consider = [&](int i) {
        const engine::Vec3& s = layout_->samples[static_cast<size_t>(i)].position;
        // In the ground plane, with height counted too, so a road passing
        // above or below is not taken for this one.
        const float dx = s.x - p.x, dy = s.y - p.y, dz = s.z - p.z;
        // The factor 4 on the squared height makes height count double: a road 5 m overhead scores
        // 100, like one 10 m away on the level.
        const float d = dx * dx + dz * dz + 4.0f * dy * dy;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    };
    if (w.sample < 0) {
        for (int i = 0; i < n; ++i) consider(i);
    } else {
        // Looks at 31 samples; Wrap carries the index across the start of the lap. The first call
        // for a car has no earlier sample and searches them all.
        for (int k = -kSampleWindow; k <= kSampleWindow; ++k) consider(layout_->Wrap(w.sample + k));
        // Far from every sample of the window (a recovery, a long slide): search the lap.
        if (bestD > 30.0f * 30.0f)
            for (int i = 0; i < n; ++i) consider(i);
    }
    w.sample = best;
    const content::TrackSample& s = layout_->samples[static_cast<size_t>(best)];
    const engine::Vec3 delta = p - s.position;
    // Distance along the sample's right axis with height dropped, the same for both sides. A 10 m
    // wide road gives a limit of 5 + 1 = 6 m.
    const float lateral = std::fabs(glm::dot(engine::Vec3(delta.x, 0, delta.z), s.right));
    return lateral > s.width * 0.5f + kOffRoadMetres;
}

void RaceWatch::Sample(double now, double sinceLast) {
    for (Watched& w : cars_) {
        const engine::Transform* t = w.transform.Get();
        if (!t) continue;
        if (const engine::Rigidbody* body = w.body.Get()) {
            w.speeds.emplace_back(now, engine::Magnitude(body->velocity()) * 3.6f);
            // Entries are in time order, so all before the first recent one are too old. The entry
            // just added has age 0, so the history never empties here.
            const auto old = std::find_if(w.speeds.begin(), w.speeds.end(), [&](const auto& s) {
                return now - s.first <= kRollOverLookBackSeconds;
            });
            w.speeds.erase(w.speeds.begin(), old);
        }
        if (!layout_) continue;
        const bool off = OffRoad(w, t->position());
        if (off) {
            // The spell is dated back to the previous look, so its length agrees with the sum
            // below: with looks 0.1 s apart, a first hit at 5.0 starts at 4.9 and counts 0.1 s.
            if (w.offSince < 0) w.offSince = now - sinceLast;
            w.seen.offRoadSeconds += sinceLast;
            w.seen.longestOffRoadSeconds = std::max(w.seen.longestOffRoadSeconds, now - w.offSince);
        } else {
            w.offSince = -1;
        }
        w.seen.offRoadAtEnd = off;
    }
}

void RaceWatch::Finish(double) {
    // Roll-overs and off-road times are stored as they happen, so recoveries alone need closing; a
    // second call adds nothing.
    for (Watched& w : cars_) CloseRecovery(w);
}

}  // namespace sim
