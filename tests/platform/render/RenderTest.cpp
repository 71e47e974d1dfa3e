/*
 * Checks image passes, camera rendering and the animator's IK passes by running them and comparing
 * exact pixels, call counts and log entries. The first tests call Graphics::Blit directly on small
 * pictures, with passes looked up by name in the material's list. The later ones build objects in
 * a fixture-owned world and call Step, which drives the cameras and animators; these call back
 * into small behaviours defined here that alter the picture, set goals or record the call.
 * Objects, materials and flags must therefore be set up before the Step whose outcome is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImagePass.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A picture whose pixels all differ, so that any mix-up of pixels shows.
RenderTexture Gradient(int w = 4, int h = 3) {
    // With the default size, red runs over 0, 0.25, 0.5, 0.75 and green over 0, 0.25, 0.5. Binary
    // floats hold these exactly, and inverting or halving them stays exact, so the tests can
    // compare with equality instead of a tolerance.
    RenderTexture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, Color(x / 4.0f, y / 4.0f, 0.5f, 1.0f));
    return t;
}

// Alpha is carried over as it is; only the three colour channels flip. The expected values for the
// "invert" pass rest on this.
Color Inverted(const Color& c) { return Color(1 - c.r, 1 - c.g, 1 - c.b, c.a); }

class RenderTest : public ::testing::Test {
protected:
    TestWorld w;
};

TEST_F(RenderTest, BlitWithoutMaterialCopiesTheSourceUnchanged) {
    const RenderTexture src = Gradient();
    // One red pixel to start with, so the copy has to replace both the size and the content to
    // pass.
    RenderTexture dst(1, 1, Color(1, 0, 0, 1));
    Graphics::Blit(src, dst);
    EXPECT_EQ(dst, src);
    EXPECT_EQ(dst.width(), 4);
}

TEST_F(RenderTest, BlitThroughMaterialRunsEveryPassInOrder) {
    // Each test that uses "halve" registers it itself, so it can also run alone. The expected
    // values apply the same Color operator, so they agree with the pass on alpha as well.
    ImagePass::Register("halve", [](const PassPixel& in) { return in.previous.GetPixel(in.x, in.y) * 0.5f; });
    const RenderTexture src = Gradient();
    // The function gives the expected pixel for a source pixel. Order shows in the numbers: red
    // 0.25 through invert then halve gives 0.75, then 0.375, while halve then invert gives 0.125,
    // then 0.875. The empty list must act as a plain copy.
    struct Case { std::vector<std::string> passes; Color (*expect)(const Color&); };
    const Case cases[] = {
        {{"invert"}, [](const Color& c) { return Inverted(c); }},
        {{"invert", "invert"}, [](const Color& c) { return c; }},
        {{"invert", "halve"}, [](const Color& c) { return Inverted(c) * 0.5f; }},
        {{"halve", "invert"}, [](const Color& c) { return Inverted(c * 0.5f); }},
        {{"invert", "halve", "invert"}, [](const Color& c) { return Inverted(Inverted(c) * 0.5f); }},
        {{}, [](const Color& c) { return c; }},
    };
    for (const Case& c : cases) {
        auto material = Material::Create("M", c.passes);
        RenderTexture dst;
        Graphics::Blit(src, dst, *material);
        // Sizes are asserted first, so a wrongly sized result ends the test before the loops read
        // pixels outside it.
        ASSERT_EQ(dst.width(), src.width());
        ASSERT_EQ(dst.height(), src.height());
        for (int y = 0; y < src.height(); ++y)
            for (int x = 0; x < src.width(); ++x)
                EXPECT_EQ(dst.GetPixel(x, y), c.expect(src.GetPixel(x, y))) << c.passes.size() << " passes at " << x << "," << y;
    }
}

TEST_F(RenderTest, EveryPassGetsTheSourceAsItsInput) {
    // Reads in.source, not in.previous, so it discards what "invert" made. The result equals the
    // source only if the source is still intact when the second pass runs.
    ImagePass::Register("original", [](const PassPixel& in) { return in.source.GetPixel(in.x, in.y); });
    const RenderTexture src = Gradient();
    RenderTexture dst;
    Graphics::Blit(src, dst, *Material::Create("M", {"invert", "original"}));
    EXPECT_EQ(dst, src);

    RenderTexture same = src;
    Graphics::Blit(same, same, *Material::Create("M", {"invert"}));
    EXPECT_EQ(same.GetPixel(3, 2), Inverted(src.GetPixel(3, 2))) << "source and destination may be one image";
    // The picture is already inverted here, and that is now the source. Red at (3, 2) went from
    // 0.75 to 0.25 and must stay 0.25; if "invert" wrote straight into the shared image,
    // "original" would read 0.75 back.
    Graphics::Blit(same, same, *Material::Create("M", {"invert", "original"}));
    EXPECT_EQ(same.GetPixel(3, 2), Inverted(src.GetPixel(3, 2))) << "every pass of it too";
}

TEST_F(RenderTest, UnknownPassIsSkippedWithOneWarningPerMaterial) {
    auto material = Material::Create("Broken", {"nosuchpass", "invert"});
    const RenderTexture src = Gradient();
    RenderTexture dst;
    Graphics::Blit(src, dst, *material);
    // The second blit with the same material must not add a second warning, which the count of 1
    // below checks.
    Graphics::Blit(src, dst, *material);
    EXPECT_EQ(dst.GetPixel(1, 1), Inverted(src.GetPixel(1, 1)));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Material 'Broken' has no image pass 'nosuchpass'; skipped"), 1);
    // Looking up a missing name must not leave an entry behind under that name.
    EXPECT_FALSE(ImagePass::Exists("nosuchpass"));
    EXPECT_TRUE(ImagePass::Exists("noise"));
}

TEST_F(RenderTest, NoiseChangesWithTheFrameAndRepeatsWithinOne) {
    auto material = Material::Create("Noise", {"noise"});
    const RenderTexture src(8, 8, Color(0.5f, 0.5f, 0.5f, 1));
    RenderTexture a, b, later;
    Graphics::Blit(src, a, *material);
    Graphics::Blit(src, b, *material);
    // Moves on to the next frame. The two blits before it share a frame and must match; the one
    // after it must differ.
    w.Step();
    Graphics::Blit(src, later, *material);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, later);
    EXPECT_NE(a, src);
    for (const Color& c : a.pixels()) {
        // The intensity is the full width of the grain, so a channel moves by at most half of it
        // either way.
        EXPECT_LE(std::abs(c.r - 0.5f), material->intensity / 2);
        EXPECT_EQ(c.r, c.g) << "grain is grey";
        EXPECT_EQ(c.a, 1.0f);
    }
    material->intensity = 0;
    Graphics::Blit(src, a, *material);
    EXPECT_EQ(a, src);
}

// A picture of one colour keeps its pixels unwritten until read, and the passes over it leave
// theirs unwritten too: what is read must be what the passes give over the written-out picture.
TEST_F(RenderTest, PassesOverOneColourGiveWhatTheyGiveOverItsPixels) {
    const Color grey(0.3f, 0.6f, 0.9f, 1);
    const std::vector<std::vector<std::string>> passLists = {
        {"noise"}, {"invert"}, {"noise", "invert"}, {"invert", "noise"}, {"noise", "noise"}};
    w.Step();
    for (const auto& passes : passLists) {
        auto material = Material::Create("M", passes);
        material->intensity = 0.4f;
        RenderTexture unwritten;
        unwritten.Resize(8, 6, grey);
        RenderTexture written = unwritten;
        // Writes the colour the pixel already has: the value stays the same, but the picture now
        // has its pixels written out. Both pictures are equal in content and differ only in how
        // they are held.
        written.SetPixel(0, 0, grey);
        RenderTexture fromUnwritten, fromWritten;
        Graphics::Blit(unwritten, fromUnwritten, *material);
        Graphics::Blit(written, fromWritten, *material);
        // Copied before anything reads the result, so the copy is taken while the pixels may still
        // be unwritten, and it must give the right values too.
        const RenderTexture copy = fromUnwritten;
        EXPECT_EQ(copy.GetPixel(5, 4), fromWritten.GetPixel(5, 4)) << passes.size() << " passes, " << passes[0] << " first";
        EXPECT_EQ(fromUnwritten, fromWritten) << passes.size() << " passes, " << passes[0] << " first";

        RenderTexture same;
        same.Resize(8, 6, grey);
        Graphics::Blit(same, same, *material);
        EXPECT_EQ(same, fromWritten) << "source and destination one image, " << passes[0] << " first";
    }
}

// Inverts or halves its camera's picture; counts its calls.
class Effect : public Behaviour {
    ENGINE_OBJECT(Effect, Behaviour)
public:
    Ref<Material> material;
    bool fail = false;
    int calls = 0;
    void OnRenderImage(RenderTexture& src, RenderTexture& dst) override {
        // Counted before the possible throw, so a failing call counts as well.
        ++calls;
        if (fail) throw std::runtime_error("broken effect");
        // Without a material the picture is still copied, because dst is what the next effect or
        // the camera receives.
        if (material.exists()) Graphics::Blit(src, dst, *material);
        else Graphics::Blit(src, dst);
    }
};
ENGINE_REGISTER(Effect) {}

// Has no OnRenderImage. It sits between two effects to show that other components do not break the
// chain.
class Bystander : public Behaviour {
    ENGINE_OBJECT(Bystander, Behaviour)
};
ENGINE_REGISTER(Bystander) {}

TEST_F(RenderTest, CameraPassesItsPictureThroughItsObjectsEffectsInComponentOrder) {
    ImagePass::Register("halve", [](const PassPixel& in) { return in.previous.GetPixel(in.x, in.y) * 0.5f; });
    GameObject* go = w.Make("MainCamera");
    auto* camera = w.Add<Camera>(go);
    // Red 0.2 becomes 0.8 when inverted and 0.4 when halved. The reverse order would give 0.9, and
    // running the disabled third effect too would give 0.6, so each mistake shows.
    camera->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1);
    auto* invert = w.Add<Effect>(go);
    invert->material = Material::Create("Invert", {"invert"});
    w.Add<Bystander>(go);
    auto* halve = w.Add<Effect>(go);
    halve->material = Material::Create("Halve", {"halve"});
    auto* off = w.Add<Effect>(go);
    off->material = Material::Create("Invert", {"invert"});
    off->SetEnabled(false);

    w.Step();
    EXPECT_EQ(camera->renderCount(), 1);
    EXPECT_EQ(camera->lastImage().width(), 8);
    EXPECT_EQ(camera->lastImage(), RenderTexture(8, 8, Inverted(camera->backgroundColor) * 0.5f));
    EXPECT_EQ(off->calls, 0);

    w.engine.SetTimeScale(0);
    w.Step();
    EXPECT_EQ(camera->renderCount(), 2) << "rendering goes on while game time stands still";
}

TEST_F(RenderTest, EffectWithoutMaterialLeavesThePictureUnchanged) {
    GameObject* go = w.Make("MainCamera");
    auto* camera = w.Add<Camera>(go);
    camera->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    w.Add<Effect>(go);
    w.Step();
    EXPECT_EQ(camera->lastImage(), RenderTexture(8, 8, camera->backgroundColor));
}

TEST_F(RenderTest, FailingEffectIsLoggedAndThePictureGoesOn) {
    GameObject* go = w.Make("MainCamera");
    auto* camera = w.Add<Camera>(go);
    // The failing effect comes first and throws before writing dst. The next one must then get the
    // picture from before the failure, here the plain background, which it inverts.
    w.Add<Effect>(go)->fail = true;
    auto* after = w.Add<Effect>(go);
    after->material = Material::Create("Invert", {"invert"});
    w.Step();
    EXPECT_EQ(after->calls, 1);
    EXPECT_EQ(camera->lastImage(), RenderTexture(8, 8, Inverted(camera->backgroundColor)));
    EXPECT_TRUE(Log::Contains("broken effect"));
}

TEST_F(RenderTest, OnlyActiveEnabledCamerasRender) {
    auto* on = w.Add<Camera>(w.Make("On"));
    auto* disabled = w.Add<Camera>(w.Make("Disabled"));
    disabled->SetEnabled(false);
    GameObject* offObject = w.Make("Off");
    auto* off = w.Add<Camera>(offObject);
    offObject->SetActive(false);
    GameObject* gone = w.Make("Gone");
    // Held through a Ref because its count is read after the object has been destroyed.
    Ref<Camera> destroyed(w.Add<Camera>(gone));
    w.engine.Destroy(gone);
    w.Step(3);
    EXPECT_EQ(on->renderCount(), 3);
    EXPECT_EQ(disabled->renderCount(), 0);
    EXPECT_EQ(off->renderCount(), 0);
    EXPECT_EQ(destroyed->renderCount(), 1) << "destruction comes at the end of the frame";
    offObject->SetActive(true);
    w.Step();
    EXPECT_EQ(off->renderCount(), 1);
}

// Notes which camera rendered, in order; may switch another camera off as it renders.
class RenderNote : public Behaviour {
    ENGINE_OBJECT(RenderNote, Behaviour)
public:
    // Must be set before the first frame, since it is used without a null check. It points to a
    // local of the test, so no frame may run after that local is gone.
    std::vector<std::string>* order = nullptr;
    Camera* switchOff = nullptr;
    void OnRenderImage(RenderTexture&, RenderTexture&) override {
        order->push_back(gameObject()->GetName());
        if (switchOff) switchOff->SetEnabled(false);
    }
};
ENGINE_REGISTER(RenderNote) {}

TEST_F(RenderTest, CamerasRenderByDepthThenInEnablingOrderAndOneSwitchedOffMeanwhileDoesNot) {
    std::vector<std::string> order;
    auto camera = [&](const char* name, float depth) {
        GameObject* go = w.Make(name);
        auto* c = w.Add<Camera>(go);
        c->depth = depth;
        w.Add<RenderNote>(go)->order = &order;
        return c;
    };
    camera("Hud", 2);
    Camera* world = camera("World", 0);
    camera("Mirror", 1);
    camera("Sky", 0);
    Camera* late = camera("Late", 3);
    w.Step();
    // World and Sky share depth 0, and World was added first, so it leads. Creation order alone
    // would have put Hud first.
    EXPECT_EQ(order, (std::vector<std::string>{"World", "Sky", "Mirror", "Hud", "Late"}));

    // World renders first and Late last, so Late is switched off within the frame but before its
    // turn. Its count must stay at 1.
    world->GetComponent<RenderNote>()->switchOff = late;
    order.clear();
    w.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"World", "Sky", "Mirror", "Hud"}));
    EXPECT_EQ(late->renderCount(), 1);
}

// Sets goals in the IK pass and notes the layers it was called for.
class IKUser : public Behaviour {
    ENGINE_OBJECT(IKUser, Behaviour)
public:
    std::vector<int> layers;
    bool setGoal = true;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        // The layer is noted even when no goal is set, so calls can be counted either way.
        if (!setGoal) return;
        auto a = GetComponent<Animator>();
        a->SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
        a->SetIKPosition(AvatarIKGoal::RightHand, {1, 2, 3});
    }
};
ENGINE_REGISTER(IKUser) {}

TEST_F(RenderTest, AnimatorKeepsWeightsPositionsAndRotationsPerGoal) {
    auto* a = w.Add<Animator>(w.Make("Driver"));
    const AvatarIKGoal goals[] = {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand};
    for (int i = 0; i < 4; ++i) {
        // Each goal gets its own values, such as position weights 0, 0.1, 0.2 and 0.3, so a mix-up
        // between goals shows. No frame runs before they are read back, as a frame would set the
        // weights anew.
        a->SetIKPositionWeight(goals[i], 0.1f * static_cast<float>(i));
        a->SetIKRotationWeight(goals[i], 1.5f + static_cast<float>(i));
        a->SetIKPosition(goals[i], {static_cast<float>(i), 0, 0});
        a->SetIKRotation(goals[i], Quat::Euler(0, 10.0f * static_cast<float>(i), 0));
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a->GetIKPositionWeight(goals[i]), 0.1f * static_cast<float>(i)) << i;
        EXPECT_EQ(a->GetIKRotationWeight(goals[i]), 1.5f + static_cast<float>(i)) << "kept unclamped, goal " << i;
        EXPECT_EQ(a->GetIKPosition(goals[i]), Vector3(static_cast<float>(i), 0, 0)) << i;
        EXPECT_EQ(a->GetIKRotation(goals[i]), Quat::Euler(0, 10.0f * static_cast<float>(i), 0)) << i;
    }
    EXPECT_EQ(static_cast<int>(AvatarIKGoal::LeftHand), 2);
    EXPECT_EQ(static_cast<int>(AvatarIKGoal::RightHand), 3);
}

TEST_F(RenderTest, IKPassRunsOncePerLayerWithItOnForEveryEnabledBehaviour) {
    GameObject* go = w.Make("Driver");
    auto* a = w.Add<Animator>(go);
    // The flag turns the layer's IK pass on. Callbacks get the index in this list, so the calls
    // are for 0 and 2, not 0 and 1.
    a->layers = {{"Base", true}, {"Face", false}, {"Hands", true}};
    auto* first = w.Add<IKUser>(go);
    auto* second = w.Add<IKUser>(go);
    auto* disabled = w.Add<IKUser>(go);
    disabled->SetEnabled(false);
    auto* elsewhere = w.Add<IKUser>(w.Make("Other"));
    w.Step(2);
    EXPECT_EQ(first->layers, (std::vector<int>{0, 2, 0, 2}));
    EXPECT_EQ(second->layers, first->layers);
    EXPECT_TRUE(disabled->layers.empty());
    EXPECT_TRUE(elsewhere->layers.empty());

    a->SetEnabled(false);
    w.Step();
    // The object goes inactive before the animator is enabled again, so each of the two steps
    // tests one condition alone.
    go->SetActive(false);
    a->SetEnabled(true);
    w.Step();
    EXPECT_EQ(first->layers.size(), 4u) << "a disabled or inactive animator runs no pass";
}

TEST_F(RenderTest, IKGoalsAreSetAnewEachFrame) {
    GameObject* go = w.Make("Driver");
    go->transform()->SetPosition({5, 0, 0});
    auto* a = w.Add<Animator>(go);
    a->SetIKPass(0, true);
    auto* user = w.Add<IKUser>(go);
    w.Step();
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(a->SolvedPosition(AvatarIKGoal::RightHand), Vector3(1, 2, 3));
    EXPECT_EQ(a->SolvedPosition(AvatarIKGoal::LeftHand), Vector3(5, 0, 0)) << "an unset goal stays with the animation";

    // The pass still runs but sets nothing. The weight of 1 from the last frame must drop to 0,
    // and the solved position falls back from (1, 2, 3) to the object's own (5, 0, 0).
    user->setGoal = false;
    w.Step();
    EXPECT_EQ(a->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_EQ(a->SolvedPosition(AvatarIKGoal::RightHand), Vector3(5, 0, 0));
}

TEST_F(RenderTest, ACameraOrAnimatorWhoseObjectIsGoneIsALoggedNoOp) {
    GameObject* go = w.Make("Rig");
    Ref<Camera> camera(w.Add<Camera>(go));
    Ref<Animator> animator(w.Add<Animator>(go));
    animator->SetIKPass(0, true);
    w.Step();
    w.engine.Destroy(go);
    w.Step(2);
    // Drops what the frames logged, so the counts below cover just the three direct calls that
    // follow.
    Log::Clear();
    camera->Render();
    animator->RunIKPasses();
    EXPECT_EQ(animator->SolvedPosition(AvatarIKGoal::LeftHand), Vector3(0, 0, 0));
    EXPECT_EQ(camera->renderCount(), 2) << "the frame of the destruction still renders";
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Render on a destroyed Camera ignored"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "RunIKPasses on a destroyed Animator ignored"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "SolvedPosition on a destroyed Animator ignored"), 1);
}

TEST_F(RenderTest, AnimatorWithoutAnIKLayerRunsNoPass) {
    GameObject* go = w.Make("Walker");
    // The animator's layers are left as they come, so this checks the default; the tests that need
    // the pass switch it on themselves.
    w.Add<Animator>(go);
    auto* user = w.Add<IKUser>(go);
    w.Step();
    EXPECT_TRUE(user->layers.empty()) << "the base layer's IK pass is off unless the scene turns it on";
}

}  // namespace
