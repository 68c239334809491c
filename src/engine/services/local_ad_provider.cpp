/*
 * Serves the game's ads from local pictures, without a network: it keeps the consent answer in a
 * file, finishes loads after a set delay and puts the ads on screen as overlay views. Attach
 * creates a host object whose Update counts loads down and reads keys, and whose LateUpdate
 * carries out what the keys asked for. The provider has to be owned by a shared_ptr and attached
 * before a form or full-screen ad can appear. Ads, banners and view callbacks refer to it weakly,
 * so they may outlive it. State is settled before the game's handlers run, because they may call
 * straight back in.
 */
#include "engine/services/local_ad_provider.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/services/house_ad_views.hpp"
#include "engine/services/overlays.hpp"

namespace engine::services {

// --- helpers ---

namespace {

/// Calls a handler through a copy: the handler may replace or drop itself.
template <class Fn, class... Args>
void Raise(const Fn& handler, Args&&... args) {
    // Events may be left unset; calling an empty std::function would throw.
    if (!handler) return;
    Fn copy = handler;
    copy(std::forward<Args>(args)...);
}

// The codes tell the causes apart: 1 and 3 here, 2 for a failed consent update, 4 for an ad that
// could not be shown and 5 for a form without a screen.
AdError NotInitialised() { return {1, "The ads are not initialised (no consent yet, or it was refused)"}; }
AdError NoFill() { return {3, "No fill: house ads are set to fail their loads"}; }

}  // namespace

// --- consent ---

class LocalConsent : public ConsentService {
public:
    // The provider owns this object, so the plain reference stays valid for its whole life.
    explicit LocalConsent(LocalAdProvider& provider) : p_(provider) {}
    // Completes before it returns, with the error text from the settings if one is set.
    void Update(const ConsentRequestParameters&, std::function<void(std::optional<AdError>)> onComplete) override {
        p_.LoadConsent();  // an answer given before still counts when the update fails
        if (!p_.settings.consentUpdateError.empty()) {
            Raise(onComplete, std::optional<AdError>(AdError{2, p_.settings.consentUpdateError}));
            return;
        }
        Raise(onComplete, std::optional<AdError>());
    }
    // A refusal counts as an answer just like an acceptance, and neither brings the form up again.
    // Without an answer, `onComplete` waits until AnswerConsent runs.
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<AdError>)> onComplete) override {
        p_.LoadConsent();
        if (p_.consentStatus_ != LocalAdProvider::ConsentStatus::Unknown) {
            Raise(onComplete, std::optional<AdError>());
            return;
        }
        p_.ShowConsentForm(std::move(onComplete));
    }
    // Does not read the file itself: even with a stored acceptance this is false until one of the
    // two calls above has loaded it.
    bool CanRequestAds() const override { return p_.consentStatus_ == LocalAdProvider::ConsentStatus::Obtained; }

private:
    LocalAdProvider& p_;
};

// --- full-screen ads ---

template <class Base>
class HouseFullScreenAd : public Base, public std::enable_shared_from_this<HouseFullScreenAd<Base>> {
public:
    HouseFullScreenAd(std::weak_ptr<LocalAdProvider> provider, std::string unit, bool appOpen, int art)
        : provider_(std::move(provider)), unit_(std::move(unit)), appOpen_(appOpen), art_(art) {}

    // Does not tell whether another ad is on screen, so Show can still fail after this returned
    // true.
    bool CanShowAd() const override { return !shown_ && !destroyed_ && !provider_.expired(); }
    // Failure is reported through OnAdFullScreenContentFailed, not to the caller. The first reason
    // that applies is the one given.
    void Show() override {
        std::string why;
        if (destroyed_) why = "The ad was destroyed";
        else if (shown_) why = "The ad was already shown";
        auto provider = provider_.lock();
        if (why.empty() && !provider) why = "The ad provider is gone";
        // The ad is used up only on success. One refused because another is showing can be shown
        // later.
        if (why.empty() && provider->ShowFullScreen(this->shared_from_this(), appOpen_, art_, &why)) {
            shown_ = true;
            return;
        }
        Raise(this->OnAdFullScreenContentFailed, AdError{4, why});
    }
    // Makes a later Show fail. A view already on screen belongs to the provider and goes with
    // CloseFullScreen.
    void Destroy() override { destroyed_ = true; }
    std::string GetResponseInfo() const override {
        return "{ network: house ads (local), unit: " + unit_ + ", picture: " + std::to_string(art_) + " }";
    }

private:
    std::weak_ptr<LocalAdProvider> provider_;
    std::string unit_;
    bool appOpen_;
    int art_;
    bool shown_ = false;
    bool destroyed_ = false;
};

