#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "platform/services/sim/SimAndroidBridge.h"
#include "support/TestWorld.h"

// A world with the game's build list (empty scenes); like every world it has its own empty
// preference store and simulated services, on a reachable network.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        for (const char* name : {"Consent", "Startup", "GameIntro", "MainMenu", "GameplayScene"}) {
            w.AddScene(name, [this, n = std::string(name)] {
                auto it = builders.find(n);
                return it == builders.end() ? std::vector<engine::Ref<engine::GameObject>>{} : it->second();
            });
        }
    }

    std::string SceneName() { return w.engine.ActiveScene().name(); }
    // With game time stopped for `stopped` s of real time no scene loads; once it runs again,
    // `after` s later the scene is `scene`.
    void ExpectLoadWaitsForGameTime(double stopped, double after, const std::string& scene) {
        const std::string before = SceneName();
        w.engine.SetTimeScale(0);
        w.StepSeconds(stopped);
        EXPECT_EQ(SceneName(), before) << "while game time is stopped";
        w.engine.SetTimeScale(1);
        w.StepSeconds(after);
        EXPECT_EQ(SceneName(), scene);
    }
    // A staged object for a scene builder (not yet in the world), under `parent` when given.
    static engine::Ref<engine::GameObject> Staged(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        auto go = engine::GameObject::Create(name);
        go->SetActive(active);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Frame of the first trace event of `channel` with exactly `text`; -1 when there is none.
    static int64_t FrameOf(const std::string& channel, const std::string& text) {
        for (const auto& e : engine::Trace::Events())
            if (e.channel == channel && e.text == text) return e.frame;
        return -1;
    }

    // What the scenes of the build list hold when loaded; unlisted ones are empty.
    std::map<std::string, testing_support::TestWorld::SceneFn> builders;
    testing_support::TestWorld w;
    engine::SimAnalyticsClient& analytics = engine::SimAnalyticsClient::Current();
    engine::SimAndroidBridge& android = engine::SimAndroidBridge::Current();
};
