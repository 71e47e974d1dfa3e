/*
 * Runs the game manager through a gameplay scene built in code: starting and advancing levels,
 * switching between foot and car, pausing, completing and leaving. BuildGameplay creates and wires
 * the objects and records them in a Gameplay struct; the fixture registers it as a scene factory,
 * so a load builds new objects and points the struct at them. A test sets stored progress and
 * startInCar first, calls Play to load the scene and run one frame, then calls the manager and
 * checks active flags, poses, time scale, log lines and stored values.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/LevelController.h"
#include "Scripts/LevelData.h"
#include "Scripts/LevelObjective.h"
#include "game/flow/SceneFields.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/CarController.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Level indices run from 0 to 4. A stored index of 5, equal to the count, means the game is
// finished.
constexpr int kLevels = 5;

// The gameplay scene's objects, built the way the scene file lays them out.
struct Gameplay {
    // These pointers own nothing. They are good only while the objects of the last build live, and
    // the next load of the gameplay scene overwrites them all.
    GameManager* manager = nullptr;
    LevelController* controller = nullptr;
    std::array<GameObject*, kLevels> roots{};
    GameObject *rig = nullptr, *rigCamera = nullptr, *hud = nullptr, *weapons = nullptr;
    GameObject *car = nullptr, *carCamera = nullptr, *carCanvas = nullptr, *footCanvas = nullptr;
    std::array<Transform*, kLevels> carStarts{}, playerStarts{};
    Transform* exitPoint = nullptr;
    GameObject *completeFoot = nullptr, *completeCar = nullptr, *pause = nullptr, *pauseCar = nullptr;
    GameObject *loading = nullptr, *loadingCar = nullptr, *fade = nullptr;
};

// Starts lie 100 units apart from level to level, with the player 5 units beside the car, so a
// pose taken from the wrong level or the wrong list misses the tolerance by far. Level 2, for
// example, has the car at (200, 0, 0) and the player at (200, 0, 5).
Vector3 CarStart(int i) { return {100.0f * float(i), 0, 0}; }
Vector3 PlayerStart(int i) { return {100.0f * float(i), 0, 5}; }
Quaternion CarTurn(int i) { return Quat::Euler(0, 10.0f * float(i), 0); }
// The 20 degree offset keeps level 0 apart from an unturned rig, which a plain multiple of the
// index would not.
Quaternion PlayerTurn(int i) { return Quat::Euler(0, 20.0f + float(i), 0); }
// Matches no level's start, so a test can tell which of the two placed the rig.
const Vector3 kExitPoint{7, 0, 7};

// Builds the objects and wires the manager's references before anything enters a scene. That order
// matters, because the manager switches the foot canvas off as soon as it is created in the scene
// and needs the reference by then. The returned vector holds the root objects; the level roots
// hang below the Levels object instead.
std::vector<Ref<GameObject>> BuildGameplay(Gameplay& g, const std::array<bool, kLevels>& startInCar) {
    std::vector<Ref<GameObject>> roots;
    // Returns a plain pointer that stays good because the list of roots holds a reference to the
    // object.
    auto make = [&](const std::string& name, bool active = true) {
        Ref<GameObject> go = GameObject::Create(name);
        go->SetActive(active);
        roots.push_back(go);
        return go.get();
    };
    GameObject* managerGo = make("GameManager");
    g.manager = managerGo->AddComponent<GameManager>();
    GameManager& m = *g.manager;

    g.controller = make("Levels")->AddComponent<LevelController>();
    for (int i = 0; i < kLevels; ++i) {
        // Made without the helper, since a level root is a child and must not be listed as a scene
        // root too. All five stay active here, so the tests can see the manager switch off the
        // ones it does not want.
        Ref<GameObject> root = GameObject::Create("Level" + std::to_string(i + 1));
        root->transform()->SetParent(g.controller->transform(), false);
        g.roots[size_t(i)] = root.get();
        g.controller->levelObjects.push_back(root);

        auto data = MakeObject<LevelData>();
        // Counts from 1, while the lists, the stored progress and the log lines count from 0: the
        // data at position 2 carries levelIndex 3.
        data->levelIndex = i + 1;
        data->startInCar = startInCar[size_t(i)];
        m.levels.push_back(Ref<LevelData>(data));

        GameObject* carStart = make("CarStart" + std::to_string(i));
        carStart->transform()->SetPosition(CarStart(i));
        carStart->transform()->SetRotation(CarTurn(i));
        g.carStarts[size_t(i)] = carStart->transform();
        // The level data, level roots, car starts and player starts are parallel lists: entry i of
        // each belongs to the same level, so they have to grow together in this loop.
        m.carPositionsLevelWise.push_back(Ref<Transform>(carStart->transform()));
        GameObject* playerStart = make("PlayerStart" + std::to_string(i));
        playerStart->transform()->SetPosition(PlayerStart(i));
        playerStart->transform()->SetRotation(PlayerTurn(i));
        g.playerStarts[size_t(i)] = playerStart->transform();
        m.playerPositionsLevelWise.push_back(Ref<Transform>(playerStart->transform()));
    }
    m.levelController = Ref<LevelController>(g.controller);

    g.rig = make("FPSPlayer");
    g.rigCamera = make("PlayerCamera");
    g.hud = make("PlayerHud");
    g.weapons = make("Weapons");
    // The scene begins on foot: the car, its camera and its canvas are off and the car's controls
    // are disabled, while the rig and its parts are on.
    g.car = make("PlayerCar", false);
    g.car->AddComponent<CarController>()->SetEnabled(false);
    g.carCamera = make("CarCamera", false);
    g.carCanvas = make("CarCanvas", false);
    g.footCanvas = make("FootCanvas");
    g.exitPoint = make("ExitPoint")->transform();
    g.exitPoint->SetPosition(kExitPoint);
    g.exitPoint->SetRotation(Quat::Euler(0, 180, 0));
    g.completeFoot = make("CompletePanelFoot", false);
    g.completeCar = make("CompletePanelCar", false);
    g.pause = make("PausePanel", false);
    g.pauseCar = make("PausePanelCar", false);
    g.loading = make("LoadingPanel", false);
    g.loadingCar = make("LoadingPanelCar", false);
    // Unlike the other panels the fade begins switched on, so a test can see the manager's first
    // run take it away.
    g.fade = make("LevelLoadFade");

    m.playerFps = Ref<GameObject>(g.rig);
    m.playerCamera = Ref<GameObject>(g.rigCamera);
    m.playerUiCanvas = Ref<GameObject>(g.hud);
    m.playerWeapons = Ref<GameObject>(g.weapons);
    m.carVehicle = Ref<GameObject>(g.car);
    m.carVehicleCamera = Ref<GameObject>(g.carCamera);
    m.carVehicleCanvas = Ref<GameObject>(g.carCanvas);
    m.footCanvasMain = Ref<GameObject>(g.footCanvas);
    m.playerExitPositionFromCar = Ref<Transform>(g.exitPoint);
    m.completePanelFoot = Ref<GameObject>(g.completeFoot);
    m.completePanelCar = Ref<GameObject>(g.completeCar);
    m.pausePanel = Ref<GameObject>(g.pause);
    m.pausePanelCar = Ref<GameObject>(g.pauseCar);
    m.loadingPanel = Ref<GameObject>(g.loading);
    m.loadingPanelCar = Ref<GameObject>(g.loadingCar);
    m.levelLoadfade = Ref<GameObject>(g.fade);
    return roots;
}

// The tolerance of a thousandth of a unit leaves room for float rounding when a pose passes
// through a parent.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_LT(Vec3::Distance(a, b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                           << ", " << b.y << ", " << b.z << ")";
}

class GameManagerTest : public ::testing::Test {
protected:
    // The gameplay factory reads startInCar when the scene loads, not here. A test may therefore
    // change it up to the call to Play, and again between two loads.
    void SetUp() override {
        w.AddScene("MainMenu", [] { return std::vector<Ref<GameObject>>{GameObject::Create("Menu")}; });
        w.AddScene("GameplayScene", [this] { return BuildGameplay(g, startInCar); });
    }
    // Loads the gameplay scene; the manager's first run comes in the same frame.
    void Play() {
        ASSERT_TRUE(w.engine.LoadScene("GameplayScene"));
        w.Step();
    }
    // Lists the indices of the level roots whose own switch is on, in rising order, whatever the
    // state of their parent.
    std::vector<int> ActiveRoots() const {
        std::vector<int> out;
        for (int i = 0; i < kLevels; ++i)
            if (g.roots[size_t(i)]->activeSelf()) out.push_back(i);
        return out;
    }
    // The component's own enabled flag, which is separate from whether the car object is active;
    // both mode checks below test the two apart.
    bool CarControls() const { return g.car->GetComponent<CarController>()->enabled(); }
    // The full state on foot. The rig must also have no parent, or it would still move along with
    // the car.
    void ExpectOnFoot() const {
        EXPECT_TRUE(g.rig->activeSelf());
        EXPECT_TRUE(g.rigCamera->activeSelf());
        EXPECT_TRUE(g.hud->activeSelf());
        EXPECT_TRUE(g.weapons->activeSelf());
        EXPECT_EQ(g.rig->transform()->parent(), nullptr);
        EXPECT_FALSE(CarControls());
        EXPECT_FALSE(g.car->activeSelf());
        EXPECT_FALSE(g.carCamera->activeSelf());
        EXPECT_FALSE(g.carCanvas->activeSelf());
        EXPECT_TRUE(g.footCanvas->activeSelf());
    }
    // The mirror image of ExpectOnFoot, with the rig hung below the car so that it rides along
    // while switched off.
    void ExpectDriving() const {
        EXPECT_FALSE(g.rig->activeSelf());
        EXPECT_FALSE(g.rigCamera->activeSelf());
        EXPECT_FALSE(g.hud->activeSelf());
        EXPECT_FALSE(g.weapons->activeSelf());
        EXPECT_EQ(g.rig->transform()->parent(), g.car->transform());
        EXPECT_TRUE(CarControls());
        EXPECT_TRUE(g.car->activeSelf());
        EXPECT_TRUE(g.carCamera->activeSelf());
        EXPECT_TRUE(g.carCanvas->activeSelf());
        EXPECT_FALSE(g.footCanvas->activeSelf());
    }
    // Texts of the info entries since the log was last cleared, in order. Errors are left out, so
    // tests count those separately.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> out;
        for (const LogEntry& e : Log::Entries())
            if (e.level == LogLevel::Info) out.push_back(e.text);
        return out;
    }

    TestWorld w;
    Gameplay g;
    // By default the first and third levels start in the car and the others on foot.
    std::array<bool, kLevels> startInCar{true, false, true, false, false};
};

TEST_F(GameManagerTest, CreationTakesOverTheInstanceAndAReloadedScenesManagerReplacesIt) {
    ASSERT_TRUE(w.engine.LoadScene("GameplayScene"));
    w.engine.Step();
    EXPECT_EQ(GameManager::instance, Ref<GameManager>(g.manager));
    // Kept only to compare addresses after the reload; it must not be used as an object then.
    GameManager* first = g.manager;
    // A reloaded scene's manager replaces the old one.
    ASSERT_TRUE(w.engine.LoadScene("GameplayScene"));
    w.Step();
    EXPECT_NE(g.manager, first);
    EXPECT_EQ(GameManager::instance, Ref<GameManager>(g.manager));
}

TEST_F(GameManagerTest, FootCanvasIsOffFromCreationUntilTheLevelStarts) {
    // Adds the objects by hand instead of loading the scene, so the state between the manager's
    // creation and its first frame can be looked at. In that gap the foot canvas is already off,
    // but the fade is still on and no level has been started.
    std::vector<Ref<GameObject>> roots = BuildGameplay(g, startInCar);
    for (auto& r : roots) w.engine.AddToScene(r);
    EXPECT_FALSE(g.footCanvas->activeSelf());
    EXPECT_TRUE(g.fade->activeSelf());
    EXPECT_EQ(InfoLines().size(), 0u);
    w.Step();
    EXPECT_FALSE(g.fade->activeSelf());
    EXPECT_EQ(ActiveRoots(), std::vector<int>{0});
}

TEST_F(GameManagerTest, SceneStartResumesTheStoredLevel) {
    struct Case { bool stored; int saved; int expected; };
    for (const Case& c : {Case{false, 0, 0}, Case{true, 2, 2}, Case{true, 4, 4}, Case{true, -1, 0},
                          Case{true, std::numeric_limits<int>::min(), 0}}) {
        SCOPED_TRACE(c.saved);
        // The cases share one world, so stored values and log lines of the case before have to go
        // first.
        PreferenceStore::DeleteAll();
        if (c.stored) PreferenceStore::SetInt("SavedLevel", c.saved);
        Log::Clear();
        Play();
        EXPECT_EQ(ActiveRoots(), std::vector<int>{c.expected});
        EXPECT_FALSE(g.fade->activeSelf());
        const std::vector<std::string> expectedLog{"Starting Level: " + std::to_string(c.expected),
                                                   "Level Activated: " + std::to_string(c.expected)};
        EXPECT_EQ(InfoLines(), expectedLog);
        // A stored -1 logs one error naming the value and starts level 0; the valid cases log
        // none.
        const int errors = c.saved < 0 ? 1 : 0;
        EXPECT_EQ(Log::Count(LogLevel::Error, "Stored \"SavedLevel\" is " + std::to_string(c.saved) +
                                                  ", which is no level; starting the first level"),
                  errors)
            << "progress below the first level is damaged and said so";
        // The default of 0 covers the case with nothing stored, whose saved value is 0 as well.
        EXPECT_EQ(PreferenceStore::GetInt("SavedLevel", 0), c.saved) << "what is stored stays until a level is advanced";
    }
}

TEST_F(GameManagerTest, LevelInTheCarEntersDrivingModeOneFrameLater) {
    Play();
    ExpectNear(g.car->transform()->position(), CarStart(0), "car");
    EXPECT_LT(Quat::Angle(g.car->transform()->rotation(), CarTurn(0)), 0.2f);
    ExpectNear(g.rig->transform()->position(), PlayerStart(0), "rig");
    EXPECT_TRUE(g.footCanvas->activeSelf()) << "still on foot in the start frame";
    EXPECT_TRUE(g.rig->activeSelf());
    EXPECT_FALSE(CarControls());

    // Boarding waits for the frame after the start, so the rig is placed first and then hung below
    // the car without losing its world pose.
    w.Step();
    ExpectDriving();
    ExpectNear(g.rig->transform()->position(), PlayerStart(0), "the rig keeps its pose when it boards");
}

TEST_F(GameManagerTest, LevelOnFootPlacesTheRigAndTheExitPointWinsAtTheSecondAndThirdLevel) {
    startInCar = {false, false, false, false, false};
    for (int level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        PreferenceStore::SetInt("SavedLevel", level);
        Play();
        // Indices 1 and 2 are the second and third level.
        const bool exits = level == 1 || level == 2;
        ExpectNear(g.rig->transform()->position(), exits ? kExitPoint : PlayerStart(level), "rig");
        // At level 1 the rig keeps the 21 degrees of its player start although the exit point is
        // turned by 180.
        EXPECT_LT(Quat::Angle(g.rig->transform()->rotation(), PlayerTurn(level)), 0.2f)
            << "the exit point moves the rig, never turns it";
        ExpectOnFoot();
        // A level that starts in the car would board in this second frame; on foot nothing may
        // change.
        w.Step();
        ExpectOnFoot();
    }
}

TEST_F(GameManagerTest, ExitCarLeavesTheRigWhereTheCarCarriedItExceptAtTheSecondAndThirdLevel) {
    startInCar = {true, true, true, true, true};
    for (int level = 0; level < kLevels; ++level) {
        SCOPED_TRACE(level);
        PreferenceStore::SetInt("SavedLevel", level);
        Play();
        // The second frame boards the car, so that ExitCar below starts from driving mode.
        w.Step();
        ExpectDriving();
        // The car moves after boarding, and the rig follows as its child. The pose it was carried
        // to is read before ExitCar, which must keep it when it takes the rig off the car, except
        // that the exit point replaces the position at indices 1 and 2.
        g.car->transform()->SetPosition({-40, 2, 9});
        g.car->transform()->SetRotation(Quat::Euler(0, 90, 0));
        const Vector3 carried = g.rig->transform()->position();
        const Quaternion carriedTurn = g.rig->transform()->rotation();
        g.manager->ExitCar();
        ExpectOnFoot();
        const bool exits = level == 1 || level == 2;
        ExpectNear(g.rig->transform()->position(), exits ? kExitPoint : carried, "rig");
        EXPECT_LT(Quat::Angle(g.rig->transform()->rotation(), carriedTurn), 0.2f);
    }
}

TEST_F(GameManagerTest, ModeSwitchesRepeatWithoutTestingTheMode) {
    startInCar = {false, false, false, false, false};
    Play();
    // Called directly, the switch takes effect at once, with no frame in between. The second call
    // of each pair must leave the state as the first one made it.
    g.manager->EnterCar();
    g.manager->EnterCar();
    ExpectDriving();
    g.manager->ExitCar();
    g.manager->ExitCar();
    ExpectOnFoot();
}

TEST_F(GameManagerTest, CompleteShowsBothPanelsAndStopsTimeAndResumeRunsItBehindThem) {
    Play();
    g.manager->CompleteLevel();
    EXPECT_TRUE(g.completeFoot->activeSelf());
    EXPECT_TRUE(g.completeCar->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(ActiveRoots(), std::vector<int>{0});
    // Neither starting nor completing a level stores progress; that comes with NextLevel.
    EXPECT_FALSE(PreferenceStore::HasKey("SavedLevel"));

    g.manager->OnClickResumeBtn();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Resuming takes the pause panels away but leaves the complete panels showing.
    EXPECT_TRUE(g.completeFoot->activeSelf());
}

TEST_F(GameManagerTest, NextLevelStoresTheProgressAndStartsItInPlace) {
    Play();
    g.manager->CompleteLevel();
    Log::Clear();
    // The next level starts inside this call, without a scene load or a frame, so the pointers in
    // the struct remain good for the checks below.
    g.manager->NextLevel();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(g.completeFoot->activeSelf());
    EXPECT_FALSE(g.completeCar->activeSelf());
    EXPECT_EQ(PreferenceStore::GetInt("SavedLevel"), 1);
    EXPECT_EQ(ActiveRoots(), std::vector<int>{1});
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"Starting Level: 1", "Level Activated: 1"}));
    ExpectOnFoot();
    // Index 1 is one of the two levels where the exit point overrides the player start.
    ExpectNear(g.rig->transform()->position(), kExitPoint, "rig");
}

// What these steps store is on the disk when they return, not at the next save of someone else.
struct SavingStep {
    const char* name;
    // A pointer to a member function, so one test body can run any of the three steps on the
    // loaded manager.
    void (GameManager::*step)();
    const char* key;  // what the step itself stores; else a value left pending before it
    int value;
};

// GoogleTest finds this by argument type and prints the step's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const SavingStep& c, std::ostream* os) { *os << c.name; }

// Runs the gameplay fixture against a store on disk. The folder name joins the process id and the
// case name, so cases running side by side do not share a file.
class SavesAtOnce : public GameManagerTest, public ::testing::WithParamInterface<SavingStep> {
protected:
    void TearDown() override {
        GameManagerTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("duskroad-saves-" + std::to_string(::getpid()) + "-" + GetParam().name);
};

TEST_P(SavesAtOnce, TheFileHoldsItWhenTheStepReturns) {
    const SavingStep& c = GetParam();
    // Removes what an earlier run may have left under the same process id, so the store opens
    // empty and level 0 starts.
    std::filesystem::remove_all(dir);
    PreferenceStore::Open(dir.string());
    Play();
    // Level 0 boards the car in this frame, which gives the ExitCar case a car to leave.
    w.Step();
    // Set but not saved here. EnterCar and ExitCar store no value of their own in this test, so
    // finding the 7 on disk shows that the step itself saved the store.
    PreferenceStore::SetInt("Pending", 7);
    (g.manager->*c.step)();
    // Read back from the file alone, as a relaunch would: a new engine has a store of its own.
    Engine relaunch;
    PreferenceStore::Open(dir.string());
    // The default of -1 differs from the expected values, so a value missing from the file fails
    // the check.
    EXPECT_EQ(PreferenceStore::GetInt(c.key, -1), c.value);
}

// The names also become the suffixes of the test names, so they must be unique and contain no
// spaces.
INSTANTIATE_TEST_SUITE_P(GameManagerTest, SavesAtOnce,
                         ::testing::Values(SavingStep{"NextLevel", &GameManager::NextLevel, "SavedLevel", 1},
                                           SavingStep{"EnterCar", &GameManager::EnterCar, "Pending", 7},
                                           SavingStep{"ExitCar", &GameManager::ExitCar, "Pending", 7}),
                         [](const ::testing::TestParamInfo<SavingStep>& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, NextLevelFromTheLastStoresFiveAndFinishesTheGame) {
    PreferenceStore::SetInt("SavedLevel", 4);
    Play();
    Log::Clear();
    g.manager->CompleteLevel();
    g.manager->NextLevel();
    // The count itself is stored, one past the last index. Unlike a negative value it is valid
    // progress and raises no fallback to the first level.
    EXPECT_EQ(PreferenceStore::GetInt("SavedLevel"), 5);
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"Game Finished"});
    EXPECT_EQ(ActiveRoots(), std::vector<int>{4}) << "the last root stays";

    // Every later start of the scene finishes at once and places nobody.
    Log::Clear();
    Play();
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"Game Finished"});
    // No level was set up, so the roots are all still on, as BuildGameplay left them.
    EXPECT_EQ(ActiveRoots(), (std::vector<int>{0, 1, 2, 3, 4})) << "the roots keep the scene's activity";
    EXPECT_FALSE(g.footCanvas->activeSelf());
    EXPECT_FALSE(g.fade->activeSelf());
    // Level 4 would have put the rig at (400, 0, 5); the origin shows that no start was applied.
    ExpectNear(g.rig->transform()->position(), Vec3::Zero(), "rig");
    w.Step(2);
    EXPECT_FALSE(CarControls());
}

// Every root goes off first, the one about to come on included, so that root passes through its
// deactivation (its routines end) before it is switched on again.
TEST_F(GameManagerTest, SetupLevelSwitchesOffTheRootItIsAboutToSwitchOn) {
    Play();
    ASSERT_EQ(ActiveRoots(), std::vector<int>{0});
    // Trace events from the start of the scene are already there, so only those after this mark
    // belong to the call.
    const size_t mark = Trace::Events().size();
    g.controller->SetupLevel(0);
    std::vector<std::string> switched;
    for (size_t i = mark; i < Trace::Events().size(); ++i)
        if (Trace::Events()[i].channel == "active") switched.push_back(Trace::Events()[i].text);
    // The other four roots were off already, so switching them off again leaves no event.
    EXPECT_EQ(switched, (std::vector<std::string>{"Levels/Level1 off", "Levels/Level1 on"}));
    EXPECT_EQ(ActiveRoots(), std::vector<int>{0});
}

TEST_F(GameManagerTest, StartLevelBeyondTheCountChangesNothing) {
    PreferenceStore::SetInt("SavedLevel", 2);
    Play();
    Log::Clear();
    // Index 5 is one past the last level. The call must return before it touches the current
    // index, or the NextLevel below would store 6 instead of 3.
    g.manager->StartLevel(5);
    EXPECT_EQ(InfoLines(), std::vector<std::string>{"Game Finished"});
    EXPECT_EQ(ActiveRoots(), std::vector<int>{2});
    g.manager->NextLevel();
    EXPECT_EQ(PreferenceStore::GetInt("SavedLevel"), 3) << "the current index stayed at 2";
}

TEST_F(GameManagerTest, ResetProgressDeletesEveryKeyAndStartsTheFirstLevel) {
    PreferenceStore::SetInt("SavedLevel", 3);
    Play();
    // Keys that have nothing to do with levels are set as well, since the reset clears the whole
    // store and not just the progress.
    for (const char* key : {"ConsentAd", "AdBreaktime", "Reward"}) PreferenceStore::SetInt(key, 1);
    PreferenceStore::SetFloat("MusicVolume", 0.5f);
    PreferenceStore::SetFloat("SoundVolume", 0.25f);
    g.manager->ResetProgress();
    // SavedLevel stays absent even though level 0 has been started again: a start reads progress
    // but does not write it.
    for (const char* key : {"SavedLevel", "MusicVolume", "SoundVolume", "ConsentAd", "AdBreaktime", "Reward"})
        EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
    EXPECT_EQ(ActiveRoots(), std::vector<int>{0});
    // The first level starts in the car, and after a reset too the boarding comes one frame later.
    w.Step();
    ExpectDriving();
}

TEST_F(GameManagerTest, PauseAndResume) {
    Play();
    g.manager->OnClickPauseBtn();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(g.pause->activeSelf());
    // Both panels switch together, whether the player is on foot or driving, and both go again on
    // resume.
    EXPECT_TRUE(g.pauseCar->activeSelf());
    g.manager->OnClickResumeBtn();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(g.pause->activeSelf());
    EXPECT_FALSE(g.pauseCar->activeSelf());
}

TEST_F(GameManagerTest, HomeAndRestartLoadAfterSixSecondsOfGameTime) {
    struct Case { const char* button; std::string scene; };
    for (const Case& c : {Case{"OnClickHomeBtn", "MainMenu"}, Case{"OnClickRestartBtn", "GameplayScene"}}) {
        SCOPED_TRACE(c.button);
        Play();
        const int loads = w.engine.sceneLoadCount();
        // Pausing first stops game time. The button must set it running again, because the wait
        // before the load counts game time and would otherwise never end.
        g.manager->OnClickPauseBtn();
        // Only compared as an address after the load, when the object behind it may be gone.
        GameManager* pressed = g.manager;
        // Looks the handler up by name in the type's registered methods, so a handler that is not
        // registered fails here too.
        g.manager->GetType().FindMethod(c.button)->call(g.manager, Value());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(g.loading->activeSelf());
        EXPECT_TRUE(g.loadingCar->activeSelf());
        EXPECT_TRUE(g.pause->activeSelf()) << "the load removes the pause panels";

        // Game time adds up to 3 + 2.9 = 5.9 seconds before the load may come and 6.1 after the
        // last step; the 20 stopped seconds count for nothing.
        w.StepSeconds(3);
        Time::SetTimeScale(0);  // another writer stops game time: the load waits
        w.StepSeconds(20);
        EXPECT_EQ(w.engine.sceneLoadCount(), loads);
        Time::SetTimeScale(1);
        w.StepSeconds(2.9);
        EXPECT_EQ(w.engine.sceneLoadCount(), loads);
        w.StepSeconds(0.2);
        EXPECT_EQ(w.engine.sceneLoadCount(), loads + 1);
        EXPECT_EQ(w.engine.ActiveScene().name(), c.scene);
        // Only the gameplay factory refills the struct. After the menu loads, it still points at
        // the old scene's objects.
        if (c.scene == "GameplayScene") {
            EXPECT_NE(g.manager, pressed);
        }
    }
}

TEST_F(GameManagerTest, LevelObjectiveCompletesThroughTheInstanceWhenItExists) {
    GameObject* go = w.Make("Objective");
    auto* objective = w.Add<LevelObjective>(go);
    objective->CompleteObjective();  // no manager: nothing happens
    EXPECT_EQ(Time::timeScale(), 1.0f);

    Play();
    objective = w.Add<LevelObjective>(w.Make("Objective"));
    objective->CompleteObjective();
    EXPECT_TRUE(g.completeFoot->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // A manager whose scene went counts as not set.
    Time::SetTimeScale(1);
    w.engine.Destroy(g.manager->gameObject());
    w.Step();
    g.completeFoot->SetActive(false);
    objective->CompleteObjective();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(g.completeFoot->activeSelf());
}

TEST_F(GameManagerTest, RegisteredForSceneFiles) {
    const TypeInfo& type = GameManager::StaticType();
    // Pairs a field name with the header it is grouped under. A field that is renamed, moved to
    // another group, added or dropped has to be changed here too.
    const FieldLayout expected{
        {"levels", "Levels Data"},
        {"levelController", "Levels Data"},
        {"playerFps", "GameMechanics"},
        {"playerCamera", "GameMechanics"},
        {"playerUiCanvas", "GameMechanics"},
        {"playerWeapons", "GameMechanics"},
        {"carVehicle", "GameMechanics"},
        {"carVehicleCamera", "GameMechanics"},
        {"carVehicleCanvas", "GameMechanics"},
        {"footCanvasMain", "GameMechanics"},
        {"carPositionsLevelWise", "Level Start Positions"},
        {"playerPositionsLevelWise", "Level Start Positions"},
        {"playerExitPositionFromCar", "Level Start Positions"},
        {"completePanelFoot", "UI"},
        {"completePanelCar", "UI"},
        {"pausePanel", "UI"},
        {"pausePanelCar", "UI"},
        {"loadingPanel", "UI"},
        {"loadingPanelCar", "UI"},
        {"levelLoadfade", "UI"}};
    EXPECT_EQ(SceneFields(type), expected);
    // The current level is runtime state: it comes from the stored progress and is not exposed as
    // a scene field.
    EXPECT_EQ(type.FindField("currentLevelIndex"), nullptr);
    // Methods that have to be found by name, the button handlers and the delayed steps among them.
    for (const char* method : {"StartLevel", "EnterCar", "ExitCar", "CompleteLevel", "NextLevel", "ResetProgress",
                               "OnClickPauseBtn", "OnClickResumeBtn", "OnClickHomeBtn", "OnClickRestartBtn",
                               "LoadMenuScene", "ReloadScene", "DelayedEnterCar"})
        EXPECT_NE(type.FindMethod(method), nullptr) << method;
    EXPECT_NE(LevelController::StaticType().FindField("levelObjects"), nullptr);
    EXPECT_NE(LevelObjective::StaticType().FindMethod("CompleteObjective"), nullptr);
    const TypeInfo& data = LevelData::StaticType();
    EXPECT_EQ(data.MenuPath(), "Game/Level Data");
    EXPECT_EQ(data.MenuDefaultName(), "LevelData");
    EXPECT_EQ(SceneFields(data), (FieldLayout{{"levelIndex", ""}, {"levelName", ""}, {"startInCar", ""},
                                              {"levelDescription", ""}, {"levelObjectName", ""}, {"ambience", ""}}));
    // The description's text box shows at least 3 and at most 6 lines.
    EXPECT_EQ(data.FindField("levelDescription")->multilineMin, 3);
    EXPECT_EQ(data.FindField("levelDescription")->multilineMax, 6);
}

}  // namespace