// --- banner ---

class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    HouseBanner(std::weak_ptr<LocalAdProvider> provider, std::string unit, AdSize size, AdPosition position)
        : provider_(std::move(provider)), unit_(std::move(unit)), size_(size), position_(position) {}
    // The provider's list does not keep banners alive, so dropping the last pointer takes the
    // banner off the screen.
    ~HouseBanner() override { RemoveView(); }

    // The outcome arrives from a later Tick. Whether the ads are initialised is noted now, while
    // failLoads is read when the load completes.
    void LoadAd(const AdRequest&) override {
        auto provider = provider_.lock();
        if (!provider || destroyed_) return;
        const bool initialised = provider->IsInitialized();
        const int art = provider->NextArt();
        // Held weakly, so a waiting load does not keep the banner alive. If it is destroyed
        // meanwhile, the load ends without any event.
        std::weak_ptr<HouseBanner> self = shared_from_this();
        provider->QueueLoad([self, initialised, art] {
            auto banner = self.lock();
            if (!banner || banner->destroyed_) return;
            auto p = banner->provider_.lock();
            if (!p) return;
            if (!initialised) return Raise(banner->OnBannerAdLoadFailed, NotInitialised());
            if (p->settings.failLoads) return Raise(banner->OnBannerAdLoadFailed, NoFill());
            banner->BuildView(*p, art);
            banner->loaded_ = true;
            Raise(banner->OnBannerAdLoaded);
            // Checked after the loaded event, so a handler that hides the banner there also
            // prevents the impression and the payment.
            if (banner->visible_) {
                Raise(banner->OnAdImpressionRecorded);
                // House ads earn nothing, but the game's payment handler still runs, with a value
                // of 0.
                Raise(banner->OnAdPaid, AdValue{0, "USD"});
            }
        });
    }
    // Works before the load too: the flag is kept, and BuildView applies it to the new view.
    void Show() override {
        visible_ = true;
        if (GameObject* v = view_.Get()) v->SetActive(true);
    }
    void Hide() override {
        visible_ = false;
        if (GameObject* v = view_.Get()) v->SetActive(false);
    }
    void Destroy() override {
        destroyed_ = true;
        loaded_ = false;
        RemoveView();
    }
    bool IsLoaded() const override { return loaded_; }
    bool Showing() const {
        GameObject* v = view_.Get();
        return v && v->activeInHierarchy() && !destroyed_;
    }

private:
    void BuildView(LocalAdProvider& p, int art) {
        // A repeated load replaces the old view instead of stacking a second one on it.
        RemoveView();
        GameObject* host = p.Host();
        if (!host) return;
        std::weak_ptr<HouseBanner> self = shared_from_this();
        // A strong pointer here would keep the banner alive as long as its view, and the
        // destructor that removes the view would not run.
        view_ = houseads::BuildBanner(host->world(), size_, position_, art, [self] {
            if (auto b = self.lock()) Raise(b->OnAdClicked);
        });
        // The view is built switched on, so a Hide from before the load takes effect here.
        if (GameObject* v = view_.Get()) v->SetActive(visible_);
    }
    // May be called repeatedly, and also after the view has gone by other means: Get then gives
    // null.
    void RemoveView() {
        if (GameObject* v = view_.Get()) v->world().Destroy(v);
        view_.Reset();
    }

    std::weak_ptr<LocalAdProvider> provider_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool destroyed_ = false;
    // Starts true, so a loaded banner appears without a call to Show.
    bool visible_ = true;
    Ref<GameObject> view_;
};

// --- the overlay's object ---

namespace {

// Lives in the world and may outlast the provider; from then on its calls do nothing.
class HouseAdHost : public Component {
public:
    std::weak_ptr<LocalAdProvider> provider;
    void Update() override {
        // Real time, so loads go on while the game's own time is stopped or slowed.
        if (auto p = provider.lock()) p->HostUpdate(Time::unscaledDeltaTime());
    }
    void LateUpdate() override {
        if (auto p = provider.lock()) p->HostLateUpdate();
    }
    void OnApplicationPause(bool paused) override {
        if (auto p = provider.lock()) p->NotifyAppState(paused ? AppState::Background : AppState::Foreground);
    }
};

}  // namespace

// --- provider ---

std::shared_ptr<LocalAdProvider> LocalAdProvider::Create(Settings s) { return std::make_shared<LocalAdProvider>(std::move(s)); }

