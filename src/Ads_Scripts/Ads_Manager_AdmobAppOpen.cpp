/*
 * Loads, keeps and shows app-open ads in three slots that follow one set of rules. Each numbered
 * manager method hands its manager to a constant slot, which works on that manager's fields
 * through member pointers and calls back into it for the request, the destroy and the show. A load
 * goes through Load and Request to the network, and the answer arrives on the main thread in
 * Completed, which stores the ad, sets its expiry and connects its events. The closed event then
 * asks for the next ad, so a slot refills after use.
 */
#include "Ads_Scripts/Ads_Manager.h"

#include <fmt/format.h>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadQueue.h"

using namespace engine;

// One slot of the second network's app-open ads: its fields, its own operations and handlers,
// and its texts. Slot 1 is the main one: only it takes the banners off the screen while it
// shows, and only its launch rule looks at the scene.
struct Ads_Manager::AppOpenSlot {
    using Handler = void (Ads_Manager::*)();
    using Completion = void (Ads_Manager::*)(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>);

    bool main;
    // These point to members, not to data, so one constant slot serves whichever manager is passed
    // in as m.
    std::string AdmobId::*unit;
    std::shared_ptr<AppOpenAd> Ads_Manager::*ad;
    const TimeSpan Ads_Manager::*timeout;
    DateTime Ads_Manager::*expireTime;
    // A plain pointer because the flag is static: managers share it, and the first successful load
    // by one of them uses it up for the others.
    bool* firstOpen;
    bool RemoteConfigurationSetting::*launchSwitch;
    const char* loadedText;
    void (Ads_Manager::*request)(const std::string&);
    Handler destroy;
    Handler show;
    Completion completed;
    Handler opened, closed, impressionRecorded, clicked;
    void (Ads_Manager::*showFailed)(const AdError&);
    void (Ads_Manager::*paid)(const AdValue&);

    static const AppOpenSlot one, two, three;

    // Holding an ad is not enough: it must also be showable and not yet expired. The limit itself
    // is excluded: with a timeout of four hours, an ad stored at 10:00 counts at 13:59 but no
    // longer at 14:00. An empty slot fails the first test, so the expiry time left by an earlier
    // ad is not read.
    bool Available(const Ads_Manager& m) const {
        const auto& held = m.*ad;
        return held && held->CanShowAd() && DateTime::Now() < m.*expireTime;
    }

    void Load(Ads_Manager& m) const {
        // The tests run left to right, so remoteSetting is not touched until the network is
        // initialized. A request already under way is not tested for here; Completed copes with
        // the second answer.
        if (!m.isAdmobInitialized || Available(m) || adsStatus != AdType::Ads || !Application::IsNetworkReachable() ||
            !m.remoteSetting->AdAppopen)
            return;
        Log::Info("QZ >> Admob: AppOpen Ad : LoadRequest");
        (m.*request)(m.ADMOB_ID.*unit);
    }

    // Empties the slot before asking, so an expired ad is released even if the new load fails.
    // OnMainThread takes the manager and one of its own methods, which is why the completion goes
    // through a manager method and then back to Completed.
    void Request(Ads_Manager& m, const std::string& ID) const {
        (m.*destroy)();
        AppOpenAd::Load(ID, m.CreateAdRequest(), OnMainThread(&m, completed));
    }

    // Destroys the ad before dropping the pointer, since the network's resources are freed by that
    // call. An empty slot returns at once, so calling it twice is harmless.
    void Destroy(Ads_Manager& m) const {
        auto& held = m.*ad;
        if (!held) return;
        held->Destroy();
        held.reset();
    }

    void Show(Ads_Manager& m) const {
        // Load's own conditions apart from availability, so the fallback to Load below is not
        // refused for one of these reasons.
        if (!m.isAdmobInitialized || adsStatus != AdType::Ads || !Application::IsNetworkReachable() || !m.remoteSetting->AdAppopen) return;
        Log::Info("QZ >> Admob: AppOpen Ad:ShowCall");
        // With nothing to show, this call only starts a load. The ad that arrives waits for
        // another show call, unless Completed treats it as the first open.
        if (!Available(m)) {
            Log::Info("QZ >> Admob: AppOpen Ad: No Ad Loaded");
            Load(m);
            return;
        }
        // Done before the ad is shown; the closed and show-failed handlers of slot 1 undo all
        // three steps.
        if (main) {
            m.HideSmallBanner();
            m.HideSmallBanner2();
            m.isAppOpenShowing = true;
        }
        Log::Info("QZ >> Admob: AppOpen Ad:WillDisplay");
        (m.*ad)->Show();
    }

