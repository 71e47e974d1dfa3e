#pragma once

// One launch of the whole game on the project's content, from the first scene, with the
// content's simulated services.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene_io/ContentLoader.h"
#include "platform/services/ServiceContext.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/sim/SimAnalyticsClient.h"
#include "platform/services/sim/SimAndroidBridge.h"
#include "platform/ui/Button.h"

namespace scenarios {

inline const std::string kContent = std::string(DUSKROAD_SOURCE_DIR) + "/content";

// One launch of the game on the project's content, with a data directory that later launches
// of the same test share.
class Launch {
public:
    // `overrides` are "a.b.c=value" service settings over the content's, as the program's --set.
    explicit Launch(const std::string& dataDir, const std::string& contentDir = kContent,
                    engine::NetworkReachability network = engine::NetworkReachability::ReachableViaLocalAreaNetwork,
                    const std::vector<std::string>& overrides = {})
        : content(contentDir) {
        engine::Log::Clear();
        engine::Trace::Clear();
        engine::PreferenceStore::Open(dataDir);
        engine::ServiceContext::Current().dataDirectory = dataDir;
        // The services as the program runs them on this content.
        std::vector<std::string> errors;
        if (!engine::ServiceSettings::Load(contentDir + "/services.yaml", engine::ServiceSettings::Current(), errors)) {
            for (const auto& e : errors) ADD_FAILURE() << e;
        }
        for (const std::string& assignment : overrides) {
            std::string error;
            if (!engine::ServiceSettings::Apply(assignment, engine::ServiceSettings::Current(), error)) ADD_FAILURE() << error;
        }
        if (!content.Load()) {
            for (const auto& e : content.Errors()) ADD_FAILURE() << e;
        }
        content.Install(engine);
        engine::Application::SetReachability(network);
        engine.LoadScene(0);
        engine.Step();
    }
    ~Launch() { engine::PreferenceStore::Close(); }

    std::string Scene() { return engine.ActiveScene().name(); }
    bool Press(const std::string& path) {
        engine::GameObject* go = engine.Find(path);
        if (!go) {
            ADD_FAILURE() << "no object " << path;
            return false;
        }
        return go->GetComponent<engine::Button>()->Press();
    }
    bool Active(const std::string& path) {
        engine::GameObject* go = engine.Find(path);
        return go && go->activeInHierarchy();
    }
    // Steps until the scene is `name`; the game time that took.
    double Until(const std::string& name, int maxFrames = 5000) {
        const double start = engine.time();
        for (int i = 0; i < maxFrames && Scene() != name; ++i) engine.Step();
        EXPECT_EQ(Scene(), name);
        return engine.time() - start;
    }

    engine::Engine engine;
    engine::ContentLoader content;
    engine::SimAnalyticsClient* analytics = &engine::SimAnalyticsClient::Current();
    engine::SimAndroidBridge* android = &engine::SimAndroidBridge::Current();
};

// A copy of the game's content with one file edited.
struct EditedContent {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("duskroad-test-content-" + std::to_string(::getpid()));
    EditedContent(const std::string& file, const std::string& from, const std::string& to) {
        std::filesystem::remove_all(dir);
        std::filesystem::copy(std::string(DUSKROAD_SOURCE_DIR) + "/content", dir, std::filesystem::copy_options::recursive);
        std::ifstream in(dir / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        std::ofstream(dir / file) << text;
    }
    ~EditedContent() { std::filesystem::remove_all(dir); }
};

}  // namespace scenarios
