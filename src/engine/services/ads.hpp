#pragma once
// The advertising interface the game's ad glue talks to, with its user
// consent service. A provider implements it: the local house-ad provider
// (local_ad_provider.hpp) on the desktop and in tests, a phone SDK's adapter
// later. Everything runs on the main thread; completions and events are
// called from the frame (never from another thread), and the game's
// handlers only set flags or write the log.
//
// Shapes follow the usual ad SDKs: loads take a unit identifier and a request
// and complete with the ad or an error; full-screen ads (app-open and
// interstitial) are shown once; a banner view is created at a size and a
// position and then loaded.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::services {

/// Targeting of a request; the game sends empty ones.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
    std::string GetMessage() const { return message; }
    std::string ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

/// Money an ad earned: value in millionths of the currency unit.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

struct AdSize {
    int width = 0, height = 0;  ///< density-independent pixels
    static AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, Center };

enum class AppState { Background, Foreground };
const char* ToString(AppState state);

/// Events a shown ad raises (each may be left empty).
struct AdEvents {
    std::function<void(AdValue)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

/// An app-open or interstitial ad: loaded once, shown once.
class FullScreenAd : public AdEvents {
public:
    virtual ~FullScreenAd() = default;
    /// Loaded, not shown yet and not destroyed.
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    /// Which network filled it and how (for the log).
    virtual std::string GetResponseInfo() const = 0;
};
class AppOpenAd : public FullScreenAd {};
class InterstitialAd : public FullScreenAd {};

class BannerView : public AdEvents {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool IsLoaded() const = 0;
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

/// The user-consent service: asks the player once and remembers the answer.
class ConsentService {
public:
    virtual ~ConsentService() = default;
    /// Refreshes what is known about the player's consent; completes with an error or none.
    virtual void Update(const ConsentRequestParameters& parameters,
                        std::function<void(std::optional<AdError>)> onComplete) = 0;
    /// Shows the consent form when the player has not answered yet; completes
    /// once it is answered (or at once when not needed) with a form error or none.
    virtual void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<AdError>)> onComplete) = 0;
    /// Whether ads may be requested now.
    virtual bool CanRequestAds() const = 0;
};

struct InitializationStatus {
    bool ready = false;
    std::string description;
};

class AdProvider {
public:
    virtual ~AdProvider() = default;
    virtual ConsentService& Consent() = 0;
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void LoadAppOpenAd(const std::string& unitId, const AdRequest& request,
                               std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> onLoaded) = 0;
    virtual void LoadInterstitialAd(
        const std::string& unitId, const AdRequest& request,
        std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)> onLoaded) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    /// Application-state notifications (background / foreground); returns an id.
    virtual int SubscribeAppStateChanged(std::function<void(AppState)> handler) = 0;
    virtual void UnsubscribeAppStateChanged(int id) = 0;
};

/// The provider of the process, or nullptr when ads are off (no or bad configuration).
AdProvider* Ads();
/// Installs (or, with nullptr, removes) the provider.
void SetAdProvider(std::shared_ptr<AdProvider> provider);

}  // namespace engine::services
