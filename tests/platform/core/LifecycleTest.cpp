/*
 * Pins down the order in which components get their callbacks and what loading, switching and
 * destroying do to objects. Recorder components append each callback to one shared list, and the
 * tests compare that list with the expected sequence after stepping frames by hand. Activation
 * acts at once, while Start waits for a frame, scene loads for the next frame and destruction for
 * the frame's end, so most checks depend on where Step is called. Later tests cover what can still
 * be read through a Ref after destruction and how child, root and component lists close up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "platform/core/TypeBuilder.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Outlives the tests, so the fixture empties it before each one; tests also clear it midway to
// leave out the callbacks of their set-up.
std::vector<std::string> calls;

// Writes every callback it gets as "name.Callback".
class Recorder : public Behaviour {
    ENGINE_OBJECT(Recorder, Behaviour)
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Noted before the hook runs, so the update comes ahead of anything the hook causes and is
        // recorded even if the hook throws.
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void()> onUpdate;

private:
    // Needs the object to be there, which still holds in OnDestroy; once the object is freed,
    // gameObject() is null.
    void Note(const char* what) { calls.push_back(gameObject()->GetName() + "." + what); }
};

ENGINE_REGISTER(Recorder) {}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    TestWorld w;
};

TEST_F(LifecycleTest, LoadedSceneCallsAwakeAndOnEnablePerComponentThenStartNextPoint) {
    w.AddScene("First", [] {
        auto a = GameObject::Create("A");
        a->AddComponent<Recorder>();
        auto child = GameObject::Create("B");
        // Disabled, so B gets Awake with its scene but no OnEnable, Start or Update.
        child->AddComponent<Recorder>()->SetEnabled(false);
        child->transform()->SetParent(a->transform());
        auto c = GameObject::Create("C");
        c->AddComponent<Recorder>();
        auto hidden = GameObject::Create("Hidden");
        hidden->AddComponent<Recorder>();
        hidden->SetActive(false);
        // The top-level objects alone are listed; B comes in through its parent A.
        return std::vector<Ref<GameObject>>{a, c, hidden};
    });
    ASSERT_TRUE(w.engine.LoadScene("First"));
    EXPECT_TRUE(calls.empty()) << "a load is carried out in the next frame";
    w.Step();
    // Each component gets Awake and OnEnable together, before any Start, and both Starts come
    // before the first Update. Hidden is inactive and gets nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "C.Awake", "C.OnEnable",
                                               "A.Start", "C.Start", "A.Update", "C.Update"}));
    EXPECT_EQ(w.engine.ActiveScene().name(), "First");
    EXPECT_EQ(w.engine.ActiveScene().buildIndex(), 0);
}

TEST_F(LifecycleTest, ObjectActivatedMidFrameWakesAtOnceAndStartsNextFrame) {
    GameObject* later = w.Make("Later", nullptr, false);
    w.Add<Recorder>(later);
    GameObject* driver = w.Make("Driver");
    auto* rec = w.Add<Recorder>(driver);
    // Gets Driver's own Awake, OnEnable and Start out of the way before the recorded part.
    w.Step();
    calls.clear();
    rec->onUpdate = [&] {
        // Wakes Later in the middle of the updates: Awake and OnEnable come at once, but it has
        // neither Start nor Update in this frame.
        later->SetActive(true);
        rec->onUpdate = nullptr;
    };
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"Driver.Update", "Later.Awake", "Later.OnEnable"}));
    calls.clear();
    w.Step();
    // Later updates after Driver although it was made first; Driver was the one active first.
    EXPECT_EQ(calls, (std::vector<std::string>{"Later.Start", "Driver.Update", "Later.Update"}));
}

TEST_F(LifecycleTest, StartRunsOnceInTheComponentsLife) {
    GameObject* go = w.Make("X");
    w.Add<Recorder>(go);
    w.Step();
    go->SetActive(false);
    w.Step();
    go->SetActive(true);
    w.Step(2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "X.Start"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "X.Awake"), 1);
    // Once when the component was added and once when the object came back on; Start is not
    // repeated the second time.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "X.OnEnable"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "X.OnDisable"), 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeOnlyAndStartsOnFirstEnabling) {
    GameObject* go = w.Make("X", nullptr, false);
    auto* rec = w.Add<Recorder>(go);
    // Done while the object is inactive, so its activation brings Awake without OnEnable.
    rec->SetEnabled(false);
    go->SetActive(true);
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"X.Awake"}));
    rec->SetEnabled(true);
    w.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"X.Awake", "X.OnEnable", "X.Start", "X.Update"}));
}

TEST_F(LifecycleTest, ObjectMarkedForDestructionGetsNoStartAndStaysUntilFrameEnd) {
    GameObject* go = w.Make("Doomed");
    auto* rec = w.Add<Recorder>(go);
    Ref<Recorder> ref(rec);
    // Marked before its first frame. The step then skips Start and Update and, at its end, calls
    // OnDisable and OnDestroy.
    w.engine.Destroy(go);
    EXPECT_TRUE(ref.exists()) << "destruction is deferred to the end of the frame";
    w.Step();
    EXPECT_FALSE(ref.exists());
    EXPECT_EQ(calls, (std::vector<std::string>{"Doomed.Awake", "Doomed.OnEnable", "Doomed.OnDisable", "Doomed.OnDestroy"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndReactivationRestoresThem) {
    GameObject* parent = w.Make("P");
    GameObject* child = w.Make("C", parent);
    w.Add<Recorder>(child);
    w.Step();
    calls.clear();
    parent->SetActive(false);
    // The child's own flag stays true while its parent is off; that is how the parent's return
    // brings it back with no call on the child.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    // There is no Start here, since it already ran in the step before the list was cleared.
    EXPECT_EQ(calls, (std::vector<std::string>{"C.OnDisable", "C.OnEnable"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
    w.AddScene("One", [] {
        auto keep = GameObject::Create("Keep");
        keep->AddComponent<Recorder>();
        auto go = GameObject::Create("Gone");
        go->AddComponent<Recorder>();
        return std::vector<Ref<GameObject>>{keep, go};
    });
    w.AddScene("Two", [] { return std::vector<Ref<GameObject>>{GameObject::Create("New")}; });
    w.engine.LoadScene("One");
    w.Step();
    GameObject* keep = w.engine.Find("Keep");
    ASSERT_NE(keep, nullptr);
    // Has to come before the next load, which destroys what is left in the current scene.
    w.engine.DontDestroyOnLoad(keep);
    // A Ref, because it is asked about the object after the load has destroyed it.
    Ref<GameObject> gone(w.engine.Find("Gone"));
    calls.clear();
    // Index 1 is "Two", the second scene added; the load itself happens in the step.
    w.engine.LoadScene(1);
    w.Step();
    // Keep gets an ordinary update in the frame of the load, without being disabled or woken
    // again.
    EXPECT_EQ(calls, (std::vector<std::string>{"Gone.OnDisable", "Gone.OnDestroy", "Keep.Update"}));
    EXPECT_FALSE(gone.exists());
    EXPECT_EQ(w.engine.Find("Keep"), keep);
    EXPECT_NE(w.engine.Find("New"), nullptr);
    EXPECT_EQ(w.engine.ActiveScene().name(), "Two");
}

TEST_F(LifecycleTest, LoadsOfNamesNotOnTheBuildListAreRefused) {
    w.AddScene("Menu", [] { return std::vector<Ref<GameObject>>{}; });
    struct Case { const char* name; };
    // Names are matched exactly: a path that leads to "Menu" is refused like an unknown or empty
    // name.
    for (const char* name : {"Other", "../Menu", "content/Menu.yaml", ""}) {
        // Cleared for each name, so the count of one means one error per refusal.
        Log::Clear();
        EXPECT_FALSE(w.engine.LoadScene(name)) << name;
        EXPECT_EQ(Log::Entries().size(), 1u);
        EXPECT_EQ(Log::Entries()[0].level, LogLevel::Error);
    }
    // One scene was added, so 0 is the only valid index.
    EXPECT_FALSE(w.engine.LoadScene(5));
    EXPECT_FALSE(w.engine.LoadScene(-1));
    EXPECT_FALSE(w.engine.HasPendingLoad());
}

TEST_F(LifecycleTest, FailedLoadKeepsTheCurrentScene) {
    w.AddScene("Good", [] { return std::vector<Ref<GameObject>>{GameObject::Create("Stay")}; });
    // "Broken" is on the list but no scene was added for it. LoadScene therefore has a listed name
    // to work with, and the failure comes when the step carries out the load.
    w.engine.SetBuildList({"Good", "Broken"});
    w.engine.LoadScene("Good");
    w.Step();
    w.engine.LoadScene("Broken");
    w.Step();
    EXPECT_EQ(w.engine.ActiveScene().name(), "Good");
    // The old scene's objects survive, so they cannot have been destroyed before the new scene was
    // known to load.
    EXPECT_NE(w.engine.Find("Stay"), nullptr);
    EXPECT_TRUE(Log::Contains("could not be loaded"));
}

TEST_F(LifecycleTest, DestroyedComponentStaysReadableThroughARef) {
    GameObject* go = w.Make("Holder");
    auto* rec = w.Add<Recorder>(go);
    rec->SetEnabled(false);
    Ref<Recorder> ref(rec);
    Ref<GameObject> goRef(go);
    w.engine.Destroy(go);
    w.Step();
    EXPECT_FALSE(ref.exists());
    EXPECT_FALSE(static_cast<bool>(ref));
    // isSet tells that the reference was given an object, exists and the bool conversion whether
    // that object is still alive; after destruction the answers differ.
    EXPECT_TRUE(ref.isSet());
    EXPECT_FALSE(ref->enabled()) << "its data is still there";
    EXPECT_EQ(goRef->GetName(), "Holder");
}

TEST_F(LifecycleTest, OperationsOnDestroyedObjectsAreLoggedNoOps) {
    GameObject* go = w.Make("Dead");
    auto* rec = w.Add<Recorder>(go);
    Ref<GameObject> keep(go);
    Ref<Recorder> keepRec(rec);
    w.engine.Destroy(go);
    w.Step();
    // Cleared after the destruction, so what is counted below comes from the refused operations.
    Log::Clear();
    calls.clear();
    keep->SetActive(false);
    keep->SetActive(true);
    EXPECT_EQ(keep->AddComponent<Recorder>(), nullptr);
    keepRec->SetEnabled(true);
    keepRec->Invoke("Anything", 1);
    w.engine.Destroy(keep.get());
    EXPECT_FALSE(keepRec->StartRoutine("Nothing").IsRunning());
    w.Step();
    EXPECT_TRUE(calls.empty());
    // Seven operations are refused above; the check asks for at least five log lines, not for one
    // per call.
    EXPECT_GE(Log::Entries().size(), 5u);
}

TEST_F(LifecycleTest, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
    GameObject* bad = w.Make("Bad");
    auto* rec = w.Add<Recorder>(bad);
    GameObject* good = w.Make("Good");
    w.Add<Recorder>(good);
    // Uses up Start before the hook is set, so the frame under test consists of updates alone.
    w.Step();
    rec->onUpdate = [] { throw std::runtime_error("boom"); };
    calls.clear();
    EXPECT_NO_THROW(w.Step());
    // Bad comes first, so Good.Update shows that its exception did not cut the round short.
    EXPECT_EQ(calls, (std::vector<std::string>{"Bad.Update", "Good.Update"}));
    EXPECT_EQ(Log::Count(LogLevel::Error, "Error in Update of Recorder 'Bad': boom"), 1);
}

TEST_F(LifecycleTest, FindFirstActiveSkipsInactiveObjectsAndSeesPersistentOnes) {
    GameObject* off = w.Make("Off", nullptr, false);
    w.Add<Recorder>(off);
    EXPECT_EQ(w.engine.FindFirstActive<Recorder>(), nullptr);
    GameObject* kept = w.Make("Kept");
    auto* rec = w.Add<Recorder>(kept);
    // Moves the object out of the active scene, so the search has to look in the persistent one as
    // well.
    w.engine.DontDestroyOnLoad(kept);
    EXPECT_EQ(w.engine.FindFirstActive<Recorder>(), rec);
}

TEST_F(LifecycleTest, ChildMarkedPersistentTakesItsRoot) {
    GameObject* root = w.Make("Root");
    GameObject* child = w.Make("Child", root);
    // Called on the child, yet the root moves too, and the whole tree stays together in one scene.
    w.engine.DontDestroyOnLoad(child);
    EXPECT_EQ(root->scene(), &w.engine.PersistentScene());
    EXPECT_EQ(child->scene(), &w.engine.PersistentScene());
}

}  // namespace

namespace {

TEST_F(LifecycleTest, PartsKeptByReferencesForgetTheirFreedObject) {
    Ref<Recorder> rec;
    Ref<Transform> child;
    {
        GameObject* go = w.Make("Gone");
        // A reference to a component or transform does not keep its GameObject alive, so the step
        // below frees the object while these parts remain.
        rec = Ref<Recorder>(w.Add<Recorder>(go));
        child = Ref<Transform>(w.Make("Child", go)->transform());
        w.engine.Destroy(go);
    }
    w.Step();  // destroyed, and nothing holds the object itself any more
    EXPECT_FALSE(rec.exists());
    // The links back to the freed object and parent are cleared to null, and the name, which comes
    // from the object, reads as empty.
    EXPECT_EQ(rec->gameObject(), nullptr);
    EXPECT_EQ(rec->transform(), nullptr);
    EXPECT_EQ(rec->GetName(), "");
    EXPECT_EQ(child->parent(), nullptr);
    rec->SetEnabled(true);  // a logged no-op, not a read of freed memory
}

// Children, top-level objects and components leave their lists in constant time, leaving a gap
// that is closed up later: what the lists answer must be as if each left at once.
TEST_F(LifecycleTest, ListsKeepTheirOrderWhateverLeaves) {
    GameObject* parent = w.Make("Parent");
    std::vector<GameObject*> kids;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) kids.push_back(w.Make(name, parent));
    GameObject* elsewhere = w.Make("Elsewhere");
    // Walks the children by index, so a gap counted by childCount or returned by GetChild would
    // show up here.
    auto names = [](const Transform& t) {
        std::string out;
        for (int i = 0; i < t.childCount(); ++i) out += t.GetChild(i)->GetName();
        return out;
    };

    w.engine.Destroy(kids[1]);
    w.engine.Destroy(kids[3]);
    // E changes parent at once, while B and D are only marked; hence "ABCDF" before the step and
    // "ACF" after it.
    kids[4]->transform()->SetParent(elsewhere->transform());
    EXPECT_EQ(names(*parent->transform()), "ABCDF") << "destruction waits for the end of the frame";
    w.Step();
    EXPECT_EQ(names(*parent->transform()), "ACF");
    // F was made at index 5; with B, D and E gone it has moved up to 2.
    EXPECT_EQ(kids[5]->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(parent->transform()->Find("F"), kids[5]->transform());
    EXPECT_EQ(parent->transform()->Find("B"), nullptr);
    w.Make("G", parent);
    EXPECT_EQ(names(*parent->transform()), "ACFG");
    // E returns behind G: a child that comes back goes to the end, not to its old place.
    kids[4]->transform()->SetParent(parent->transform());
    EXPECT_EQ(names(*parent->transform()), "ACFGE");

    std::string roots;
    // E has already moved back to Parent, so this takes Elsewhere alone and leaves one root.
    w.engine.Destroy(elsewhere);
    w.Step();
    for (const auto& r : w.engine.ActiveScene().Roots()) roots += r->GetName() + " ";
    EXPECT_EQ(roots, "Parent ");

    auto* first = w.Add<Recorder>(parent);
    auto* second = w.Add<Recorder>(parent);
    auto* third = w.Add<Recorder>(parent);
    // Destroys the component and not its object; like an object, it leaves at the end of the
    // frame.
    w.engine.Destroy(second);
    w.Step();
    EXPECT_EQ(parent->GetComponents<Recorder>(), (std::vector<Recorder*>{first, third}));
    EXPECT_EQ(parent->Components().size(), 3u) << "the transform and two recorders";
}

}  // namespace
