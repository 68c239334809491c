/*
 * Keeps the player's best scores and achievement states in two maps, reads them from a JSON file
 * at construction and rewrites the whole file after a change. The game calls Activate, then
 * Authenticate; until that succeeds, reports fail and no screen opens. A report checks its id
 * against config_, updates a map, saves if something changed and runs its callback before
 * returning. Attach has to come before a screen can show, since its object supplies both the world
 * to build in and the frame calls. Those calls turn key presses into scrolling or a close request,
 * carried out in the late update.
 */
#include "engine/services/local_game_services.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/services/overlay_ui.hpp"
#include "engine/services/overlays.hpp"
#include "engine/services/service_artwork.hpp"
#include "engine/ui/rect_mask_2d.hpp"

namespace engine::services {

using nlohmann::json;

namespace {

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Calls a copy, so the running function stays alive even if the callback replaces or destroys the
// original. An empty callback is skipped.
void Done(const std::function<void(bool)>& onComplete, bool ok) {
    if (onComplete) {
        auto copy = onComplete;
        copy(ok);
    }
}

// Passes the world's frame calls on to the provider. The pointer is weak, so this object, which
// outlives scene loads, does not keep the provider alive; once the provider is gone the calls do
// nothing.
class ServicesHost : public Component {
public:
    std::weak_ptr<LocalGameServices> provider;
    void Update() override {
        if (auto p = provider.lock()) p->HostUpdate();
    }
    void LateUpdate() override {
        if (auto p = provider.lock()) p->HostLateUpdate();
    }
};

}  // namespace

// --- storage ---

std::shared_ptr<LocalGameServices> LocalGameServices::Create(Settings s, GameServicesConfig config) {
    return std::make_shared<LocalGameServices>(std::move(s), std::move(config));
}

LocalGameServices::LocalGameServices(Settings s, GameServicesConfig config)
    : settings(std::move(s)), config_(std::move(config)) {
    // The file is read here and not again, so setting settings.file later changes where Save
    // writes but loads nothing.
    Load();
}

// The modal mark is keyed by this object's address, so it is withdrawn before the address becomes
// invalid.
LocalGameServices::~LocalGameServices() { overlay::SetModal(this, false); }

// Loading is all or nothing: either every entry is accepted or both maps end up empty. Ids are not
// checked against config_, so entries it does not list are kept and written back by Save.
void LocalGameServices::Load() {
    if (settings.file.empty()) return;
    std::string text, error;
    switch (ReadSmallFile(settings.file, text, &error, 1u << 20)) {
    case ReadResult::Missing: return;
    case ReadResult::Unreadable:
        Log::Error("Game services: cannot read " + settings.file + " (" + error +
                   "); progress on this device is not shown and the file is left alone");
        // Nothing sets this back to true, so Save does nothing for the rest of this object's life.
        // Progress still counts in memory.
        writable_ = false;
        return;
    case ReadResult::Ok: break;
    }
    // A whole number of T's range, else the file is unusable (a number beyond
    // the range must never be converted).
    auto whole = [](const json& v, auto fallback, const char* what) {
        using T = decltype(fallback);
        // Null stands for a missing member (see member below) and takes the fallback.
        if (v.is_null()) return fallback;
        // The parser stores non-negative numbers as unsigned, so these are compared as uint64_t;
        // reading them as int64_t first could turn a huge value negative and let it pass. For an
        // int, 3000000000 exceeds 2147483647 and is refused, and 3.5 is refused as not an integer.
        const bool fits = v.is_number_integer() &&
                          (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t(std::numeric_limits<T>::max())
                                                  : v.get<int64_t>() >= int64_t(std::numeric_limits<T>::min()) &&
                                                        v.get<int64_t>() <= int64_t(std::numeric_limits<T>::max()));
        if (!fits) throw std::runtime_error(std::string(what) + " is not a whole number in range");
        return v.get<T>();
    };
    // Gives null for an absent key instead of throwing, which makes the member optional when
    // passed to whole.
    auto member = [](const json& object, const char* key) {
        static const json none;
        auto it = object.find(key);
        return it == object.end() ? none : *it;
    };
    try {
        const json j = json::parse(text);
        // A missing version falls back to 0 and is therefore refused like any other version than
        // 1.
        if (!j.is_object() || whole(member(j, "version"), 0, "version") != 1)
            throw std::runtime_error("not a version 1 services file");
        // A missing list counts as empty, but one present with another type, null included, is
        // refused below.
        const json boards = j.value("leaderboards", json::object());
        const json achievements = j.value("achievements", json::object());
        if (!boards.is_object() || !achievements.is_object()) throw std::runtime_error("lists of the wrong kind");
        // at() throws when "best" is absent, so one bad entry rejects the whole file.
        for (const auto& [id, v] : boards.items()) best_[id] = whole(v.at("best"), int64_t{0}, "best");
        for (const auto& [id, v] : achievements.items()) {
            AchievementState s;
            // "unlocked" is required and must be a boolean; the two numbers may be absent and then
            // become 0.
            s.unlocked = v.at("unlocked").get<bool>();
            s.steps = whole(member(v, "steps"), 0, "steps");
            s.unlockedAt = whole(member(v, "unlocked_at"), int64_t{0}, "unlocked_at");
            achievements_[id] = s;
        }
    } catch (const std::exception& e) {
        // The loops may have stored some entries before the exception, so both maps are emptied to
        // avoid half-loaded progress.
        best_.clear();
        achievements_.clear();
        const std::string aside = UnusedName(settings.file, ".corrupt-" + std::to_string(Now()));
        std::error_code ec;
        std::filesystem::rename(settings.file, aside, ec);
        Log::Warning("Game services: " + settings.file + " cannot be used (" + e.what() + "); kept as " + aside +
                     ", progress on this device starts again");
    }
}

// Writes both maps in full each time. A failure is only logged: the progress stays in memory,
// callers still report success, and the next change writes everything again.
void LocalGameServices::Save() {
    if (settings.file.empty() || !writable_) return;
    json j{{"version", 1}, {"leaderboards", json::object()}, {"achievements", json::object()}};
    for (const auto& [id, best] : best_) j["leaderboards"][id] = {{"best", best}};
    for (const auto& [id, s] : achievements_)
        j["achievements"][id] = {{"unlocked", s.unlocked}, {"steps", s.steps}, {"unlocked_at", s.unlockedAt}};
    std::string error;
    if (!WriteFileAtomically(settings.file, j.dump(2) + "\n", &error))
        Log::Warning("Game services: cannot write " + settings.file + ": " + error);
}

// --- the service ---

void LocalGameServices::Activate() {
    if (!activated_) Log::Message("Game services: the local provider is active");
    activated_ = true;
}

// The callback runs before this returns. A failed attempt leaves signedIn_ as it was.
void LocalGameServices::Authenticate(std::function<void(bool)> onComplete) {
    if (!activated_) {
        Log::Warning("Game services: sign-in before the services were activated");
        return Done(onComplete, false);
    }
    if (settings.failSignIn) return Done(onComplete, false);
    // Set before the callback runs, so the callback can already report scores or open a screen.
    signedIn_ = true;
    Log::Message("Game services: signed in as " + config_.localPlayerName);
    Done(onComplete, true);
}

// Returns a pointer into config_, or null when refused. Being signed out is refused silently; an
// unknown id is logged.
const AchievementConfig* LocalGameServices::Known(const std::string& id, const char* what) const {
    if (!signedIn_) return nullptr;
    const AchievementConfig* a = config_.FindAchievementById(id);
    if (!a) Log::Warning(std::string("Game services: ") + what + " of an unknown achievement \"" + Shown(id) + "\"");
    return a;
}

// Takes the complete new state, which callers build from the stored one so that an earlier unlock
// time carries over. The time is stamped only on the change from locked to unlocked.
void LocalGameServices::SetAchievement(const AchievementConfig& a, AchievementState state) {
    if (state.unlocked && !achievements_[a.id].unlocked) state.unlockedAt = Now();
    // Repeated reports stop here without touching the file. With 3 of 3 steps done, one more step
    // is capped at 3, the state compares equal and nothing is saved.
    if (achievements_[a.id] == state) return;
    achievements_[a.id] = state;
    if (state.unlocked && state.unlockedAt) Log::Message("Game services: achievement unlocked: " + a.title);
    Save();
}

// A score that does not beat the best is still a success: with 1015 kept, reporting 900 writes
// nothing and answers true.
void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> onComplete) {
    if (!signedIn_) return Done(onComplete, false);
    if (!config_.FindLeaderboardById(leaderboardId)) {
        Log::Warning("Game services: score for an unknown leaderboard \"" + Shown(leaderboardId) + "\"");
        return Done(onComplete, false);
    }
    auto it = best_.find(leaderboardId);
    // The test for a missing entry lets a first score of 0 or below be stored, which a comparison
    // with BestScore's default of 0 would not.
    if (it == best_.end() || score > it->second) {
        best_[leaderboardId] = score;
        Save();
    }
    Done(onComplete, true);
}