    // On failure the slot, its expiry and the first-open flag stay as they are, and no retry is
    // started. The next load that succeeds therefore still counts as the first open.
    void Completed(Ads_Manager& m, std::shared_ptr<AppOpenAd> loaded, const std::optional<LoadAdError>& error) const {
        if (error) {
            Log::Info("QZ >> Admob: AppOpen Ad : failed to load with error: " + error->message);
            return;
        }
        if (!loaded) {
            Log::Info("QZ >> Admob: AppOpen Ad : failed to load : ");
            return;
        }
        Log::Info(loadedText);
        // Two requests can be under way at once; the ad the later one replaces still holds its
        // network's resources until it is destroyed.
        if (m.*ad != loaded) (m.*destroy)();
        m.*ad = loaded;
        // The time runs from the handling of the answer, not from the request, so a slow load does
        // not shorten the ad's life.
        m.*expireTime = DateTime::Now() + m.*timeout;
        // The listeners are added before the launch rule below, which may show the ad at once.
        loaded->OnAdFullScreenContentOpened.AddListener(OnMainThread(&m, opened));
        loaded->OnAdFullScreenContentClosed.AddListener(OnMainThread(&m, closed));
        loaded->OnAdImpressionRecorded.AddListener(OnMainThread(&m, impressionRecorded));
        loaded->OnAdClicked.AddListener(OnMainThread(&m, clicked));
        loaded->OnAdFullScreenContentFailed.AddListener(OnMainThread(&m, showFailed));
        loaded->OnAdPaid.AddListener(OnMainThread(&m, paid));

        // The flag is cleared before the scene and the switch are looked at, so the launch show
        // gets one chance. If slot 1's first ad arrives in scene 1, it stays in the slot for a
        // later show call, and returning to scene 0 does not trigger it.
        if (!*firstOpen) return;
        *firstOpen = false;
        Log::Info("FirstOpen AppOpen Ad");
        if (main && Engine::Current().ActiveScene().buildIndex() != 0) {
            Log::Info("Not First Scene -> Ad Will Not Show");
            return;
        }
        // The launch show still goes through the manager's show method, so Show's tests apply to
        // it as well.
        if (!((*m.remoteSetting).*launchSwitch)) return;
        if (main) Log::Info("Showing AppOpen On First Scene");
        (m.*show)();
    }
};

// The values are matched to the fields by position, so a field added or moved in the struct must
// be changed in all three slots.
const Ads_Manager::AppOpenSlot Ads_Manager::AppOpenSlot::one{
    true, &AdmobId::ADMOB_AppOpen_AD_ID, &Ads_Manager::appOpenAd, &Ads_Manager::APPOPEN_TIMEOUT, &Ads_Manager::appOpenExpireTime,
    &Ads_Manager::firstOpen, &RemoteConfigurationSetting::FirstAppOpen, "QZ >> Admob: AppOpen Ad : loaded.",
    &Ads_Manager::LoadAdmobOpenAd, &Ads_Manager::DestroyAppOpenAd, &Ads_Manager::ShowAdmobAppOpenAd,
    &Ads_Manager::OnAdmobAppOpenLoadCompleted, &Ads_Manager::OnAdmobAppOpenOpened, &Ads_Manager::OnAdmobAppOpenClosed,
    &Ads_Manager::OnAdmobAppOpenImpressionRecorded, &Ads_Manager::OnAdmobAppOpenClicked, &Ads_Manager::OnAdmobAppOpenShowFailed,
    &Ads_Manager::OnAdmobAppOpenPaid};

