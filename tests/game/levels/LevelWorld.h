#pragma once

// A small gameplay world for one level script: the two objective lines, the level root with its
// audio source and clips, story objects, and optionally a game manager that starts the level the
// way the gameplay scene does.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelController.h"
#include "Scripts/LevelData.h"
#include "Scripts/UniversalInteraction.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OffScreenMarker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace levels_test {

// What a table row says, in the order the trace shows it.
class Expect {
public:
    Expect& Objective(const std::string& text) {
        lines_.push_back("text Canvas/Objective: " + text);
        lines_.push_back("text FootCanvas/Objective: " + text);
        return *this;
    }
    Expect& Clip(int index) {
        lines_.push_back("sound clip" + std::to_string(index) + " from Level");
        return *this;
    }
    Expect& On(const std::string& path) {
        lines_.push_back("active " + path + " on");
        return *this;
    }
    Expect& Off(const std::string& path) {
        lines_.push_back("active " + path + " off");
        return *this;
    }
    Expect& Then(const Expect& more) {
        lines_.insert(lines_.end(), more.lines_.begin(), more.lines_.end());
        return *this;
    }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// One row of a level's table: a step raised by name (none: only the wait), the game time to let
// pass after it, and what it shows.
struct Row {
    const char* step;
    float waitAfter;
    Expect effects;
};

class LevelWorld {
public:
    LevelWorld() {
        canvas = w.Make("Canvas");
        objective = w.Add<engine::Text>(w.Make("Objective", canvas));
        footCanvas = w.Make("FootCanvas");
        footObjective = w.Add<engine::Text>(w.Make("Objective", footCanvas));
        root = w.Make("Level", nullptr, false);
        source = w.Add<engine::AudioSource>(root);
    }

    // Clips named clip0, clip1, ... of one second each.
    static std::vector<engine::Ref<engine::AudioClip>> Clips(int count) {
        std::vector<engine::Ref<engine::AudioClip>> clips;
        for (int i = 0; i < count; ++i) clips.push_back(engine::AudioClip::Create("clip" + std::to_string(i), 1.0f));
        return clips;
    }

    engine::GameObject* Obj(const std::string& name, bool active = false) { return w.Make(name, nullptr, active); }

    // An object for the use action, disarmed as the scene keeps it until its step.
    engine::GameObject* Usable(const std::string& name, bool active = true) {
        engine::GameObject* go = w.Make(name, nullptr, false);
        w.Add<engine::OffScreenMarker>(go)->SetEnabled(false);
        auto* use = w.Add<UniversalInteraction>(go);
        use->removeOnUse = false;
        use->SetEnabled(false);
        go->SetActive(active);
        return go;
    }
    static bool Armed(const engine::GameObject& go) {
        return go.GetComponent<engine::OffScreenMarker>()->enabled() && go.GetComponent<UniversalInteraction>()->enabled() &&
               go.CompareTag("Usable");
    }
    static bool Disarmed(const engine::GameObject& go) {
        return !go.GetComponent<engine::OffScreenMarker>()->enabled() && !go.GetComponent<UniversalInteraction>()->enabled() &&
               go.CompareTag("Untagged");
    }

    engine::GameObject* Car(const std::string& name, bool active = true) {
        engine::GameObject* go = w.Make(name, nullptr, active);
        w.Add<engine::CarController>(go);
        w.Add<engine::Rigidbody>(go);
        return go;
    }
    static engine::CarController& Controller(const engine::GameObject& car) { return *car.GetComponent<engine::CarController>(); }
    static engine::Rigidbody& Body(const engine::GameObject& car) { return *car.GetComponent<engine::Rigidbody>(); }