void LocalGameServices::IncrementAchievement(const std::string& id, int steps, std::function<void(bool)> onComplete) {
    const AchievementConfig* a = Known(id, "steps");
    if (!a) return Done(onComplete, false);
    // Zero configured steps marks an achievement that is not incremental; it can be completed only
    // through ReportProgress.
    if (a->steps <= 0 || steps <= 0) {
        Log::Warning("Game services: \"" + Shown(id) + "\" cannot be incremented by " + std::to_string(steps));
        return Done(onComplete, false);
    }
    AchievementState s = achievements_[id];
    // Steps stop at the configured total: 5 of 10 plus 7 gives min(10, 12) = 10, which also
    // unlocks it on the next line.
    s.steps = std::min(a->steps, s.steps + steps);
    s.unlocked = s.unlocked || s.steps >= a->steps;
    SetAchievement(*a, s);
    Done(onComplete, true);
}

void LocalGameServices::ReportProgress(const std::string& id, double percent, std::function<void(bool)> onComplete) {
    const AchievementConfig* a = Known(id, "progress");
    if (!a) return Done(onComplete, false);
    AchievementState s = achievements_[id];
    // Rounds down so that the total is not reached early: 99.9 percent of 10 steps is 9.99, stored
    // as 9. The max keeps progress from falling, so 50 percent of 3 steps (1) leaves a stored 2
    // alone. Clamping first bounds the value before the cast to int.
    if (a->steps > 0) s.steps = std::max(s.steps, static_cast<int>(std::floor(std::clamp(percent, 0.0, 100.0) * a->steps / 100.0)));
    // Without configured steps, anything below 100 percent changes nothing, yet the report
    // succeeds.
    if (percent >= 100.0) {
        s.unlocked = true;
        if (a->steps > 0) s.steps = a->steps;
    }
    SetAchievement(*a, s);
    Done(onComplete, true);
}

