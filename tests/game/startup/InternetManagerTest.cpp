/*
 * Runs the connection watcher in a simulated world where the test controls reachability, the clock
 * and the Android bridge. A test loads a scene with the manager's tree, then steps the world so
 * that a timed check runs, or presses a panel button bound to a manager method. Results are read
 * from the logged lines, the panel's active flag and the engine's time scale. An offline start
 * needs SetOnline(false) before StartManager, because the first check falls in the first frame.
 */
#include <string>
#include <vector>

#include "Scripts/InternetManager.h"
#include "StartupTest.h"
#include "platform/ui/Button.h"

using namespace engine;

namespace {

const char* kAvailable = "Network Available ✅";
const char* kLost = "No Network ❌";

class InternetManagerTest : public StartupTest {
protected:
    // The manager's tree as the first scene holds it: the manager with its panel and buttons.
    static Ref<GameObject> ManagerTree(const std::string& name = "InternetManager", bool enabled = true) {
        auto root = Staged(name);
        auto manager = root->AddComponent<InternetManager>();
        manager->SetEnabled(enabled);
        auto panel = Staged("NoInternetPanel", root.get());
        auto retry = Staged("Retry", panel.get());
        auto settings = Staged("Settings", panel.get());
        manager->noInternetPanel = panel;
        // The binding goes by method name, so renaming RetryConnection must be followed here.
        testing_support::TestWorld::Bind(retry->AddComponent<Button>()->onClick, manager, "RetryConnection");
        testing_support::TestWorld::Bind(settings->AddComponent<Button>()->onClick, manager, "OpenInternetSettings");
        return root;
    }
    // The builder makes the tree at load time, so the manager is picked up afterwards from its
    // static instance and the panel from the manager.
    InternetManager* StartManager() {
        builders["Consent"] = [] { return std::vector<Ref<GameObject>>{ManagerTree()}; };
        w.engine.LoadScene("Consent");
        w.Step();
        manager = InternetManager::instance.get();
        panel = manager->noInternetPanel.get();
        return manager;
    }
    static void SetOnline(bool online) {
        Application::SetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                            : NetworkReachability::NotReachable);
    }
    // Needs StartManager first, since panel is null until then.
    Button* PanelButton(const char* name) { return panel->transform()->Find(name)->gameObject()->GetComponent<Button>(); }
    int Lines(const char* text) { return Log::Count(LogLevel::Info, text); }