    // A game manager whose level `index` is this world's root; the other roots are empty.
    // `startInCar` is that level's flag. The manager's own start is left out: StartLevel starts.
    GameManager* Manager(int index, bool startInCar) {
        engine::GameObject* go = w.Make("GameManager", nullptr, false);
        auto* gm = w.Add<GameManager>(go);
        auto* lc = w.Add<LevelController>(go);
        playerRig = w.Make("Player");
        playerRig->SetTag("Player");
        gm->playerFps = playerRig;
        gm->playerCamera = w.Make("Camera", playerRig);
        gm->playerUiCanvas = w.Make("PlayerHud");
        gm->playerWeapons = w.Make("Weapons", playerRig);
        gm->carVehicle = managerCar = Car("PlayerCar", false);
        gm->carVehicleCamera = w.Make("CarCamera", nullptr, false);
        gm->carVehicleCanvas = canvas;
        gm->footCanvasMain = footCanvas;
        gm->playerExitPositionFromCar = w.Make("ExitPoint")->transform();
        gm->playerExitPositionFromCar->SetPosition({7, 0, 3});
        for (int i = 0; i <= index; ++i) {
            auto data = engine::MakeObject<LevelData>();
            data->levelIndex = i;
            data->startInCar = startInCar;
            gm->levels.push_back(data);
            gm->carPositionsLevelWise.push_back(w.Make("CarStart" + std::to_string(i))->transform());
            gm->playerPositionsLevelWise.push_back(w.Make("PlayerStart" + std::to_string(i))->transform());
            lc->levelObjects.push_back(i == index ? root : w.Make("Other" + std::to_string(i), nullptr, false));
        }
        gm->levelController = lc;
        gm->completePanelFoot = w.Make("CompleteFoot", footCanvas, false);
        gm->completePanelCar = w.Make("CompleteCar", canvas, false);
        gm->pausePanel = w.Make("PauseFoot", footCanvas, false);
        gm->pausePanelCar = w.Make("PauseCar", canvas, false);
        gm->loadingPanel = w.Make("LoadingFoot", footCanvas, false);
        gm->loadingPanelCar = w.Make("LoadingCar", canvas, false);
        gm->levelLoadfade = w.Make("Fade", nullptr, false);
        gm->SetEnabled(false);
        go->SetActive(true);
        manager = gm;
        managerIndex = index;
        return gm;
    }

    // What the manager's ExitCar shows in this world after a level that began at the wheel.
    static Expect ExitCarLines() {
        return Expect().On("Player").On("Player/Camera").On("PlayerHud").On("Player/Weapons").Off("PlayerCar")
            .Off("CarCamera").Off("Canvas").On("FootCanvas");
    }

    // The level begins: through the manager when there is one, else by switching the root on.
    // One frame later the script's start-up step has run.
    void Begin() {
        if (manager) manager->StartLevel(managerIndex);
        else root->SetActive(true);
        w.Step();
    }

    bool Completed() const {
        return manager && manager->completePanelFoot->activeSelf() && manager->completePanelCar->activeSelf() &&
               engine::Time::timeScale() == 0.0f;
    }

    // A wait of `delay` s of game time with a 30 s pause inside it: `done` must stay false until
    // the whole delay has passed in game time, and hold just after.
    ::testing::AssertionResult WaitsThroughAPause(float delay, const std::function<bool()>& done) {
        w.StepSeconds(1.0);
        engine::Time::SetTimeScale(0);
        w.StepSeconds(30.0);
        engine::Time::SetTimeScale(1);
        w.StepSeconds(delay - 1.1);
        if (done()) return ::testing::AssertionFailure() << "done before " << delay << " s of game time";
        w.StepSeconds(0.2);
        if (!done()) return ::testing::AssertionFailure() << "not done after " << delay << " s of game time";
        return ::testing::AssertionSuccess();
    }

    // Raises a step by its registered name, as a scene binding or a delayed call would.
    void Raise(const std::string& step) { ASSERT_EQ(root->SendMessage(step), 1) << step; }

    // Plays the rows in order, each checked on its own.
    void Play(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.step ? row.step : "wait");
            Mark();
            if (row.step) Raise(row.step);
            if (row.waitAfter > 0) w.StepSeconds(row.waitAfter);
            EXPECT_EQ(Journal(), row.effects.Lines());
            EXPECT_EQ(footObjective->text(), objective->text());
        }
    }

    // The objective, sound and switch lines traced from here on.
    void Mark() { mark_ = engine::Trace::Events().size(); }
    std::vector<std::string> Journal() const {
        std::vector<std::string> out;
        const auto& events = engine::Trace::Events();
        for (size_t i = mark_; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.channel == "text" || e.channel == "sound" || e.channel == "active") out.push_back(e.channel + " " + e.text);
        }
        return out;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const std::string& line : Journal())
            if (line.rfind("sound ", 0) == 0) out.push_back(line);
        return out;
    }

    testing_support::TestWorld w;
    engine::GameObject* canvas = nullptr;
    engine::Text* objective = nullptr;
    engine::GameObject* footCanvas = nullptr;
    engine::Text* footObjective = nullptr;
    engine::GameObject* root = nullptr;
    engine::AudioSource* source = nullptr;
    GameManager* manager = nullptr;
    engine::GameObject* playerRig = nullptr;
    engine::GameObject* managerCar = nullptr;

private:
    int managerIndex = 0;
    size_t mark_ = 0;
};

}  // namespace levels_test