LocalGameServices::AchievementState LocalGameServices::Achievement(const std::string& id) const {
    // Uses find rather than operator[], so asking about an id does not add an entry that would
    // later be saved.
    auto it = achievements_.find(id);
    return it == achievements_.end() ? AchievementState{} : it->second;
}

int64_t LocalGameServices::BestScore(const std::string& leaderboardId) const {
    auto it = best_.find(leaderboardId);
    return it == best_.end() ? 0 : it->second;
}

int LocalGameServices::UnlockedCount() const {
    int n = 0;
    // Counts over the configured list, so saved ids that config_ no longer lists do not raise the
    // number above the total shown.
    for (const auto& a : config_.achievements)
        if (Achievement(a.id).unlocked) ++n;
    return n;
}

// --- screens ---

void LocalGameServices::Attach(World& world) {
    GameObject* host = world.CreateGameObject("_GameServices");
    world.DontDestroyOnLoad(host);
    // weak_from_this needs a shared_ptr owner, which Create provides; without one the pointer
    // would be empty and no frame call would arrive.
    host->AddComponent<ServicesHost>()->provider = weak_from_this();
    host_ = host;
}

std::string LocalGameServices::OverlayShowing() const { return overlay_ ? overlayKind_ : std::string(); }

// Also runs when nothing is open, and then just resets the state. Clearing closeRequested_ stops a
// request meant for this screen from closing the next one.
void LocalGameServices::CloseOverlay() {
    if (GameObject* o = overlay_.Get()) o->world().Destroy(o);
    overlay_.Reset();
    overlayKind_.clear();
    closeRequested_ = false;
    overlay::SetModal(this, false);
}

