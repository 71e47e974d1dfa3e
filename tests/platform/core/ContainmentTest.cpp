/*
 * Checks that an error thrown in game code ends just the callback it arose in, is logged once, and
 * leaves the frames running. Each case tells a Faulty component where to fail and how; the fixture
 * builds it switched off, Provoke brings that callback about, and the test compares the log and
 * the update counts of Faulty and an Onlooker beside it. The strings in the case table tie these
 * parts together and must match in all of them. Two further tests cover references to destroyed
 * objects and errors raised with no callback around them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/EngineError.h"
#include "platform/core/List.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/services/ServiceTask.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Each value has one failing statement in Commit and one expected text in Message; the two must
// change together.
enum class Fault { UnsetReference, NothingFound, IndexOutsideList };

// Runs into `fault` in the callback named `in`, the way game code does: with no check of its own.
class Faulty : public Behaviour {
    ENGINE_OBJECT(Faulty, Behaviour)
public:
    // Either a callback name that At compares, or one of the phrases that Start and Provoke look
    // for. An empty string matches none of them, so nothing fails.
    std::string in;
    Fault fault = Fault::UnsetReference;
    // Stays unassigned, so that using it throws.
    Ref<Transform> unset;
    // The expected message gives this list's length as 3.
    List<int> items{1, 2, 3};
    int updates = 0;
    bool wentOn = false;  // the faulting callback carried on past its fault
    // Must be set before Start runs in the "service completion" case, which attaches its
    // continuation there.
    std::shared_ptr<ServiceTask<int>> task;
    EventList signal;

    void Awake() override { At("Awake"); }
    void OnEnable() override { At("OnEnable"); }
    void Start() override {
        At("Start");
        // Attached in Start, so a frame has to pass before Provoke invokes the signal or completes
        // the task.
        if (in == "event listener") signal.AddListener([this] { Commit(); });
        if (in == "service completion") task->ContinueOnMainThread([this](const ServiceTask<int>&) { Commit(); });
    }
    void Update() override {
        // Counted ahead of the fault, so the count rises even in frames where Update throws.
        ++updates;
        At("Update");
    }
    void LateUpdate() override { At("LateUpdate"); }
    void OnDisable() override { At("OnDisable"); }
    void OnDestroy() override { At("OnDestroy"); }
    void OnTriggerEnter(Collider&) override { At("OnTriggerEnter"); }
    void OnAnimatorIK(int) override { At("OnAnimatorIK"); }
    void OnRenderImage(RenderTexture&, RenderTexture&) override { At("OnRenderImage"); }
    void OnApplicationFocus(bool) override { At("OnApplicationFocus"); }
    void Fire() { Commit(); }
    Routine Steps() {
        // Waits a frame first, so the fault arises in a resumed step of the routine.
        co_await NextFrame{};
        Commit();
    }

    void Commit() {
        switch (fault) {
            case Fault::UnsetReference: unset->SetPosition({1, 2, 3}); break;
            // Fails only while the object has no Rigidbody. Provoke adds one for OnTriggerEnter,
            // so that case has to use another fault.
            case Fault::NothingFound: GetComponent<Rigidbody>()->isKinematic = true; break;
            // The cast makes -1 the largest size_t; the error text still shows it as -1.
            case Fault::IndexOutsideList: items[static_cast<size_t>(-1)] = 0; break;
        }
        // Reached only if the statement above did not throw, so true means the fault went
        // unnoticed.
        wentOn = true;
    }

private:
    void At(const char* callback) {
        if (in == callback) Commit();
    }
};

ENGINE_REGISTER(Faulty) {
    // Provoke reaches Fire by this name, both in Invoke and in the event binding, and the name
    // appears in the logged line.
    t.Method("Fire", &Faulty::Fire);
}

// Has no fault of its own: its updates show that frames continue, its calls that an event goes on
// past a failed binding.
class Onlooker : public Behaviour {
    ENGINE_OBJECT(Onlooker, Behaviour)
public:
    int updates = 0, calls = 0;
    void Update() override { ++updates; }
    void Call() { ++calls; }
};

ENGINE_REGISTER(Onlooker) {
    t.Method("Call", &Onlooker::Call);
}

struct Case {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* in;        // the callback that faults
    Fault fault;
    const char* callback;  // how the error line names it
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failing case is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const char* Message(Fault f) {
    switch (f) {
        case Fault::UnsetReference: return "NullReferenceError: the Transform reference is not set";
        case Fault::NothingFound: return "NullReferenceError: no Rigidbody was found";
        case Fault::IndexOutsideList: return "IndexOutOfRangeError: index -1 is outside a list of 3";
    }
    return "";
}

class ContainmentTest : public ::testing::TestWithParam<Case> {
protected:
    // The faulty component sits on a child, switched off until it knows where to fault.
    void SetUp() override {
        GameObject* rig = w.Make("Rig");
        object = w.Make("Faulty", rig, false);
        faulty = Ref<Faulty>(w.Add<Faulty>(object));
        // Set while the object is inactive, because Awake and OnEnable run as soon as Provoke
        // activates it.
        faulty->in = GetParam().in;
        faulty->fault = GetParam().fault;
        faulty->task = ServiceTask<int>::Make();
        bystander = w.Add<Onlooker>(w.Make("Onlooker"));
    }

    static int Errors() {
        int n = 0;
        for (const auto& e : Log::Entries()) n += e.level == LogLevel::Error;
        return n;
    }

    // Brings about the callback of the case.
    void Provoke(const std::string& in) {
        // A trigger box, a kinematic body and a second collider; neither box is moved after it is
        // made, so they overlap.
        if (in == "OnTriggerEnter") {
            auto* box = w.Add<BoxCollider>(object);
            box->isTrigger = true;
            w.Add<Rigidbody>(object)->isKinematic = true;
            w.Add<BoxCollider>(w.Make("Visitor"));
        }
        if (in == "OnAnimatorIK") w.Add<Animator>(object)->layers = {{"Base", true}};
        if (in == "OnRenderImage") w.Add<Camera>(object);
        // Activation brings Awake and OnEnable, and the step after it the callbacks of a frame.
        // What follows needs a component that has already started.
        object->SetActive(true);
        w.Step();
        if (in == "OnDisable") object->SetActive(false);
        if (in == "OnDestroy") w.engine.Destroy(object);
        if (in == "delayed call") faulty->Invoke("Fire", 0);
        if (in == "routine") faulty->StartRoutine(faulty->Steps());
        if (in == "event binding") {
            EventList list;
            TestWorld::Bind(list, faulty.get(), "Fire");
            // Bound after the failing one, so its call shows that the list was carried through to
            // the end.
            TestWorld::Bind(list, bystander, "Call");
            list.Invoke();
            EXPECT_EQ(bystander->calls, 1) << "the binding after the one that failed is still called";
        }
        if (in == "event listener") faulty->signal.Invoke();
        if (in == "OnApplicationFocus") w.engine.QueueFocus(false);
        if (in == "service completion") faulty->task->Complete(7);
        // Lets deferred work arrive: the delayed call, the routine's step after its one-frame
        // wait, the queued focus change and the task's continuation.
        w.Step(2);
    }

    TestWorld w;
    GameObject* object = nullptr;
    Ref<Faulty> faulty;  // read after its object is destroyed, too
    Onlooker* bystander = nullptr;
};

TEST_P(ContainmentTest, TheFaultEndsItsCallbackIsLoggedOnceAndTheFramesGoOn) {
    const Case& c = GetParam();
    const std::string in = c.in;
    Provoke(in);
    EXPECT_FALSE(faulty->wentOn) << "the callback ends at its fault";
    // For DelayedCall this gives "Error in delayed call Fire of Faulty 'Rig/Faulty':
    // NullReferenceError: no Rigidbody was found".
    const std::string expected = "Error in " + std::string(c.callback) + " of Faulty 'Rig/Faulty': " + Message(c.fault);
    EXPECT_EQ(Log::Count(LogLevel::Error, expected), 1) << (Log::Entries().empty() ? "" : Log::Entries().back().text);
    EXPECT_EQ(Errors(), 1);

    const int bystanderUpdates = bystander->updates, faultyUpdates = faulty->updates;
    w.Step(3);
    EXPECT_EQ(bystander->updates, bystanderUpdates + 3) << "the frames go on";
    // In these two cases the component is switched off or destroyed by now and gets no more
    // updates.
    if (in != "OnDisable" && in != "OnDestroy") {
        EXPECT_EQ(faulty->updates, faultyUpdates + 3) << "and so does the faulty component";
    }
    EXPECT_EQ(Errors(), 1) << "a fault that repeats every frame is logged the first time only";
}

// The three faults take turns down the rows, so each callback is tried with one of them. A
// misspelt second column would raise no fault, and the test would fail for want of the error line.
const Case kCases[] = {
    {"Awake", "Awake", Fault::UnsetReference, "Awake"},
    {"OnEnable", "OnEnable", Fault::NothingFound, "OnEnable"},
    {"Start", "Start", Fault::IndexOutsideList, "Start"},
    {"Update", "Update", Fault::UnsetReference, "Update"},
    {"LateUpdate", "LateUpdate", Fault::NothingFound, "LateUpdate"},
    {"OnDisable", "OnDisable", Fault::IndexOutsideList, "OnDisable"},
    {"OnDestroy", "OnDestroy", Fault::UnsetReference, "OnDestroy"},
    {"DelayedCall", "delayed call", Fault::NothingFound, "delayed call Fire"},
    {"RoutineStep", "routine", Fault::IndexOutsideList, "routine"},
    {"EventBinding", "event binding", Fault::UnsetReference, "event binding Fire"},
    {"EventListener", "event listener", Fault::NothingFound, "event listener"},
    {"Trigger", "OnTriggerEnter", Fault::IndexOutsideList, "OnTriggerEnter"},
    {"AnimatorIK", "OnAnimatorIK", Fault::UnsetReference, "OnAnimatorIK"},
    {"ImagePass", "OnRenderImage", Fault::NothingFound, "OnRenderImage"},
    {"Focus", "OnApplicationFocus", Fault::IndexOutsideList, "OnApplicationFocus"},
    {"ServiceCompletion", "service completion", Fault::UnsetReference, "service completion"},
};

INSTANTIATE_TEST_SUITE_P(EveryCallback, ContainmentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Containment, ADestroyedReferenceStillReadsAndEngineOperationsOnItAreLoggedNoOps) {
    TestWorld w;
    GameObject* go = w.Make("Gone");
    go->SetTag("Kept");
    // Keeps the object's data alive past its destruction; exists() then turns false while the tag
    // can still be read.
    Ref<GameObject> ref(go);
    w.engine.Destroy(go);
    w.Step();
    ASSERT_FALSE(ref.exists());
    EXPECT_EQ(ref->tag(), "Kept") << "a destroyed object's data stays readable";
    EXPECT_NO_THROW(ref->SetActive(false));
    EXPECT_TRUE(Log::Contains("SetActive on destroyed object 'Gone' ignored"));
}

// No engine callback surrounds these statements, so nothing catches the error before the test
// does.
TEST(Containment, OutsideACallbackTheErrorReachesTheCaller) {
    Ref<Transform> unset;
    List<int> items;
    GameObject* none = nullptr;
    EXPECT_THROW(unset->position(), NullReferenceError);
    EXPECT_THROW(items.front(), IndexOutOfRangeError);
    EXPECT_THROW(ObjectPtr<GameObject>(none)->SetActive(true), NullReferenceError);
}

}  // namespace