// LocalConsent just stores the reference, as the provider is still under construction at this
// point.
LocalAdProvider::LocalAdProvider(Settings s) : settings(std::move(s)), consent_(std::make_unique<LocalConsent>(*this)) {}

LocalAdProvider::~LocalAdProvider() {
    // The full-screen ad and the consent form each have their own modal key, so ending one leaves
    // the other in force. Both are withdrawn here because they are addresses inside this object.
    overlay::SetModal(this, false);
    overlay::SetModal(&consentView_, false);
}

ConsentService& LocalAdProvider::Consent() { return *consent_; }

// Call once: a second host would run Tick twice per frame and halve the load delay. It cannot move
// into the constructor, where weak_from_this is still empty.
void LocalAdProvider::Attach(World& world) {
    GameObject* host = world.CreateGameObject("_HouseAds");
    world.DontDestroyOnLoad(host);
    host->AddComponent<HouseAdHost>()->provider = weak_from_this();
    host_ = host;
}

// Null before Attach and once the host object is gone.
GameObject* LocalAdProvider::Host() const { return host_.Get(); }

// Gives 0, 1, 2, 0 and so on. Banners and full-screen ads share the counter, and loads that fail
// advance it too.
int LocalAdProvider::NextArt() { return artCounter_++ % houseads::kArtCount; }

void LocalAdProvider::LoadConsent() {
    if (consentLoaded_) return;
    // Set before reading, so a missing or unreadable file is tried, and warned about, just once.
    consentLoaded_ = true;
    // With no file configured, the answer lasts as long as the provider.
    if (settings.consentFile.empty()) return;
    std::string text, error;
    switch (ReadSmallFile(settings.consentFile, text, &error, 4096)) {
    case ReadResult::Missing: return;
    case ReadResult::Unreadable:
        Log::Warning("Ads: cannot read " + settings.consentFile + " (" + error + "); consent will be asked again");
        return;
    case ReadResult::Ok: break;
    }
    // With exceptions off, malformed text gives a value that is not an object, which ends in the
    // warning below instead of a throw.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    const std::string answer = j.is_object() && j.contains("consent") && j["consent"].is_string()
                                   ? j["consent"].get<std::string>()
                                   : std::string();
    if (answer == "obtained") consentStatus_ = ConsentStatus::Obtained;
    else if (answer == "declined") consentStatus_ = ConsentStatus::Declined;
    else Log::Warning("Ads: " + settings.consentFile + " holds no consent answer; consent will be asked again");
}

// Writes any status other than Obtained as "declined", so it must not be called before there is an
// answer.
void LocalAdProvider::SaveConsent() {
    if (settings.consentFile.empty()) return;
    nlohmann::json j{{"version", 1}, {"consent", consentStatus_ == ConsentStatus::Obtained ? "obtained" : "declined"}};
    std::string error;
    // A failed write is logged and nothing more: the answer still holds for this run.
    if (!WriteFileAtomically(settings.consentFile, j.dump(2) + "\n", &error))
        Log::Warning("Ads: cannot keep the consent answer in " + settings.consentFile + ": " + error);
}

// Requests made while the form is open share it: each adds its callback, and one answer completes
// them together.
void LocalAdProvider::ShowConsentForm(std::function<void(std::optional<AdError>)> onComplete) {
    GameObject* host = Host();
    if (!host) {
        Raise(onComplete, std::optional<AdError>(AdError{5, "There is no screen to show the consent form on"}));
        return;
    }
    consentWaiting_.push_back(std::move(onComplete));
    if (consentView_) return;  // already asking
    std::weak_ptr<LocalAdProvider> self = weak_from_this();
    houseads::ConsentForm form = houseads::BuildConsentForm(
        host->world(), [self] { if (auto p = self.lock()) p->AnswerConsent(true); },
        [self] { if (auto p = self.lock()) p->AnswerConsent(false); });
    consentView_ = form.root;
    consentButtons_[0] = form.accept;
    consentButtons_[1] = form.decline;
    // The focus starts on ACCEPT.
    consentFocus_ = 0;
    houseads::FocusConsentButton(form, consentFocus_);
    overlay::SetModal(&consentView_, true);
}

bool LocalAdProvider::ConsentFormShowing() const { return static_cast<bool>(consentView_); }