// Builds the frame both screens share and returns the panel for the caller to fill, or null when
// refused. The refusals come before CloseOverlay, so a refused request leaves the current screen
// open.
GameObject* LocalGameServices::OpenOverlay(const std::string& kind) {
    using namespace overlay;
    if (!signedIn_) {
        Log::Warning("Game services: the " + kind + " screen needs a signed-in player");
        return nullptr;
    }
    GameObject* host = host_.Get();
    if (!host) {
        Log::Warning("Game services: there is no screen to show the " + kind + " on");
        return nullptr;
    }
    CloseOverlay();
    // Order 31500 lies above the full-screen ads (31000) and below the consent form (32000). A
    // match of 1 scales by height, so the 660-unit panel fits the 720-unit reference height.
    GameObject* root = MakeCanvas(host->world(), "GameServicesOverlay", kFullScreenOrder + 500, 1.0f);
    Panel(*Fill(*root, "Scrim"), colors::kScrim);
    GameObject* panel = Element(*root, "Panel", {0.5f, 0.5f}, {1200, 660}, {0, 0});
    Panel(*panel, colors::kPanel, 26);
    Panel(*Element(*panel, "Stripe", {0.5f, 1}, {1200, 10}, {0, -5}), colors::kAccent, 4, false);
    GameObject* icon = Element(*panel, "Icon", {0, 1}, {72, 72}, {70, -62});
    Picture(*icon, Artwork("ui_cup_gold"), colors::kAccent);
    // The weak pointer keeps the button from owning the provider.
    MakeButton(*panel, "ServicesClose", "X", {1, 1}, {68, 68}, {-52, -52}, {0.2f, 0.22f, 0.28f, 1},
               [w = weak_from_this()] { if (auto p = w.lock()) p->CloseOverlay(); }, 32);
    GameObject* player = Element(*panel, "Player", {1, 1}, {400, 30}, {-300, -52});
    Label(*player, config_.localPlayerName + "  ·  on this device", 20, colors::kMuted, TextAnchor::MiddleRight);
    overlay_ = root;
    overlayKind_ = kind;
    overlay::SetModal(this, true);
    return panel;
}

