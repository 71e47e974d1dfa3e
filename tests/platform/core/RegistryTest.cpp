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

    Ref<GameObject> other;
    Ref<Listener> peer;
    std::vector<Line> lines;
    EventList onSomething;
    int count = 0;
};

ENGINE_REGISTER(Listener) {
    t.Heading("Links");
    t.Field("other", &Listener::other);
    t.Field("peer", &Listener::peer);
    t.Field("lines", &Listener::lines);
    t.Heading("Events");
    t.Field("onSomething", &Listener::onSomething);
    t.Field("count", &Listener::count).Help("How many.");
    t.Method("Hear", &Listener::Hear);
    t.Method("HearInt", &Listener::HearInt);
    t.Method("HearFloat", &Listener::HearFloat);
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { heard.clear(); }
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
    TestWorld::Bind(ev, la, "HearFloat", 2);  // an int argument for a float method
    TestWorld::Bind(ev, c, "SetActive", false);
    ev.AddListener([] { heard.push_back("runtime"); });
    ev.Invoke();
    EXPECT_EQ(heard, (std::vector<std::string>{"B", "C:7", "A:2.000000", "runtime"}));
    EXPECT_FALSE(c->activeSelf());

    w.engine.Destroy(b);
    w.Step();
    heard.clear();
    ev.Invoke();
    EXPECT_EQ(heard.front(), "C:7") << "a destroyed target is skipped";
}

TEST_F(RegistryTest, TypedEventPassesItsValueToBindingsWithoutAnArgument) {
    GameObject* a = w.Make("A");
    auto* la = w.Add<Listener>(a);
    Event<float> changed;
    TestWorld::Bind(changed, la, "HearFloat");
    float got = 0;
    changed.AddListener([&](float v) { got = v; });
    changed.Invoke(0.25f);
    EXPECT_EQ(heard, (std::vector<std::string>{"A:0.250000"}));
    EXPECT_EQ(got, 0.25f);
}

TEST_F(RegistryTest, CallingAnUnknownMethodOrWrongArgumentWarns) {
    GameObject* a = w.Make("A");
    auto* la = w.Add<Listener>(a);
    Log::Clear();
    EXPECT_FALSE(CallMethod(*la, "Missing"));
    EXPECT_FALSE(CallMethod(*la, "HearInt", std::string("x")));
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
    EXPECT_EQ(lcopy->onSomething.Persistent()[0].target.get(), childCopy->GetComponent<Listener>());
}

TEST_F(RegistryTest, SendMessageReachesEveryComponentWithTheMethod) {
    GameObject* a = w.Make("A");
    w.Add<Listener>(a);
    w.Add<Listener>(a);
    EXPECT_EQ(a->SendMessage("Hear"), 2);
    EXPECT_EQ(a->SendMessage("Nothing"), 0);
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