// With main false, this slot shows its ad without touching the banners or isAppOpenShowing, and
// its launch show works in any scene.
const Ads_Manager::AppOpenSlot Ads_Manager::AppOpenSlot::two{
    false, &AdmobId::ADMOB_AppOpen_AD_ID2, &Ads_Manager::appOpenAd2, &Ads_Manager::APPOPEN_TIMEOUT2, &Ads_Manager::appOpenExpireTime2,
    &Ads_Manager::firstOpen2, &RemoteConfigurationSetting::FirstAppOpen2,
    "QZ >> Admob: AppOpen Ad : loaded. Please background the app and return.", &Ads_Manager::LoadAdmobOpenAd2,
    &Ads_Manager::DestroyAppOpenAd2, &Ads_Manager::ShowAdmobAppOpenAd2, &Ads_Manager::OnAdmobAppOpenLoadCompleted2,
    &Ads_Manager::OnAdmobAppOpenOpened2, &Ads_Manager::OnAdmobAppOpenClosed2, &Ads_Manager::OnAdmobAppOpenImpressionRecorded2,
    &Ads_Manager::OnAdmobAppOpenClicked2, &Ads_Manager::OnAdmobAppOpenShowFailed2, &Ads_Manager::OnAdmobAppOpenPaid2};

const Ads_Manager::AppOpenSlot Ads_Manager::AppOpenSlot::three{
    false, &AdmobId::ADMOB_AppOpen_AD_ID3, &Ads_Manager::appOpenAd3, &Ads_Manager::APPOPEN_TIMEOUT3, &Ads_Manager::appOpenExpireTime3,
    &Ads_Manager::firstOpen3, &RemoteConfigurationSetting::FirstAppOpen3,
    "QZ >> Admob: AppOpen Ad : loaded. Please background the app and return.", &Ads_Manager::LoadAdmobOpenAd3,
    &Ads_Manager::DestroyAppOpenAd3, &Ads_Manager::ShowAdmobAppOpenAd3, &Ads_Manager::OnAdmobAppOpenLoadCompleted3,
    &Ads_Manager::OnAdmobAppOpenOpened3, &Ads_Manager::OnAdmobAppOpenClosed3, &Ads_Manager::OnAdmobAppOpenImpressionRecorded3,
    &Ads_Manager::OnAdmobAppOpenClicked3, &Ads_Manager::OnAdmobAppOpenShowFailed3, &Ads_Manager::OnAdmobAppOpenPaid3};

bool Ads_Manager::IsAppOpenAdAvailable() const { return AppOpenSlot::one.Available(*this); }
bool Ads_Manager::IsAppOpenAd2Available() const { return AppOpenSlot::two.Available(*this); }
bool Ads_Manager::IsAppOpenAd3Available() const { return AppOpenSlot::three.Available(*this); }

// Loading normally starts here, where the conditions are tested. The LoadAdmobOpenAd methods below
// take an ID and send the request without those tests.
void Ads_Manager::LoadAdmobAppOpenAd() { AppOpenSlot::one.Load(*this); }
void Ads_Manager::LoadAdmobAppOpenAd2() { AppOpenSlot::two.Load(*this); }
void Ads_Manager::LoadAdmobAppOpenAd3() { AppOpenSlot::three.Load(*this); }

void Ads_Manager::LoadAdmobOpenAd(const std::string& ID) { AppOpenSlot::one.Request(*this, ID); }
void Ads_Manager::LoadAdmobOpenAd2(const std::string& ID) { AppOpenSlot::two.Request(*this, ID); }
void Ads_Manager::LoadAdmobOpenAd3(const std::string& ID) { AppOpenSlot::three.Request(*this, ID); }

void Ads_Manager::DestroyAppOpenAd() { AppOpenSlot::one.Destroy(*this); }
void Ads_Manager::DestroyAppOpenAd2() { AppOpenSlot::two.Destroy(*this); }
void Ads_Manager::DestroyAppOpenAd3() { AppOpenSlot::three.Destroy(*this); }

void Ads_Manager::ShowAdmobAppOpenAd() { AppOpenSlot::one.Show(*this); }
void Ads_Manager::ShowAdmobAppOpenAd2() { AppOpenSlot::two.Show(*this); }
void Ads_Manager::ShowAdmobAppOpenAd3() { AppOpenSlot::three.Show(*this); }

