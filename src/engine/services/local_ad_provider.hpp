#pragma once
// The local ad provider: the advertising interface with no network, for the
// desktop, tests and any build without an ad SDK. It shows our own "house
// ads" (pictures of the game's cars and tracks, clearly labelled HOUSE AD)
// and raises every callback a real SDK would.
//
// - Consent: a form asks the player once whether ads may be shown; the
//   answer is remembered in a small file beside the save (ads_consent.json).
//   Declining means no ads can be requested.
// - Initialize must come before loads (a load before it fails).
// - Loads complete after `fillSeconds` of real time (from the frame), or fail
//   with "no fill" when `failLoads` is set.
// - Banner: a 300 x 250 medium rectangle at the top of the screen.
// - Interstitial and app-open: a full-screen picture with a close button;
//   Escape or Enter closes it too. Each ad is shown once.
// - Application state: the overlay's object forwards the application's
//   pause and resume as Background and Foreground.
//
// The overlays live on their own canvases above every game screen and are
// kept across scene loads. Attach the provider to the world once it exists.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/services/ads.hpp"
#include "engine/ui/button.hpp"

namespace engine::services {

class LocalAdProvider : public AdProvider, public std::enable_shared_from_this<LocalAdProvider> {
public:
    struct Settings {
        float fillSeconds = 0.6f;        ///< real seconds until a load completes
        bool failLoads = false;          ///< every load fails with "no fill"
        std::string consentUpdateError;  ///< non-empty: updating consent fails with this message
        std::string consentFile;         ///< where the consent answer is kept; empty: this run only
    };
    enum class ConsentStatus { Unknown, Obtained, Declined };

    static std::shared_ptr<LocalAdProvider> Create(Settings settings);
    explicit LocalAdProvider(Settings settings);
    ~LocalAdProvider() override;

    Settings settings;

    // --- AdProvider ---
    ConsentService& Consent() override;
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    bool IsInitialized() const override { return initialized_; }
    void LoadAppOpenAd(const std::string& unitId, const AdRequest& request,
                       std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> onLoaded) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    int SubscribeAppStateChanged(std::function<void(AppState)> handler) override;
    void UnsubscribeAppStateChanged(int id) override;

    /// Makes the overlay's object in `world` (kept across scene loads).
    void Attach(World& world);
    /// Completes the loads that are due after `realSeconds` more (the overlay calls it each frame).
    void Tick(float realSeconds);
    /// The application went to the background or came back.
    void NotifyAppState(AppState state);

    // --- what the player sees, and what the overlays' buttons do ---
    ConsentStatus consentStatus() const { return consentStatus_; }
    bool ConsentFormShowing() const;
    void AnswerConsent(bool accept);
    bool FullScreenShowing() const { return showing_ != nullptr; }
    /// The kind of full-screen ad showing: "interstitial", "app_open" or "".
    std::string FullScreenKind() const;
    void CloseFullScreen();
    void ClickFullScreen();
    /// Banners loaded and shown now.
    int BannersShowing() const;

    /// Called by the overlay's object each frame (keys, due loads, deferred closes).
    void HostUpdate(float realSeconds);
    void HostLateUpdate();

private:
    friend class HouseBanner;
    template <class Base> friend class HouseFullScreenAd;
    friend class LocalConsent;
    struct Pending {
        float remaining;
        std::function<void()> complete;
    };
    struct Subscriber {
        int id;
        std::function<void(AppState)> handler;
    };
    void LoadConsent();
    void SaveConsent();
    void ShowConsentForm(std::function<void(std::optional<AdError>)> onComplete);
    void QueueLoad(std::function<void()> complete);
    /// Shows a full-screen ad; false with the reason when it cannot.
    bool ShowFullScreen(std::shared_ptr<FullScreenAd> ad, bool appOpen, int art, std::string* why);
    GameObject* Host() const;
    int NextArt();

    std::unique_ptr<ConsentService> consent_;
    bool initialized_ = false;
    ConsentStatus consentStatus_ = ConsentStatus::Unknown;
    bool consentLoaded_ = false;
    std::vector<std::function<void(std::optional<AdError>)>> consentWaiting_;
    std::vector<Pending> pending_;
    std::vector<Subscriber> subscribers_;
    int nextSubscriber_ = 1;
    std::vector<std::weak_ptr<BannerView>> banners_;
    int artCounter_ = 0;
    Ref<GameObject> host_;
    Ref<GameObject> consentView_;
    Ref<ui::Button> consentButtons_[2];  // accept, decline
    int consentFocus_ = 0;
    std::optional<bool> consentAnswer_;  // chosen by key this frame, applied in LateUpdate
    Ref<GameObject> fullScreenView_;
    std::shared_ptr<FullScreenAd> showing_;
    bool showingAppOpen_ = false;
    bool closeRequested_ = false;
};

}  // namespace engine::services