    InternetManager* manager = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(InternetManagerTest, OnlineStartLogsOnceThenNothingUntilTheNetworkGoes) {
    // Game time starts out stopped, so the 1.0 below proves that an online first check sets the
    // scale too.
    w.engine.SetTimeScale(0);
    StartManager();
    EXPECT_EQ(Lines(kAvailable), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(w.engine.timeScale(), 1.0f);
    w.StepSeconds(20);
    EXPECT_EQ(Log::Entries().size(), 1u);
}

TEST_F(InternetManagerTest, OfflineStartShowsThePanelAndStopsGameTimeInTheFirstRunFrame) {
    SetOnline(false);
    StartManager();
    EXPECT_EQ(Lines(kLost), 1);
    EXPECT_EQ(Lines(kAvailable), 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(w.engine.timeScale(), 0.0f);
    EXPECT_EQ(manager->gameObject()->scene(), &w.engine.PersistentScene());
}

TEST_F(InternetManagerTest, RealTimeChecksGoOnWhileGameTimeIsStopped) {
    StartManager();
    SetOnline(false);
    w.StepSeconds(2.05);
    EXPECT_EQ(Lines(kLost), 1);
    EXPECT_EQ(w.engine.timeScale(), 0.0f);
    const double gameTime = w.engine.time();
    SetOnline(true);
    // Game time stands still here, so a wait counted in game time would never end and the return
    // would go unseen.
    w.StepSeconds(2.05);
    EXPECT_EQ(Lines(kAvailable), 2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(w.engine.timeScale(), 1.0f);
    EXPECT_LT(w.engine.time() - gameTime, 2.1);
}

TEST_F(InternetManagerTest, RetryActsOnlyOnAChangeAndAtOnce) {
    SetOnline(false);
    StartManager();
    EXPECT_TRUE(PanelButton("Retry")->Press());
    EXPECT_EQ(Log::Entries().size(), 1u) << "still offline: no line, no change";
    EXPECT_TRUE(panel->activeSelf());
    SetOnline(true);
    EXPECT_TRUE(PanelButton("Retry")->Press());
    EXPECT_EQ(Lines(kAvailable), 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(w.engine.timeScale(), 1.0f);
    // The retry has recorded the new state, so the timed checks in these 5 s see no change and add
    // no line.
    w.StepSeconds(5);
    EXPECT_EQ(Log::Entries().size(), 2u);
}

TEST_F(InternetManagerTest, ANewIntervalTakesEffectAtTheNextWait) {
    StartManager();
    manager->checkInterval = 10;
    w.StepSeconds(2.05);  // the wait under way was 2 s; the next one is 10 s
    SetOnline(false);
    // The check at about 2 s starts the 10 s wait, so the next falls near 12 s. This step ends at
    // 11.55 s, the one below at 12.15 s.
    w.StepSeconds(9.5);
    EXPECT_EQ(Lines(kLost), 0);
    w.StepSeconds(0.6);
    EXPECT_EQ(Lines(kLost), 1);
}

TEST_F(InternetManagerTest, ASecondCopyInALaterSceneDestroysItselfAndTheFirstGoesOn) {
    SetOnline(false);
    StartManager();
    builders["MainMenu"] = [] { return std::vector<Ref<GameObject>>{ManagerTree("SecondManager")}; };
    w.engine.LoadScene("MainMenu");
    w.Step(2);
    EXPECT_EQ(InternetManager::instance.get(), manager);
    EXPECT_EQ(w.engine.Find("SecondManager"), nullptr);
    EXPECT_FALSE(manager->IsDestroyed());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Lines(kLost), 1) << "the copy never ran a check";
    SetOnline(true);
    w.StepSeconds(2.1);
    // A second live manager would have logged its own line and made this 2.
    EXPECT_EQ(Lines(kAvailable), 1);
}

TEST_F(InternetManagerTest, ADisabledSecondCopyDestroysItsObjectWhenCreatedToo) {
    StartManager();
    // The copy is disabled before it enters the scene, so its removal can't depend on the
    // component being enabled.
    builders["MainMenu"] = [] { return std::vector<Ref<GameObject>>{ManagerTree("SecondManager", false)}; };
    w.engine.LoadScene("MainMenu");
    w.Step(2);
    EXPECT_EQ(InternetManager::instance.get(), manager);
    EXPECT_EQ(w.engine.Find("SecondManager"), nullptr);
}

TEST_F(InternetManagerTest, SettingsButtonStartsTheWifiSettingsFromTheCurrentActivity) {
    SetOnline(false);
    StartManager();
    EXPECT_TRUE(PanelButton("Settings")->Press());
    EXPECT_EQ(android.startedActivities(), std::vector<std::string>{"android.settings.WIFI_SETTINGS"});
    EXPECT_EQ(android.liveHandles(), 0u);
    for (const auto& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

TEST_F(InternetManagerTest, ASettingsFailureAtAnyStepLogsItsMessageAndChangesNothingElse) {
    SetOnline(false);
    StartManager();
    struct Case { bool available; const char* step; const char* message; };
    // The step string names the call that is to fail, and the message is what must come back in
    // the log.
    for (Case k : {Case{false, "", "Android bridge not available"}, Case{true, SimAndroidBridge::kPlayerClass, "no player"},
                   Case{true, "currentActivity", "no activity"}, Case{true, "android.content.Intent", "no intent class"},
                   Case{true, "startActivity", "activity not found"}}) {
        // Cleared for each case, so that the size of 1 below counts this case's error alone.
        Log::Clear();
        ServiceSettings::Current().android = {k.available, k.step, k.message};
        manager->OpenInternetSettings();
        EXPECT_EQ(Log::Count(LogLevel::Error, std::string("Failed to open settings: ") + k.message), 1) << k.message;
        EXPECT_EQ(Log::Entries().size(), 1u);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(w.engine.timeScale(), 0.0f);
    }
    EXPECT_TRUE(android.startedActivities().empty());
    EXPECT_EQ(android.liveHandles(), 0u);
}

}  // namespace