// The target of the slot's completed pointer; it only leads the network's answer back to the slot
// it belongs to.
void Ads_Manager::OnAdmobAppOpenLoadCompleted(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error) {
    AppOpenSlot::one.Completed(*this, std::move(ad), error);
}
void Ads_Manager::OnAdmobAppOpenLoadCompleted2(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error) {
    AppOpenSlot::two.Completed(*this, std::move(ad), error);
}
void Ads_Manager::OnAdmobAppOpenLoadCompleted3(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error) {
    AppOpenSlot::three.Completed(*this, std::move(ad), error);
}

// ---- the ads' events: slot 1 brings the banners back when its ad goes ---------------------

void Ads_Manager::OnAdmobAppOpenOpened() { Log::Info("QZ >> Admob: AppOpen Ad : opened : "); }

// Undoes what Show did for slot 1, then asks for a new ad. Load sends that request only if the ad
// just closed no longer counts as available.
void Ads_Manager::OnAdmobAppOpenClosed() {
    Log::Info("QZ >> Admob: AppOpen Ad : closed : ");
    isAppOpenShowing = false;
    ShowSmallBanner();
    ShowSmallBanner2();
    LoadAdmobAppOpenAd();
}

void Ads_Manager::OnAdmobAppOpenImpressionRecorded() { Log::Info("QZ >> Admob: App open ad recorded an impression : "); }

void Ads_Manager::OnAdmobAppOpenClicked() { Log::Info("QZ >> Admob: App open ad recorded a click : "); }

// The ad stays in its slot: the next show request shows it while it can still be shown.
void Ads_Manager::OnAdmobAppOpenShowFailed(const AdError& error) {
    // Slot 2's handler does nothing but log, so it can be shared; the lines after it restore what
    // Show changed for slot 1.
    OnAdmobAppOpenShowFailed2(error);
    isAppOpenShowing = false;
    ShowSmallBanner();
    ShowSmallBanner2();
}

void Ads_Manager::OnAdmobAppOpenPaid(const AdValue& value) {
    Log::Info(fmt::format("{0} (currency: {1}, value: {2})", "App open ad received a paid event.", value.currencyCode, value.value));
}

// Shares slot 1's handler, which only logs. Any slot 1 state added there would also change when an
// ad of slot 2 or 3 opens.
void Ads_Manager::OnAdmobAppOpenOpened2() { OnAdmobAppOpenOpened(); }

// No banners to bring back, as Show hides them for slot 1 alone.
void Ads_Manager::OnAdmobAppOpenClosed2() {
    Log::Info("QZ >> Admob: AppOpen Ad : closed : ");
    LoadAdmobAppOpenAd2();
}

void Ads_Manager::OnAdmobAppOpenImpressionRecorded2() { OnAdmobAppOpenImpressionRecorded(); }

void Ads_Manager::OnAdmobAppOpenClicked2() { OnAdmobAppOpenClicked(); }

void Ads_Manager::OnAdmobAppOpenShowFailed2(const AdError& error) {
    Log::Info("QZ >> Admob: App open ad failed to show with error: " + error.message);
}

// Slots 2 and 3 have always logged this without its closing bracket.
void Ads_Manager::OnAdmobAppOpenPaid2(const AdValue& value) {
    Log::Info(fmt::format("{0} (currency: {1}, value: {2}", "App open ad received a paid event.", value.currencyCode, value.value));
}

void Ads_Manager::OnAdmobAppOpenOpened3() { OnAdmobAppOpenOpened(); }

// Reloads its own slot, so the three slots refill independently of each other.
void Ads_Manager::OnAdmobAppOpenClosed3() {
    Log::Info("QZ >> Admob: AppOpen Ad : closed : ");
    LoadAdmobAppOpenAd3();
}

void Ads_Manager::OnAdmobAppOpenImpressionRecorded3() { OnAdmobAppOpenImpressionRecorded(); }

void Ads_Manager::OnAdmobAppOpenClicked3() { OnAdmobAppOpenClicked(); }

void Ads_Manager::OnAdmobAppOpenShowFailed3(const AdError& error) { OnAdmobAppOpenShowFailed2(error); }

void Ads_Manager::OnAdmobAppOpenPaid3(const AdValue& value) { OnAdmobAppOpenPaid2(value); }
