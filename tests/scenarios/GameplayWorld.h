/*
 * Gives gameplay tests a running scene in the test's own process and the expected story texts to
 * compare it with. Building a world clears the shared log and trace, stores a start level if one
 * is given, then loads the content, installs it and runs one frame. Walkthrough lines then drive
 * the game, and results are read from scene objects or from the shared trace. Check loaded before
 * anything else, since a failed content load ends the setup with no scene.
 */
#pragma once

// The real gameplay scene, loaded from content/ with a fresh preference store, and played
// through the walkthrough runner.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/input/WalkthroughRunner.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene_io/ContentLoader.h"

namespace scenarios {

// Every objective of the story, level by level, as the level scripts set them.
inline const std::vector<std::string> kStory = {
    // Level 1
    "Objective: I think i should Start Driving ! I have to reach home early.",
    "Objective: Nice, i got the car.Drive straight on route to reach home early.",
    "Objective: Oh! I just got a text message from my brother. Let me check it.",
    "Objective: I’ll reply later… once I find somewhere safe to stop.Not here… not on this empty road.",
    "Objective: Low Fuel! Find a petrol station.",
    "Objective: Oh… there it is. A petrol station.Out here? In this deserted place?I’ll park the car…",
    // Level 2
    "Objective: I should step out of the car.",
    "Objective: Come on… let’s go inside the supermarket.",
    "Objective: I should grab something to eat.",
    "Objective: I guess… I should talk to the shopkeeper.",
    "Objective: Better fill the tank… before I get back on that road.",
    "Objective: Time to get back in the car… and drive.",
    // Level 3
    "Objective: It’s too quiet tonight… even the road feels like it’s watching me.",
    "Objective: No… no, no… the car just stopped! This can’t be happening right now.",
    "Objective: I should exit from the vehicle… maybe I can find a lift.",
    "Objective: Stand here , wait and see if someone stop.",
    // Level 4
    "Objective: Finally… the hotel. I should go to the reception.",
    "",
    "Objective: Now… I need to go and open the room… see what it’s like.",
    "Objective: Better check the room first, make sure everything’s okay.",
    "Objective: Ah, I forgot—let me close the door before anything else.",
    "Objective: I should rest now… I’ve had more than enough adventure for one night.",
    // Level 5
    "Objective: 4AM Night Time",
    "Objective: Something’s not right… I closed the door before going to bed, didn’t I?",
    "Objective: Nobody’s here… but… how did my door open? Maybe I should make myself some coffee.",
    "Objective: Oh no whats happening with me.",
};

// Story indices of each level's first objective.
inline constexpr int kLevelStart[] = {0, 6, 12, 16, 22};

// Each line, the last included, ends with a newline, so RunAll splits the result back into the
// same lines. An empty list gives an empty string.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

class GameplayWorld {
public:
    // `savedLevel` below 0 leaves the store empty.
    explicit GameplayWorld(int savedLevel = -1) {
        // Log and trace outlive a world, so without these clears a second world in one test would
        // also read the first one's entries.
        engine::Log::Clear();
        engine::Trace::Clear();
        // Stored before the scene is loaded, so that the level is already there when the scene
        // starts.
        if (savedLevel >= 0) engine::PreferenceStore::SetInt("SavedLevel", savedLevel);
        loaded = content.Load();
        if (!loaded) return;
        content.Install(engine);
        engine.LoadScene("GameplayScene");
        engine.Step();
        loaded = engine.ActiveScene().name() == "GameplayScene";
    }

    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* go = engine.Find(path);
        if (!go) ADD_FAILURE() << "no object " << path;
        return *go;
    }

    // Runs one walkthrough line; false (with the reason added as a failure) when refused.
    bool Run(const std::string& line) {
        // A refusal counts as a test failure here. Tests that expect one call runner.RunLine
        // themselves and compare the reason.
        engine::ActionResult r = runner.RunLine(line);
        if (!r) ADD_FAILURE() << line << ": " << r.reason;
        return r.ok;
    }
    bool RunAll(const std::string& text) {
        std::istringstream in(text);
        // Stops at the first refused line, so later actions never run from a state the script did
        // not foresee. A final newline adds no empty action.
        for (std::string line; std::getline(in, line);)
            if (!Run(line)) return false;
        return true;
    }

    static std::vector<std::string> WalkthroughLines(const std::string& file) {
        // A file that cannot be opened gives an empty list and no failure. Blank lines and
        // comments are kept.
        std::ifstream in(std::string(DUSKROAD_SOURCE_DIR "/content/walkthrough/") + file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Every text the driving objective line has shown, in order.
    static std::vector<std::string> Objectives(const std::string& line = "DrivingCanvas/Objective") {
        std::vector<std::string> out;
        const std::string prefix = line + ": ";
        for (const std::string& t : engine::Trace::Texts("text"))
            if (t.rfind(prefix, 0) == 0) out.push_back(t.substr(prefix.size()));
        return out;
    }

    bool Completed() {
        // Tests each panel's own flag, so a panel counts even while its canvas is hidden.
        return Find("FootCanvas/CompletePanel").activeSelf() && Find("DrivingCanvas/CompletePanel").activeSelf() &&
               engine.timeScale() == 0.0f;
    }

    engine::Engine engine;
    engine::ContentLoader content{DUSKROAD_SOURCE_DIR "/content"};
    engine::WalkthroughRunner runner;
    bool loaded = false;
};

}  // namespace scenarios
