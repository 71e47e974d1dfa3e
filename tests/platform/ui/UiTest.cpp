/*
 * Checks the UI widgets without drawing: text traces, button presses, slider ranges and events,
 * and what scene files and clones carry over. Handlers reach a widget's event in two ways, as a
 * method bound by name on a ClickTarget or as a listener added in code. Bound methods write to the
 * shared clicks list, and the tests compare that list, the trace or the widget's own value.
 * Destruction takes effect only when the world steps, so tests of destroyed widgets step first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/TypeInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Outlives a single test, so the fixture clears it in SetUp.
std::vector<std::string> clicks;

class ClickTarget : public Behaviour {
    ENGINE_OBJECT(ClickTarget, Behaviour)
public:
    void Clicked() { clicks.push_back("bound"); }
    void Volume(float v) { clicks.push_back("volume " + std::to_string(v)); }
};

// Binding goes by these names, so a method has to be registered here before TestWorld::Bind can be
// given its name.
ENGINE_REGISTER(ClickTarget) {
    t.Method("Clicked", &ClickTarget::Clicked);
    t.Method("Volume", &ClickTarget::Volume);
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { clicks.clear(); }
    TestWorld w;
};

TEST_F(UiTest, TextTracesPathAndTextOnlyWhenItChanges) {
    GameObject* canvas = w.Make("Canvas");
    w.Add<Canvas>(canvas);
    GameObject* label = w.Make("Objective", w.Make("Panel", canvas));
    auto* text = w.Add<Text>(label);

    // Four calls give three trace lines: the repeated text adds none, while the empty text is a
    // change and is traced with nothing after the path.
    text->SetText("Objective: Drive home");
    text->SetText("Objective: Drive home");
    text->SetText("");
    text->SetText("Objective: Refuel the car");

    EXPECT_EQ(Trace::Texts("text"), (std::vector<std::string>{"Canvas/Panel/Objective: Objective: Drive home",
                                                              "Canvas/Panel/Objective: ",
                                                              "Canvas/Panel/Objective: Objective: Refuel the car"}));
    EXPECT_EQ(text->text(), "Objective: Refuel the car");
}

TEST_F(UiTest, DestroyedTextKeepsItsLastTextAndIgnoresNewOnes) {
    // The Ref is still used after the object has been destroyed, to show that the component's last
    // text can be read and that late calls are harmless.
    Ref<Text> text(w.Add<Text>(w.Make("T")));
    text->SetText("kept");
    w.engine.Destroy(text->gameObject());
    w.Step();
    text->SetText("lost");
    EXPECT_EQ(text->text(), "kept");
    // Only "kept" was traced; the refused text leaves a warning and no trace.
    EXPECT_EQ(Trace::Texts("text").size(), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "SetText on a destroyed Text ignored"), 1);
}

// One combination of the four switches that decide whether a press is taken. Apart from the ready
// case, each case turns off exactly one, so a failure names the switch that was ignored.
struct PressCase {
    const char* what;
    bool parentActive, selfActive, enabled, interactable;
    bool taken;
};

class ButtonPressTest : public UiTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPressTest, PressReachesOnlyAnActiveEnabledInteractableButton) {
    const PressCase& c = GetParam();
    GameObject* panel = w.Make("Panel");
    GameObject* go = w.Make("Ok", panel);
    auto* button = w.Add<Button>(go);
    auto* target = w.Add<ClickTarget>(w.Make("Target"));
    TestWorld::Bind(button->onClick, target, "Clicked");
    button->onClick.AddListener([] { clicks.push_back("listener"); });

    // The switches are set after the handlers are attached, so an empty clicks list means that the
    // press was refused, not that nobody was listening.
    panel->SetActive(c.parentActive);
    go->SetActive(c.selfActive);
    button->SetEnabled(c.enabled);
    button->interactable = c.interactable;

    EXPECT_EQ(button->Press(), c.taken) << c.what;
    // A press that is taken reaches both kinds of handler, the bound method first; a refused one
    // reaches neither.
    const std::vector<std::string> expected = c.taken ? std::vector<std::string>{"bound", "listener"} : std::vector<std::string>{};
    EXPECT_EQ(clicks, expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonPressTest,
                         ::testing::Values(PressCase{"Ready", true, true, true, true, true},
                                           PressCase{"ObjectOff", true, false, true, true, false},
                                           PressCase{"ParentOff", false, true, true, true, false},
                                           PressCase{"ComponentDisabled", true, true, false, true, false},
                                           PressCase{"NotInteractable", true, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(UiTest, ButtonNotInAnySceneOrDestroyedTakesNoPress) {
    // This object is created on its own and never put into the world, so its button refuses the
    // press although nothing on it was switched off.
    auto staged = GameObject::Create("Staged");
    auto loose = staged->AddComponent<Button>();
    int n = 0;
    loose->onClick.AddListener([&] { ++n; });
    EXPECT_FALSE(loose->Press());

    Ref<Button> live(w.Add<Button>(w.Make("Live")));
    live->onClick.AddListener([&] { ++n; });
    EXPECT_TRUE(live->Press());
    w.engine.Destroy(live->gameObject());
    EXPECT_TRUE(live->Press()) << "destruction waits for the end of the frame";
    w.Step();
    EXPECT_FALSE(live->Press());
    // Both counted presses are on the live button, before the step; the loose button and the
    // destroyed one add nothing.
    EXPECT_EQ(n, 2);
}

TEST_F(UiTest, SliderClampsToItsRangeAndRaisesOnlyOnChange) {
    auto* slider = w.Add<Slider>(w.Make("Music"));
    auto* target = w.Add<ClickTarget>(w.Make("Target"));
    TestWorld::Bind(slider->onValueChanged, target, "Volume");
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

    struct Step { float set; float expect; };
    // The default range is 0 to 1, and a change is judged after clamping. 2.0 becomes 1.0 and is
    // reported, then 3.0 also becomes 1.0 and is not. Six calls therefore give four events: 0.5,
    // 1.0, 0.0 and 0.25.
    const Step steps[] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {2.0f, 1.0f}, {3.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const Step& s : steps) {
        slider->SetValue(s.set);
        EXPECT_EQ(slider->value(), s.expect) << "after " << s.set;
    }
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.25f}));
    EXPECT_EQ(clicks.size(), 4u) << "bindings without an argument get the value";
    EXPECT_EQ(clicks.front(), "volume " + std::to_string(0.5f));

    // Changes the value but raises no event, so the count stays at four.
    slider->SetValueWithoutNotify(0.75f);
    EXPECT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(UiTest, SliderListenersEachHearTheValueSetEvenWhenOneSetsItAgain) {
    auto* slider = w.Add<Slider>(w.Make("Music"));
    bool once = false;
    slider->onValueChanged.AddListener([&](float) {
        // exchange returns the old flag and sets it, so only the first call sets the slider again.
        // Without the flag the nested change would call back into this listener once more.
        if (!std::exchange(once, true)) slider->SetValue(0.9f);
    });
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    slider->SetValue(0.5f);
    // Setting 0.5 calls the first listener, which sets 0.9; that nested change reaches the second
    // listener before the outer one does. The slider ends at 0.9, so the last value heard isn't
    // the one it holds.
    EXPECT_EQ(heard, (std::vector<float>{0.9f, 0.5f})) << "the second listener hears the nested change, then its own";
    EXPECT_EQ(slider->value(), 0.9f);
}

TEST_F(UiTest, SliderRangeChangesClampTheValueRead) {
    auto* slider = w.Add<Slider>(w.Make("S"));
    // Raised first, because SetValue clamps at once and 8 would otherwise be cut to the default
    // upper end of 1.
    slider->maxValue = 10;
    slider->SetValue(8);
    // Only the value read is limited to 5; the 8 that was set is kept and comes back below, where
    // the ends are 20 and 5 and 8 lies between them.
    slider->maxValue = 5;
    EXPECT_EQ(slider->value(), 5);
    slider->minValue = 20;  // upside down: the two ends still hold
    EXPECT_EQ(slider->value(), 8);
}

TEST_F(UiTest, SliderMoveIsIgnoredWhenInactiveOrNotInteractable) {
    GameObject* go = w.Make("S");
    auto* slider = w.Add<Slider>(go);
    EXPECT_TRUE(slider->Move(0.3f));
    slider->interactable = false;
    EXPECT_FALSE(slider->Move(0.6f));
    // Switched back on so that the inactive object is the only reason for the next refusal.
    slider->interactable = true;
    go->SetActive(false);
    EXPECT_FALSE(slider->Move(0.9f));
    EXPECT_EQ(slider->value(), 0.3f);
}

// Scene files refer to types and fields by these names, so renaming one or no longer serializing
// it fails here. The asserts stop before a null pointer is used.
TEST_F(UiTest, SceneFilesCanSetTheWidgetFields) {
    const std::pair<const char*, std::vector<const char*>> expected[] = {
        {"Text", {"text", "enabled"}},
        {"Image", {"fillAmount", "sprite"}},
        {"Slider", {"value", "minValue", "maxValue", "interactable", "onValueChanged"}},
        {"Button", {"onClick", "interactable", "label"}},
        {"Canvas", {"sortingOrder"}},
    };
    for (const auto& [type, fields] : expected) {
        const TypeInfo* t = TypeRegistry::Find(type);
        ASSERT_NE(t, nullptr) << type;
        for (const char* f : fields) {
            const FieldInfo* info = t->FindField(f);
            ASSERT_NE(info, nullptr) << type << "." << f;
            EXPECT_TRUE(info->serialized) << type << "." << f;
        }
    }
}

TEST_F(UiTest, ClonedWidgetsKeepTheirSceneValues) {
    GameObject* go = w.Make("Panel");
    w.Add<Text>(go)->SetText("Done!");
    auto* slider = w.Add<Slider>(go);
    slider->maxValue = 4;
    // The 3 lies above the default upper end of 1, so the clone reads 3 only if it carries
    // maxValue over as well as the value.
    slider->SetValue(3);
    w.Add<Image>(go)->fillAmount = 0.4f;
    GameObject* copy = w.engine.Instantiate(*go);
    EXPECT_EQ(copy->GetComponent<Text>()->text(), "Done!");
    EXPECT_EQ(copy->GetComponent<Slider>()->value(), 3);
    EXPECT_EQ(copy->GetComponent<Image>()->fillAmount, 0.4f);
}

}  // namespace