// Reached from the form's buttons and from HostLateUpdate. If a click and a key answer in the same
// frame, the later one finds no form and nobody waiting, and is ignored.
void LocalAdProvider::AnswerConsent(bool accept) {
    if (!consentView_ && consentWaiting_.empty()) return;
    consentStatus_ = accept ? ConsentStatus::Obtained : ConsentStatus::Declined;
    // Stops a later LoadConsent from replacing this answer with an older one from the file.
    consentLoaded_ = true;
    SaveConsent();
    Log::Message(std::string("Ads: consent ") + (accept ? "given" : "refused"));
    if (GameObject* v = consentView_.Get()) v->world().Destroy(v);
    consentView_.Reset();
    overlay::SetModal(&consentView_, false);
    // Taken out before the calls, since a completion may ask for consent again and add to the list
    // while it is being walked.
    auto waiting = std::move(consentWaiting_);
    consentWaiting_.clear();
    for (auto& done : waiting) Raise(done, std::optional<AdError>());
}

// Completes before it returns and does not look at consent. Calling it again simply reports ready
// once more.
void LocalAdProvider::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    initialized_ = true;
    Raise(onComplete, InitializationStatus{true, "house ads (local)"});
}

// The delay is fixed when the load is queued. Even a delay of 0 waits for the next Tick, so a load
// does not complete inside the call that started it.
void LocalAdProvider::QueueLoad(std::function<void()> complete) { pending_.push_back({settings.fillSeconds, std::move(complete)}); }

// With a delay of 0.5 and frames of 0.1, a load completes on the fifth Tick, give or take
// rounding, which the small tolerance absorbs.
void LocalAdProvider::Tick(float realSeconds) {
    for (auto& p : pending_) p.remaining -= realSeconds;
    // Completions may queue new loads: take the due ones out first.
    std::vector<std::function<void()>> due;
    // Walks in queue order, so loads that fall due in the same Tick complete in the order they
    // were requested.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->remaining <= 1e-4f) {  // frame times do not add up exactly
            due.push_back(std::move(it->complete));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // A load queued from one of these calls starts its countdown with the next Tick.
    for (auto& complete : due) complete();
}

/// What a full-screen load does when it completes: the ad, or why there is none.
template <class Ad>
std::function<void()> FullScreenCompletion(std::weak_ptr<LocalAdProvider> self, std::string unit, bool appOpen,
                                           int art, bool initialised, bool fail,
                                           std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> onLoaded) {
    // `initialised` and `fail` were fixed at the request: initialising while the load waits does
    // not rescue it. The ad object itself is not created until the load succeeds.
    return [self, unit, appOpen, art, initialised, fail, onLoaded] {
        if (!initialised) return Raise(onLoaded, std::shared_ptr<Ad>(), std::optional<AdError>(NotInitialised()));
        if (fail) return Raise(onLoaded, std::shared_ptr<Ad>(), std::optional<AdError>(NoFill()));
        auto ad = std::make_shared<HouseFullScreenAd<Ad>>(self, unit, appOpen, art);
        Raise(onLoaded, std::shared_ptr<Ad>(ad), std::optional<AdError>());
    };
}

void LocalAdProvider::LoadAppOpenAd(const std::string& unitId, const AdRequest&,
                                    std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> onLoaded) {
    // The unit identifier does not influence the picture; it reappears in GetResponseInfo.
    QueueLoad(FullScreenCompletion<AppOpenAd>(weak_from_this(), unitId, true, NextArt(), initialized_,
                                              settings.failLoads, std::move(onLoaded)));
}

void LocalAdProvider::LoadInterstitialAd(
    const std::string& unitId, const AdRequest&,
    std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> onLoaded) {
    QueueLoad(FullScreenCompletion<InterstitialAd>(weak_from_this(), unitId, false, NextArt(), initialized_,
                                                   settings.failLoads, std::move(onLoaded)));
}

std::shared_ptr<BannerView> LocalAdProvider::CreateBannerView(const std::string& unitId, AdSize size,
                                                              AdPosition position) {
    // Nothing is on screen until a LoadAd completes. The caller owns the banner; the list exists
    // for BannersShowing.
    auto banner = std::make_shared<HouseBanner>(weak_from_this(), unitId, size, position);
    banners_.push_back(banner);
    return banner;
}

int LocalAdProvider::BannersShowing() const {
    int n = 0;
    // The cast holds because CreateBannerView, which fills this list, makes nothing but
    // HouseBanner objects.
    for (const auto& w : banners_)
        if (auto b = w.lock())
            if (static_cast<HouseBanner*>(b.get())->Showing()) ++n;
    return n;
}

