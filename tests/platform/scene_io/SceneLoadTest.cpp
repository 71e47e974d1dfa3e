/*
 * Loads the fixture content into a test world and checks that objects, fields, references, event
 * bindings and templates come out as the files describe them. SetUp loads the build list and
 * assets and installs the loader in the engine; LoadEvery then brings up the scene "Every" and
 * keeps pointers to the objects that most of the tests look at. The last tests turn to failure: a
 * scene or asset text with problems must leave the current scene and the asset library as they
 * were. What the probes hear is kept in one static log, so it is cleared before use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/scene_io/ContentLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

const std::string kContent = DUSKROAD_SOURCE_DIR "/tests/platform/scene_io/fixtures/content";

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// Allows for rounding in each component, since the pose of an object comes out of rotation
// arithmetic in floats.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is static and would otherwise still hold what an earlier test's probes heard.
        Probe::Heard().clear();
        ASSERT_TRUE(content.Load()) << Joined(content.Errors());
        // Comes after Load, so the engine is given a filled build list, and before LoadEvery,
        // which asks the engine and not the loader for the scene.
        content.Install(w.engine);
    }

    void LoadEvery() {
        // Only asks for the scene. The load itself happens in the Step that follows, so the
        // pointers can be looked up only after that.
        ASSERT_TRUE(w.engine.LoadScene("Every"));
        w.Step();
        ASSERT_EQ(w.engine.ActiveScene().name(), "Every") << Joined(content.Errors());
        rig = w.engine.Find("Rig");
        camera = w.engine.Find("Rig/Camera");
        panel = w.engine.Find("Panel");
        lamp = w.engine.Find("Panel/Lamp");
        ASSERT_TRUE(rig && camera && panel && lamp);
        probe = rig->GetComponent<Probe>();
        lampProbe = lamp->GetComponent<Probe>();
        ASSERT_TRUE(probe && lampProbe);
    }

    TestWorld w;
    ContentLoader content{kContent};
    // These do not own anything: the objects belong to the loaded scene, and the pointers hold
    // only while it stays loaded.
    GameObject *rig = nullptr, *camera = nullptr, *panel = nullptr, *lamp = nullptr;
    Probe *probe = nullptr, *lampProbe = nullptr;
};

TEST_F(SceneLoadTest, BuildListComesFromTheFile) {
    // "Broken" is on the list although its file has a problem. Load succeeds all the same, as that
    // problem shows only when the scene is loaded.
    EXPECT_EQ(content.BuildList(), (std::vector<std::string>{"Every", "Broken"}));
    EXPECT_EQ(w.engine.BuildList(), content.BuildList());
}

TEST_F(SceneLoadTest, ObjectsGetNameTagActivePoseAndTreeFromTheFile) {
    LoadEvery();
    ASSERT_EQ(w.engine.ActiveScene().Roots().size(), 2u);
    EXPECT_EQ(w.engine.ActiveScene().Roots()[0].get(), rig) << "file order is kept";
    EXPECT_EQ(rig->tag(), "Player");
    EXPECT_EQ(panel->tag(), "Untagged");
    ExpectNear(rig->transform()->localPosition(), {1, 2, 3});
    ExpectNear(rig->transform()->forward(), {1, 0, 0});  // a quarter turn about y
    // Inactive in the file, and still found by its path in LoadEvery, so Find also reaches objects
    // that are switched off.
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_EQ(camera->transform()->parent(), rig->transform());
    ExpectNear(camera->transform()->localPosition(), {0, 1.5f, 0});
    EXPECT_TRUE(lamp->activeInHierarchy());
    EXPECT_EQ(rig->Components().size(), 2u) << "the transform and the probe";
}

TEST_F(SceneLoadTest, EveryFieldKindIsSetThroughTheRegistry) {
    LoadEvery();
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    // An exact comparison on purpose: had the value passed through a float, it would read about
    // 0.1000000015 and differ.
    EXPECT_EQ(probe->amount, 0.1) << "a double keeps every digit";
    EXPECT_EQ(probe->label, "Hello: world");
    ExpectNear(probe->offset, {0.5f, 0, -1});
    // Compares the angle between the two rotations and not their components, because a quaternion
    // and its negative stand for the same rotation.
    EXPECT_LT(Quat::Angle(probe->turn, Quat::Euler(0, 0, 90)), 0.01f);
    EXPECT_EQ(probe->tint, glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(probe->mood, Mood::Angry);
    EXPECT_EQ(lampProbe->mood, Mood::Calm) << "by number";
    EXPECT_FALSE(lampProbe->enabled());
    EXPECT_TRUE(probe->enabled());
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(probe->scores, (std::map<std::string, int>{{"first", 1}, {"second", -2}}));

    auto image = lamp->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    // Compares pointers: the field refers to the library's own sprite and not to an equal copy.
    EXPECT_EQ(image->sprite.get(), content.Asset<Sprite>("dot").get());
}

TEST_F(SceneLoadTest, ReferencesResolveToObjectsComponentsTransformsAndAssets) {
    LoadEvery();
    EXPECT_EQ(probe->other.get(), panel);
    // What a reference to an object yields depends on the field's type: the object itself for
    // other, its transform here, and its Probe for peer.
    EXPECT_EQ(probe->anchor.get(), camera->transform());
    EXPECT_EQ(probe->peer.get(), lampProbe) << "the object's component of the field's type";
    EXPECT_EQ(probe->any.get(), lamp->GetComponent<Image>()) << "the component named explicitly";

    auto click = content.Asset<AudioClip>("click");
    auto beep = content.Asset<AudioClip>("beep");
    ASSERT_TRUE(click && beep);
    EXPECT_FLOAT_EQ(click->length, 0.5f);
    EXPECT_EQ(click->GetName(), "click");
    EXPECT_EQ(probe->clip.get(), click.get());
    ASSERT_EQ(probe->clips.size(), 2u);
    EXPECT_EQ(probe->clips[0].get(), click.get());
    EXPECT_EQ(probe->clips[1].get(), beep.get());

    ASSERT_TRUE(probe->data);
    EXPECT_EQ(probe->data->level, 1);
    EXPECT_EQ(probe->data->title, "Drive home");
    EXPECT_EQ(probe->data->music.get(), beep.get());

    EXPECT_EQ(probe->prefab.get(), content.Asset<GameObject>("Popup").get());
    EXPECT_FALSE(probe->prefab->IsLive()) << "a template stays out of every scene";

    ASSERT_EQ(probe->lines.size(), 2u);
    EXPECT_EQ(probe->lines[0].speaker, "Keeper");
    EXPECT_EQ(probe->lines[0].text, "Hi.");
    EXPECT_EQ(probe->lines[0].target.get(), panel->transform());
    EXPECT_EQ(probe->lines[0].voice.get(), beep.get());
    EXPECT_EQ(probe->lines[1].speaker, "Driver");
    // The second line gives no target, and a reference that is left out stays unset without being
    // a problem.
    EXPECT_FALSE(probe->lines[1].target.isSet());

    auto grain = content.Asset<Material>("Grain");
    ASSERT_TRUE(grain);
    EXPECT_EQ(grain->passes, (std::vector<std::string>{"noise"}));
    EXPECT_FLOAT_EQ(grain->intensity, 0.5f);
}

TEST_F(SceneLoadTest, BindingsAreStoredInFileOrderWithTargetsAndArguments) {
    LoadEvery();
    const auto& calls = probe->onFire.Persistent();
    ASSERT_EQ(calls.size(), 5u);
    // Here the target is the component, while the next call, which names none, has the object
    // itself as its target.
    EXPECT_EQ(calls[0].target.get(), lampProbe);
    EXPECT_EQ(calls[0].method, "HearInt");
    // std::get throws if the variant holds another type, so these lines check the kind of each
    // argument as well as its value.
    EXPECT_EQ(std::get<int>(calls[0].arg), 4);
    EXPECT_EQ(calls[1].target.get(), panel) << "no component: the object itself";
    EXPECT_EQ(std::get<bool>(calls[1].arg), false);
    EXPECT_EQ(std::get<std::string>(calls[2].arg), "go");
    EXPECT_EQ(std::get<Ref<Object>>(calls[3].arg).get(), camera);
    EXPECT_EQ(calls[4].target.get(), probe);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(calls[4].arg));
    EXPECT_EQ(probe->onLevel.PersistentCount(), 2u);
}

TEST_F(SceneLoadTest, EventsBoundInTheFileCallTheirMethodsWithTheirArguments) {
    LoadEvery();
    probe->onFire.Invoke();
    // Five bindings run but four entries appear, because the second one switches the panel off, as
    // the next check shows. Lamp is a child of that panel and still hears the third call for it,
    // so an inactive target does not stop a binding.
    EXPECT_EQ(Probe::Heard(), (std::vector<std::string>{"Lamp int 4", "Rig text go", "Lamp object Camera", "Rig"}));
    EXPECT_FALSE(panel->activeSelf());

    // Heard grows with each call, so it is emptied between events to compare one event at a time.
    Probe::Heard().clear();
    probe->onLevel.Invoke(0.75f);
    EXPECT_EQ(Probe::Heard(), (std::vector<std::string>{"Lamp float 0.750000", "Rig flag true"}))
        << "a binding without an argument gets the event's value";

    Probe::Heard().clear();
    probe->onPair.Invoke("x", Mood::Calm);
    EXPECT_EQ(Probe::Heard(), (std::vector<std::string>{"Rig", "Rig mood 5", "Lamp mood 0"}))
        << "an event of two values calls methods without one or with their own, an enumeration's by name or number";
    // Covers all three events above: none of the bindings caused a warning on its way to its
    // method.
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0);
}

TEST_F(SceneLoadTest, TemplatesAreObjectTreesWhoseCopiesReferToThemselves) {
    // Templates are there as soon as Load has run in SetUp. No scene has to be loaded until a copy
    // is made further down.
    auto popup = content.Asset<GameObject>("Popup");
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->IsLive());
    auto original = popup->GetComponent<Probe>();
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->other.get(), popup->transform()->Find("Ok")->gameObject());
    EXPECT_EQ(original->prefab.get(), popup.get()) << "a template may name itself as an asset";

    LoadEvery();
    GameObject* copy = w.engine.Instantiate(*popup);
    ASSERT_NE(copy, nullptr);
    // The copy's reference leads to its own child Ok and not to the template's, so references
    // within the tree are redirected when it is copied.
    EXPECT_EQ(copy->GetComponent<Probe>()->other.get(), copy->transform()->Find("Ok")->gameObject());
}

TEST_F(SceneLoadTest, AFailedLoadLeavesThePreviousSceneAsItWas) {
    LoadEvery();
    // The counter is static, so the test compares it with its value after the good load and not
    // with a fixed number.
    const int awakened = Probe::Awakened();
    const size_t roots = w.engine.ActiveScene().Roots().size();
    // Drops earlier entries, so the count of one below belongs to the failed load alone.
    Log::Clear();

    // True even for a scene that cannot be built, since the request itself is valid. The failure
    // appears during Step and is reported through the log.
    ASSERT_TRUE(w.engine.LoadScene("Broken"));
    w.Step();
    EXPECT_EQ(w.engine.ActiveScene().name(), "Every");
    EXPECT_EQ(w.engine.ActiveScene().Roots().size(), roots);
    // The same pointer as before, which shows that the old objects stayed and were not torn down
    // and built again.
    EXPECT_EQ(w.engine.Find("Rig"), rig);
    EXPECT_FALSE(rig->IsDestroyed());
    EXPECT_TRUE(probe->isActiveAndEnabled());
    EXPECT_EQ(Probe::Awakened(), awakened) << "nothing of the broken file woke";
    EXPECT_EQ(Log::Count(LogLevel::Error, kContent + "/scenes/Broken.yaml:3:32: unknown field 'speeed' of Probe"), 1)
        << Log::Entries().front().text;
    EXPECT_TRUE(Log::Contains("Scene 'Broken' could not be loaded; the current scene stays"));
}

TEST_F(SceneLoadTest, AllProblemsOfAFileAreReportedInOrder) {
    std::vector<Ref<GameObject>> roots;
    // Four different mistakes spread over three objects. The second object has two of them, so a
    // duplicate name does not end the reading of that object.
    EXPECT_FALSE(content.BuildSceneFromText("s.yaml",
                                            "objects:\n"
                                            "  - {name: A, components: [{type: Nope}]}\n"
                                            "  - {name: A, colour: red}\n"
                                            "  - {name: B, components: [{type: Probe, other: {ref: C}, count: x}]}\n",
                                            roots));
    EXPECT_TRUE(roots.empty());
    // The list is in file order, even within one component: the reference to C at column 55 comes
    // before the count at 66, although whether C exists is known only once all objects have been
    // read.
    EXPECT_EQ(content.Errors(), (std::vector<std::string>{
                                    "s.yaml:2:35: unknown component type 'Nope'",
                                    "s.yaml:3:12: duplicate name 'A' among siblings (first at line 2)",
                                    "s.yaml:3:15: unknown key 'colour' of object 'A' (name, tag, active, position, rotation, components, children)",
                                    "s.yaml:4:55: no object 'C' in this file",
                                    "s.yaml:4:66: field 'count' of Probe takes an int, not 'x'",
                                }));
}

TEST_F(SceneLoadTest, BrokenAssetsLeaveTheLibraryAsItWas) {
    // The clip fresh has nothing wrong with it, but the text is taken as a whole or not at all:
    // the mistake in bad keeps fresh out too, while click from the earlier load remains.
    EXPECT_FALSE(content.LoadAssetsFromText("a.yaml", "clips: [{name: fresh, length: 1}, {name: bad}]\n"));
    EXPECT_EQ(content.Errors(), (std::vector<std::string>{"a.yaml:1:35: clip 'bad' needs a length"}));
    EXPECT_TRUE(content.Asset<AudioClip>("click"));
    EXPECT_FALSE(content.FindAsset("fresh").isSet());
}

}  // namespace
