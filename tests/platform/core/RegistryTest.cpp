/*
 * Exercises run-time type information end to end: types, fields and methods are registered by name
 * and then reached through lookups, event bindings, direct calls by name, messages and copies.
 * Methods of the test component append their object's name and any argument to one shared list, so
 * a test reads back which target ran, with what value and in what order. Refused calls are checked
 * through their return value and the log instead. The fixture empties the list before each test,
 * while checks that count log entries clear the log themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"
#include "platform/core/Invoker.h"
#include "platform/core/TypeBuilder.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string> heard;

// The numbers have a gap on purpose of the checks: Right is 3 though it comes second, so a
// position in the list can't pass for a value, and 1 is a number without a member.
enum class Side { Left = 0, Right = 3 };

}  // namespace

// A specialization has to stand in a namespace that encloses engine, so the unnamed namespace is
// closed around it. It must also come before the registration of HearSide below, which is where
// the names of Side are first needed.
template <>
struct engine::EnumNames<Side> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Left", 0}, {"Right", 3}}; }
};

namespace {

// A plain value with a reference inside it. Listener keeps a list of these, so copying has to look
// for references within list elements as well as in direct fields.
struct Line {
    ENGINE_RECORD(Line);
    std::string text;
    Ref<Transform> speaker;
};

ENGINE_REGISTER_RECORD(Line) {
    t.Field("text", &Line::text);
    t.Field("speaker", &Line::speaker);
}

class Listener : public Behaviour {
    ENGINE_OBJECT(Listener, Behaviour)
public:
    void Hear() { heard.push_back(GetName()); }
    void HearInt(int v) { heard.push_back(GetName() + ":" + std::to_string(v)); }
    void HearFloat(float v) { heard.push_back(GetName() + ":" + std::to_string(v)); }
    void HearSide(Side v) { heard.push_back(GetName() + ":side " + std::to_string(static_cast<int>(v))); }

    // The game's singletons: one copy, that each new engine starts afresh.
    static Ref<Listener> instance;
    static bool firstOpen;

    Ref<GameObject> other;
    Ref<Listener> peer;
    std::vector<Line> lines;
    EventList onSomething;
    int count = 0;
};

// The values given here are the ones a new engine goes back to: an unset instance and firstOpen
// true.
Ref<Listener> Listener::instance;
bool Listener::firstOpen = true;

ENGINE_REGISTER(Listener) {
    t.ClassField("instance", &Listener::instance);
    t.ClassField("firstOpen", &Listener::firstOpen);
    t.Heading("Links");
    t.Field("other", &Listener::other);
    t.Field("peer", &Listener::peer);
    t.Field("lines", &Listener::lines);
    // A heading holds for the fields after it until the next heading, so count falls under Events
    // too, although onSomething stands between them.
    t.Heading("Events");
    t.Field("onSomething", &Listener::onSomething);
    t.Field("count", &Listener::count).Help("How many.");
    t.Method("Hear", &Listener::Hear);
    t.Method("HearInt", &Listener::HearInt);
    t.Method("HearFloat", &Listener::HearFloat);
    t.Method("HearSide", &Listener::HearSide);
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
    // The test framework builds a new fixture for each test, so objects made in one test are gone
    // in the next.
    TestWorld w;
};

TEST_F(RegistryTest, TypesAreFoundByNameWithFieldsAndMetadata) {
    const TypeInfo* t = TypeRegistry::Find("Listener");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsA(Behaviour::StaticType()));
    const FieldInfo* count = t->FindField("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->heading, "Events");
    EXPECT_EQ(count->help, "How many.");
    EXPECT_EQ(t->FindField("lines")->type->kind, ValueKind::List);
    EXPECT_EQ(t->FindField("lines")->type->element->record, &Line::RecordType());
    EXPECT_NE(t->FindField("enabled"), nullptr) << "base fields are found too";
    EXPECT_NE(TypeRegistry::Find("GameObject")->FindMethod("SetActive"), nullptr);
}

TEST_F(RegistryTest, EventListCallsBindingsInOrderWithArgumentsAndSkipsDeadTargets) {
    GameObject* a = w.Make("A");
    GameObject* b = w.Make("B");
    GameObject* c = w.Make("C");
    auto* la = w.Add<Listener>(a);
    auto* lb = w.Add<Listener>(b);
    auto* lc = w.Add<Listener>(c);
    EventList ev;
    TestWorld::Bind(ev, lb, "Hear");
    TestWorld::Bind(ev, lc, "HearInt", 7);
    // The 2 is widened to 2.0f, which std::to_string writes as "2.000000".
    TestWorld::Bind(ev, la, "HearFloat", 2);  // an int argument for a float method
    TestWorld::Bind(ev, c, "SetActive", false);
    ev.AddListener([] { heard.push_back("runtime"); });
    ev.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"B", "C:7", "A:2.000000", "runtime"}));
    // The fourth binding ran on the object itself, not on a component. HearInt had already been
    // called on C by then, as bindings go in the order they were bound.
    EXPECT_FALSE(c->activeSelf());

    w.engine.Destroy(b);
    w.Step();
    heard.clear();
    ev.Invoke();
    // With B gone, the second binding is the first to be heard. C was switched off by the first
    // Invoke and is still called, so an inactive target is not treated as a dead one.
    EXPECT_EQ(heard.front(), "C:7") << "a destroyed target is skipped";
}

TEST_F(RegistryTest, TypedEventPassesItsValueToBindingsWithoutAnArgument) {
    GameObject* a = w.Make("A");
    auto* la = w.Add<Listener>(a);
    Event<float> changed;
    TestWorld::Bind(changed, la, "HearFloat");
    float got = 0;
    // The listener receives the value directly, while the binding made without an argument gets
    // the same 0.25 through the method found by name.
    changed.AddListener([&](float v) { got = v; });
    changed.Invoke(0.25f);
    EXPECT_EQ(heard, (std::vector<std::string>{"A:0.250000"}));
    EXPECT_EQ(got, 0.25f);
}

TEST_F(RegistryTest, AnEnumArgumentComesByNumberOrByNameAndAnythingElseIsRefused) {
    auto* la = w.Add<Listener>(w.Make("A"));
    Log::Clear();
    EXPECT_TRUE(CallMethod(*la, "HearSide", 3));
    EXPECT_TRUE(CallMethod(*la, "HearSide", std::string("Left")));
    // 1 lies between 0 and 3 but names no member, so range alone is not enough to accept a number.
    EXPECT_FALSE(CallMethod(*la, "HearSide", 1)) << "no member is numbered 1";
    EXPECT_FALSE(CallMethod(*la, "HearSide", std::string("Up")));
    // A bool is refused by its type; it isn't turned into 1 or 0 first.
    EXPECT_FALSE(CallMethod(*la, "HearSide", true));
    EXPECT_EQ(heard, (std::vector<std::string>{"A:side 3", "A:side 0"}));
    EXPECT_EQ(Log::Entries().size(), 3u);
    EXPECT_EQ(Log::Entries()[0].text, "Method 'HearSide' of Listener takes one of Left (0), Right (3), not 1");
    EXPECT_EQ(Log::Entries()[1].text, "Method 'HearSide' of Listener takes one of Left (0), Right (3), not 'Up'");
    EXPECT_EQ(Log::Entries()[2].text, "Method 'HearSide' of Listener takes one of Left (0), Right (3), not bool");
}

TEST_F(RegistryTest, EventsOfSeveralValuesHandThemAllToListenersAndOnlyStoredArgumentsToBindings) {
    auto* la = w.Add<Listener>(w.Make("A"));
    Event<std::string, Side> pair;
    Event<int, float, std::string> three;
    std::string got;
    pair.AddListener([&](std::string unit, Side side) { got += unit + " " + std::to_string(static_cast<int>(side)) + ";"; });
    three.AddListener([&](int a, float b, std::string c) { got += std::to_string(a) + std::to_string(b) + c + ";"; });
    TestWorld::Bind(pair, la, "Hear");
    TestWorld::Bind(pair, la, "HearSide", 3);
    TestWorld::Bind(three, la, "HearInt", 9);
    pair.Invoke("unit", Side::Left);
    three.Invoke(1, 0.5f, "x");
    // The second part is "1", "0.500000" and "x" run together without separators, which gives
    // "10.500000x".
    EXPECT_EQ(got, "unit 0;10.500000x;");
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "A:side 3", "A:9"}));

    // An event of one enumeration passes it on as its number.
    heard.clear();
    Event<Side> side;
    TestWorld::Bind(side, la, "HearSide");
    // The same event can feed an int method, as Right arrives there as plain 3.
    TestWorld::Bind(side, la, "HearInt");
    side.Invoke(Side::Right);
    EXPECT_EQ(heard, (std::vector<std::string>{"A:side 3", "A:3"}));
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(RegistryTest, ClassFieldsStartAfreshWithEveryNewEngine) {
    auto* la = w.Add<Listener>(w.Make("A"));
    Listener::instance = Ref<Listener>(la);
    Listener::firstOpen = false;
    {
        TestWorld next;
        EXPECT_FALSE(Listener::instance.isSet()) << "the first world's object is not held by the next";
        EXPECT_TRUE(Listener::firstOpen) << "back to the value it was declared with";
        // Changed again inside the inner world so that the check after the block can only pass if
        // the end of that engine restores the value.
        Listener::firstOpen = false;
    }
    EXPECT_TRUE(Listener::firstOpen) << "an engine that ends leaves nothing of its own behind";
}

TEST_F(RegistryTest, CallingAnUnknownMethodOrWrongArgumentWarns) {
    GameObject* a = w.Make("A");
    auto* la = w.Add<Listener>(a);
    Log::Clear();
    EXPECT_FALSE(CallMethod(*la, "Missing"));
    EXPECT_FALSE(CallMethod(*la, "HearInt", std::string("x")));
    // Conversion goes one way: an int is accepted for a float parameter, as the event test shows,
    // but 1.5 is not cut down to fit an int.
    EXPECT_FALSE(CallMethod(*la, "HearInt", 1.5f));
    EXPECT_EQ(Log::Entries().size(), 3u);
    EXPECT_TRUE(heard.empty());
}

TEST_F(RegistryTest, InstantiateCopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
    GameObject* root = w.Make("Panel");
    root->SetTag("Usable");
    GameObject* child = w.Make("Button", root);
    child->transform()->SetLocalPosition({1, 2, 3});
    GameObject* outside = w.Make("Outside");
    auto* l = w.Add<Listener>(root);
    auto* lc = w.Add<Listener>(child);
    l->other = Ref<GameObject>(child);
    l->peer = Ref<Listener>(lc);
    l->count = 4;
    // One speaker is inside the tree to be copied and one is outside it, so both rules for
    // references are tried within the same list.
    l->lines = {Line{"hello", Ref<Transform>(child->transform())}, Line{"far", Ref<Transform>(outside->transform())}};
    TestWorld::Bind(l->onSomething, lc, "Hear");
    l->onSomething.AddListener([] { heard.push_back("runtime listener"); });

    GameObject* copy = w.engine.Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    auto lcopy = copy->GetComponent<Listener>();
    GameObject* childCopy = copy->transform()->Find("Button")->gameObject();
    EXPECT_EQ(copy->tag(), "Usable");
    EXPECT_EQ(lcopy->count, 4);
    EXPECT_EQ(lcopy->other.get(), childCopy);
    EXPECT_EQ(lcopy->peer.get(), childCopy->GetComponent<Listener>());
    EXPECT_EQ(lcopy->lines[0].speaker.get(), childCopy->transform());
    EXPECT_EQ(lcopy->lines[1].speaker.get(), outside->transform()) << "references out of the tree stay";
    EXPECT_EQ(childCopy->transform()->localPosition(), Vector3(1, 2, 3));
    lcopy->onSomething.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"Button"})) << "stored bindings are copied, run-time listeners are not";
    // The original button and its copy share the name "Button", so the text heard above can't tell
    // them apart. Comparing the target proves that the binding moved to the copy.
    EXPECT_EQ(lcopy->onSomething.Persistent()[0].target.get(), childCopy->GetComponent<Listener>());
}

TEST_F(RegistryTest, SendMessageReachesEveryComponentWithTheMethod) {
    GameObject* a = w.Make("A");
    w.Add<Listener>(a);
    w.Add<Listener>(a);
    // The result is the number of components that took the message. Both Listeners sit on one
    // object and each is called; a name that none of them has gives 0 without failing.
    EXPECT_EQ(a->SendMessage("Hear"), 2);
    EXPECT_EQ(a->SendMessage("Nothing"), 0);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