// Allows one full-screen ad at a time. On refusal it fills `why`, which must not be null, and
// changes nothing else.
bool LocalAdProvider::ShowFullScreen(std::shared_ptr<FullScreenAd> ad, bool appOpen, int art, std::string* why) {
    if (showing_) {
        *why = "Another full-screen ad is showing";
        return false;
    }
    GameObject* host = Host();
    if (!host) {
        *why = "There is no screen to show the ad on";
        return false;
    }
    std::weak_ptr<LocalAdProvider> self = weak_from_this();
    auto close = [self] { if (auto p = self.lock()) p->CloseFullScreen(); };
    auto click = [self] { if (auto p = self.lock()) p->ClickFullScreen(); };
    fullScreenView_ = appOpen ? houseads::BuildAppOpen(host->world(), art, close, click)
                              : houseads::BuildInterstitial(host->world(), art, close, click);
    // Keeps the ad alive while it is on screen, even if the game drops its own pointer right after
    // Show.
    showing_ = ad;
    showingAppOpen_ = appOpen;
    // Clears any earlier request, which would otherwise close this ad at the end of the frame.
    closeRequested_ = false;
    overlay::SetModal(this, true);
    // These three run before Show returns to the game, in this order, with the view already built
    // and modal.
    Raise(ad->OnAdFullScreenContentOpened);
    Raise(ad->OnAdImpressionRecorded);
    Raise(ad->OnAdPaid, AdValue{0, "USD"});
    return true;
}

// Empty when no full-screen ad is showing.
std::string LocalAdProvider::FullScreenKind() const {
    if (!showing_) return "";
    return showingAppOpen_ ? "app_open" : "interstitial";
}

void LocalAdProvider::CloseFullScreen() {
    if (!showing_) return;
    // Moved out so that showing_ is already empty when the closed event runs: a handler can then
    // show the next ad at once instead of being refused.
    std::shared_ptr<FullScreenAd> ad = std::move(showing_);
    showing_.reset();
    closeRequested_ = false;
    if (GameObject* v = fullScreenView_.Get()) v->world().Destroy(v);
    fullScreenView_.Reset();
    overlay::SetModal(this, false);
    Raise(ad->OnAdFullScreenContentClosed);
}

void LocalAdProvider::ClickFullScreen() {
    // The ad stays open after a click.
    if (showing_) Raise(showing_->OnAdClicked);
}

int LocalAdProvider::SubscribeAppStateChanged(std::function<void(AppState)> handler) {
    subscribers_.push_back({nextSubscriber_, std::move(handler)});
    // Identifiers count upwards and are not reused, so an outdated one cannot remove somebody
    // else's handler.
    return nextSubscriber_++;
}

void LocalAdProvider::UnsubscribeAppStateChanged(int id) {
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void LocalAdProvider::NotifyAppState(AppState state) {
    // A copy, because handlers may subscribe or unsubscribe during the round. One removed midway
    // still receives this notification.
    auto list = subscribers_;
    for (auto& s : list) Raise(s.handler, state);
}

// The consent form comes before a full-screen ad: while it is open, Escape does nothing and Enter
// answers the form.
void LocalAdProvider::HostUpdate(float realSeconds) {
    Tick(realSeconds);
    // Keys: the form and the full-screen ads answer to the keyboard; the
    // answer takes effect at the end of the frame (see overlays.hpp).
    if (consentView_) {
        if (Input::GetKeyDown("Left") || Input::GetKeyDown("Right") || Input::GetKeyDown("Tab")) {
            // With two buttons, either arrow and Tab do the same: 1 - 0 = 1 and 1 - 1 = 0.
            consentFocus_ = 1 - consentFocus_;
            houseads::FocusConsentButton({consentView_, consentButtons_[0], consentButtons_[1]}, consentFocus_);
        }
        // consentAnswer_ is optional because false means a refusal, which has to differ from no
        // key pressed.
        if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) consentAnswer_ = consentFocus_ == 0;
    } else if (showing_ && (Input::GetKeyDown("Escape") || Input::GetKeyDown("Return") ||
                            Input::GetKeyDown("Keypad Enter") || Input::GetKeyDown("AC Back"))) {
        closeRequested_ = true;
    }
}

// Runs after the frame's updates, so the form or ad is still showing, and still modal, while other
// objects see the same key press.
void LocalAdProvider::HostLateUpdate() {
    if (consentAnswer_) {
        const bool accept = *consentAnswer_;
        // Cleared before the call, so one key press gives one answer whatever the completions do.
        consentAnswer_.reset();
        AnswerConsent(accept);
    }
    // Harmless if the ad's own button closed it earlier in the frame: CloseFullScreen then finds
    // nothing showing.
    if (closeRequested_) CloseFullScreen();
}

}  // namespace engine::services
