/*
 * Runs the Java-style wrappers against a simulated bridge that records what is asked of it.
 * AndroidClass and AndroidObject take handles from the installed bridge and give them back when
 * destroyed, so the tests compare the recorded steps and then expect no live handles. Settings
 * read through ServiceSettings make a named step fail or the whole bridge unavailable, and both
 * reach the caller as AndroidError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/services/AndroidClass.h"
#include "platform/services/AndroidError.h"
#include "platform/services/AndroidObject.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimAndroidBridge.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class AndroidBridgeTest : public ::testing::Test {
protected:
    // The steps the game takes to open a settings screen.
    static void OpenSettings() {
        // These locals own their handles and are destroyed in reverse order: intent, activity,
        // player. The Release steps expected below follow from that, and an exception midway
        // releases just those already built.
        AndroidClass player = AndroidClass::Player();
        AndroidObject activity = player.GetStaticObject("currentActivity");
        AndroidObject intent("android.content.Intent", {std::string("android.settings.WIFI_SETTINGS")});
        activity.Call("startActivity", {intent.handle()});
    }

    testing_support::TestWorld w;
    SimAndroidBridge& bridge = SimAndroidBridge::Current();
};

TEST_F(AndroidBridgeTest, StartingAnIntentIsRecordedTracedAndEveryHandleReleased) {
    OpenSettings();
    EXPECT_EQ(bridge.steps(), (std::vector<std::string>{
                                  "FindClass app.duskroad.engine.Player",
                                  "GetStatic app.duskroad.engine.Player.currentActivity",
                                  "New android.content.Intent(\"android.settings.WIFI_SETTINGS\")",
                                  "Call android.app.Activity.startActivity(<android.content.Intent>)",
                                  "Release android.content.Intent",
                                  "Release android.app.Activity",
                                  "Release app.duskroad.engine.Player",
                              }));
    EXPECT_EQ(bridge.startedActivities(), std::vector<std::string>{"android.settings.WIFI_SETTINGS"});
    EXPECT_EQ(Trace::Texts("android"), std::vector<std::string>{"startActivity android.settings.WIFI_SETTINGS"});
    EXPECT_EQ(bridge.liveHandles(), 0u);
}

TEST_F(AndroidBridgeTest, ANamedStepFailsWithTheMessageAndWhatWasTakenIsReleased) {
    // The names follow the order of the steps in OpenSettings. Failing at the first leaves nothing
    // to release, while failing at startActivity leaves three handles to unwind.
    for (const char* step : {"app.duskroad.engine.Player", "currentActivity", "android.content.Intent", "startActivity"}) {
        auto fresh = std::make_unique<SimAndroidBridge>();
        // Taken before the move, because fresh is empty afterwards; the object itself stays where
        // it is on the heap. The fixture's bridge refers to the one installed earlier, so this
        // loop uses b.
        SimAndroidBridge& b = *fresh;
        AndroidBridge::Install(std::move(fresh));
        ServiceSettings::Current().android.failStep = step;
        ServiceSettings::Current().android.failMessage = std::string("broken at ") + step;
        try {
            OpenSettings();
            // Reached only if nothing was thrown; without it a step that wrongly succeeds would
            // skip the message check unnoticed.
            ADD_FAILURE() << step << " did not fail";
        } catch (const AndroidError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("broken at ") + step);
        }
        EXPECT_TRUE(b.startedActivities().empty()) << step;
        EXPECT_EQ(b.liveHandles(), 0u) << step;
    }
}

TEST_F(AndroidBridgeTest, UnavailableBridgeFailsTheFirstStep) {
    ServiceSettings::Current().android.available = false;
    EXPECT_THROW(AndroidClass("ANRSupervisor"), AndroidError);
    // The refusal comes before anything is recorded, so not even the class lookup appears.
    EXPECT_TRUE(bridge.steps().empty());
}

TEST_F(AndroidBridgeTest, StaticCallsOnAClassAreRecordedInOrder) {
    {
        // The inner scope destroys the wrapper before the handle count is checked.
        AndroidClass watchdog("ANRSupervisor");
        watchdog.CallStatic("create");
        watchdog.CallStatic("start");
    }
    EXPECT_EQ(bridge.staticCalls(), (std::vector<std::string>{"ANRSupervisor.create", "ANRSupervisor.start"}));
    EXPECT_EQ(bridge.liveHandles(), 0u);
}

}  // namespace