// The cells are built from the states at this moment; progress made while the screen is open
// appears when it is next opened.
void LocalGameServices::ShowAchievementsUI() {
    using namespace overlay;
    GameObject* panel = OpenOverlay("achievements");
    if (!panel) return;
    // Positions give the element's centre, so the text starts at 432 - 600 / 2 = 132, clear of the
    // icon that ends at 70 + 36 = 106.
    Label(*Element(*panel, "Title", {0, 1}, {600, 48}, {432, -48}), "ACHIEVEMENTS", 38, colors::kText,
          TextAnchor::MiddleLeft, true);
    Label(*Element(*panel, "Count", {0, 1}, {600, 30}, {432, -88}),
          std::to_string(UnlockedCount()) + " of " + std::to_string(config_.achievements.size()) + " unlocked", 22,
          colors::kAccent, TextAnchor::MiddleLeft);

    // Two columns in a list that scrolls (wheel, drag, Up/Down, Page Up/Down).
    GameObject* view = Element(*panel, "List", {0.5f, 0}, {1150, 520}, {0, 280});
    view->AddComponent<ui::RectMask2D>();
    Panel(*view, {0, 0, 0, 0.001f});  // catches the wheel and drags over the gaps
    constexpr float kCellW = 566, kCellH = 96, kGap = 12;
    // Rounds up so an odd last cell gets its row: 7 achievements give (7 + 1) / 2 = 4 rows.
    const int rows = static_cast<int>((config_.achievements.size() + 1) / 2);
    // Anchor and pivot are both at the top, so the content grows downwards and its first row
    // starts at the view's top edge.
    GameObject* content = Element(*view, "Content", {0.5f, 1}, {1150, rows * (kCellH + kGap)}, {0, 0}, {0.5f, 1});
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    scroll->content = content->GetComponent<ui::RectTransform>();
    scroll->horizontal = false;
    scroll->movementType = ui::MovementType::Clamped;
    scroll->scrollSensitivity = 40;
    list_ = scroll;
    for (size_t i = 0; i < config_.achievements.size(); ++i) {
        const AchievementConfig& a = config_.achievements[i];
        const AchievementState s = Achievement(a.id);
        // Columns are centred at -289 and 289, leaving the 12-unit gap between them. Cell 2 opens
        // the second row at y = -108 - 48 = -156.
        const float x = (i % 2 == 0 ? -1 : 1) * (kCellW + kGap) / 2;
        const float y = -(static_cast<float>(i / 2) * (kCellH + kGap)) - kCellH / 2;
        GameObject* cell = Element(*content, a.constant, {0.5f, 1}, {kCellW, kCellH}, {x, y});
        Panel(*cell, s.unlocked ? Vec4(0.22f, 0.19f, 0.08f, 1) : Vec4(0.13f, 0.15f, 0.21f, 1), 14, false);
        // Started but unfinished: 2 of 5 steps shows the silver medal, while 0 of 5 keeps the
        // lock, though both show their step count and bar.
        const bool partial = !s.unlocked && a.steps > 0 && s.steps > 0;
        const char* art = s.unlocked ? "ui_cup_gold" : partial ? "ui_medal_silver" : "ui_lock";
        ui::Image* pic = Picture(*Element(*cell, "Icon", {0, 0.5f}, {68, 68}, {48, 0}), Artwork(art), colors::kStop);
        // Has to follow Picture, which sets the colour itself; this dims the lock.
        if (!s.unlocked && !partial) pic->color = {0.75f, 0.75f, 0.8f, 0.85f};
        Label(*Element(*cell, "Title", {0, 1}, {330, 34}, {265, -26}), a.title, 24,
              s.unlocked ? colors::kAccent : colors::kText, TextAnchor::MiddleLeft, true);
        Label(*Element(*cell, "Description", {0, 0}, {330, 44}, {265, 30}), a.description, 18, colors::kMuted,
              TextAnchor::UpperLeft);
        std::string state = s.unlocked ? "UNLOCKED" : "LOCKED";
        if (!s.unlocked && a.steps > 0) state = std::to_string(s.steps) + " / " + std::to_string(a.steps);
        Label(*Element(*cell, "State", {1, 0.5f}, {130, 34}, {-76, 10}), state, 21,
              s.unlocked ? colors::kAccent : colors::kText, TextAnchor::MiddleCenter, true);
        if (a.steps > 0 && !s.unlocked) {
            GameObject* bar = Element(*cell, "Steps", {1, 0.5f}, {120, 10}, {-76, -20});
            Panel(*bar, {0.05f, 0.06f, 0.09f, 1}, 5, false);
            // Pinned to the bar's left edge so it fills rightwards: 2 of 5 steps gives 120 * 2 / 5
            // = 48 units. Starting from 120.0f keeps the division in floating point, and the
            // condition above rules out dividing by zero.
            GameObject* fill = Element(*bar, "Fill", {0, 0.5f}, {120.0f * s.steps / a.steps, 10}, {0, 0}, {0, 0.5f});
            Panel(*fill, colors::kGo, 5, false);
        }
    }
}

void LocalGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    using namespace overlay;
    // The id is checked before OpenOverlay, so an unknown board leaves an open screen in place.
    const LeaderboardConfig* board = config_.FindLeaderboardById(leaderboardId);
    if (!board) {
        Log::Warning("Game services: no leaderboard \"" + Shown(leaderboardId) + "\" to show");
        return;
    }
    GameObject* panel = OpenOverlay("leaderboard");
    if (!panel) return;
    // A centre at 482 with width 700 starts the text at 132, the same left edge as on the
    // achievements screen.
    Label(*Element(*panel, "Title", {0, 1}, {700, 48}, {482, -48}), "LEADERBOARD", 38, colors::kText,
          TextAnchor::MiddleLeft, true);
    Label(*Element(*panel, "Board", {0, 1}, {700, 30}, {482, -88}), board->title.empty() ? board->constant : board->title,
          22, colors::kAccent, TextAnchor::MiddleLeft);
    GameObject* row = Element(*panel, "Row", {0.5f, 0.5f}, {1000, 150}, {0, -10});
    Panel(*row, {0.22f, 0.19f, 0.08f, 1}, 18, false);
    // The rank is fixed, as the local player is the sole entry.
    Label(*Element(*row, "Rank", {0, 0.5f}, {120, 90}, {80, 0}), "#1", 54, colors::kAccent, TextAnchor::MiddleCenter,
          true);
    Picture(*Element(*row, "Medal", {0, 0.5f}, {96, 96}, {210, 0}), Artwork("ui_medal_gold"), colors::kAccent);
    Label(*Element(*row, "Name", {0, 0.5f}, {380, 60}, {470, 14}), config_.localPlayerName, 34, colors::kText,
          TextAnchor::MiddleLeft, true);
    Label(*Element(*row, "Where", {0, 0.5f}, {380, 30}, {470, -28}), "best total score", 20, colors::kMuted,
          TextAnchor::MiddleLeft);
    Label(*Element(*row, "Score", {1, 0.5f}, {300, 90}, {-180, 0}), std::to_string(BestScore(leaderboardId)), 60,
          colors::kText, TextAnchor::MiddleRight, true);
    Label(*Element(*panel, "Note", {0.5f, 0}, {1000, 60}, {0, 110}),
          "Scores are kept on this device. Race well on every track: the board shows the sum of your best "
          "score on each.",
          20, colors::kMuted, TextAnchor::MiddleCenter);
}

void LocalGameServices::HostUpdate() {
    if (!overlay_) return;
    // Closing is left to HostLateUpdate, so the overlay and its modal mark remain while other
    // objects handle the same key press in their Update.
    if (Input::GetKeyDown("Escape") || Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter") ||
        Input::GetKeyDown("AC Back"))
        closeRequested_ = true;
    if (ui::ScrollRect* list = list_.Get()) {
        float step = 0;
        if (Input::GetKeyDown("Down")) step = -0.2f;
        if (Input::GetKeyDown("Up")) step = 0.2f;
        // A whole step reaches the end of the list in one press, because the clamp below stops at
        // 0 or 1. From 0.9, Up gives 1.1 and is held at 1.
        if (Input::GetKeyDown("PageDown")) step = -1;
        if (Input::GetKeyDown("PageUp")) step = 1;
        if (step != 0) {
            Vec2 p = list->normalizedPosition();
            p.y = std::clamp(p.y + step, 0.0f, 1.0f);
            list->SetNormalizedPosition(p);
        }
    }
}

void LocalGameServices::HostLateUpdate() {
    if (closeRequested_) CloseOverlay();
}

}  // namespace engine::services
