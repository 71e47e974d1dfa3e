/*
 * Turns the current state of the screen into one weighted random choice of action. Next gathers
 * candidates: a fixed set while an ad covers the screen, otherwise what OnScreen finds by walking
 * the object trees of both scenes, plus a wait. Object pointers live only for that one call; what
 * leaves is a path in the action. The visit counts feed back from each choice into the weights of
 * later ones, and the random source is shared by reference, so the number and order of draws here
 * decide what follows under a given seed.
 */
#include "soak/SoakPlayer.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/input/PlayerInput.h"
#include "platform/packages/FirstPersonController.h"
#include "platform/physics/Collider.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

using namespace engine;

namespace {

// Buttons that pause the story or leave it: a player presses them now and then, not often.
const std::set<std::string, std::less<>> kAsides = {
    "Pause", "Home", "Restart", "Exit", "Back", "Settings", "Privacy Policy", "More Games", "Rate Us", "Wi-Fi Settings",
};

// Where a widget is drawn: canvases of a higher order over those of a lower one, and within
// one order, what comes later in the hierarchy over what comes before.
struct Depth {
    int order;
    int index;
    // The defaulted comparison goes through the members as declared, so order must stay ahead of
    // index: {1, 0} lies above {0, 50}.
    auto operator<=>(const Depth&) const = default;
};

struct Widget {
    GameObject* go;
    Depth depth;
};

// What is on the screen, in drawing order.
struct Screen {
    std::vector<Widget> panels;  // images with widgets on them: they take the touches below them
    std::vector<Widget> buttons, sliders;
    std::vector<GameObject*> usables, triggers;  // in the world of the active scene
};

// Walks depth first, parent before children. The index is shared by reference, so it keeps rising
// through the whole walk, while order and inCanvas are copies, so a canvas affects only its own
// subtree.
void Look(GameObject& go, int order, bool inCanvas, bool world, int& index, Screen& screen) {
    // Returning here drops the whole subtree, not just this object.
    if (!go.activeInHierarchy() || go.IsDestroyed()) return;
    if (auto canvas = go.GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
        order = canvas->sortingOrder;
        inCanvas = true;
    }
    const Depth depth{order, index++};
    if (inCanvas) {
        auto button = go.GetComponent<Button>();
        if (button && PlayerInput::WhyNotPressable(*button).empty()) screen.buttons.push_back({&go, depth});
        if (auto slider = go.GetComponent<Slider>(); slider && slider->isActiveAndEnabled() && slider->interactable)
            screen.sliders.push_back({&go, depth});
        // A button with an image and a label under it must not count as a panel, nor does an image
        // without children.
        if (!button && go.GetComponent<Image>() && !go.transform()->Children().empty()) screen.panels.push_back({&go, depth});
    } else if (world) {
        for (Collider* c : go.GetComponents<Collider>()) {
            if (!c->isActiveAndEnabled()) continue;
            if (c->isTrigger) screen.triggers.push_back(&go);
            else if (go.CompareTag("Usable")) screen.usables.push_back(&go);
            // The first enabled collider alone decides, so an object with several is listed at
            // most once.
            break;
        }
    }
    for (const auto& child : go.transform()->Children()) Look(*child, order, inCanvas, world, index, screen);
}

// Under a panel drawn over it (one it does not sit on).
bool Covered(const Widget& w, const Screen& screen) {
    // A panel's own descendants are drawn after it and have a greater depth, unless a canvas among
    // them lowers the order; the IsChildOf test spares them even then.
    return std::any_of(screen.panels.begin(), screen.panels.end(), [&](const Widget& panel) {
        return panel.depth > w.depth && !w.go->transform()->IsChildOf(panel.go->transform());
    });
}

bool OnFoot(Engine& engine) {
    auto rig = engine.FindFirstActive<FirstPersonController>();
    return rig && rig->isActiveAndEnabled();
}

bool ShowsView(std::string_view kind) {
    for (const std::string& ad : AdScreen::Current().Describe())
        if (ad.find(kind) != std::string::npos && ad.find("over the whole screen") == std::string::npos) return true;
    return false;
}

}  // namespace

SoakPlayer::SoakPlayer(std::mt19937_64& random) : random_(random) {}

// Gives 1 for a path never chosen, then 1/2, 1/3 and so on. It never reaches 0, so a visited place
// can still be picked.
double SoakPlayer::Novelty(const std::string& path) const {
    auto it = visits_.find(path);
    return 1.0 / (1 + (it == visits_.end() ? 0 : it->second));
}

void SoakPlayer::OnScreen(Engine& engine, std::vector<Candidate>& out) {
    using Kind = SoakAction::Kind;
    Screen screen;
    int index = 0;
    // The index runs on from one scene to the next, so at equal order persistent widgets lie over
    // those of the active scene. Passing world as false keeps persistent colliders from becoming
    // destinations.
    for (const auto& root : engine.ActiveScene().Roots()) Look(*root, 0, false, true, index, screen);
    for (const auto& root : engine.PersistentScene().Roots()) Look(*root, 0, false, false, index, screen);

    for (const Widget& b : screen.buttons) {
        if (Covered(b, screen)) continue;
        const std::string path = b.go->Path();
        const bool aside = kAsides.contains(b.go->GetComponent<Button>()->label);
        // A story button chosen three times before weighs 4 / 4 = 1, still above a fresh aside's
        // 0.3.
        out.emplace_back(Kind::Tap, path, 0, (aside ? 0.3 : 4) * Novelty(path));
    }
    for (const Widget& s : screen.sliders) {
        if (Covered(s, screen)) continue;
        auto slider = s.go->GetComponent<Slider>();
        // The value is drawn for each uncovered slider, chosen or not, so each one advances the
        // random sequence.
        out.emplace_back(Kind::Slide, s.go->Path(), Uniform(slider->minValue, slider->maxValue), 0.3);
    }
    // Touch controls take nothing under a panel.
    if (!screen.panels.empty()) return;
    // Reached only when no panel is shown at all, wherever it lies; banner and rectangle clicks
    // are held back along with movement.
    const bool onFoot = OnFoot(engine);
    for (GameObject* t : screen.triggers) {
        const std::string path = t->Path();
        out.emplace_back(onFoot ? Kind::Walk : Kind::Drive, path, 0, (onFoot ? 2 : 3) * Novelty(path));
    }
    if (onFoot)
        for (GameObject* u : screen.usables) out.emplace_back(Kind::WalkAndUse, u->Path(), 0, 3 * Novelty(u->Path()));
    if (ShowsView("banner")) out.emplace_back(Kind::AdClickBanner, "", 0, 0.1);
    if (ShowsView("medium rectangle")) out.emplace_back(Kind::AdClickMRec, "", 0, 0.1);
}

SoakAction SoakPlayer::Next(Engine& engine, bool away) {
    using Kind = SoakAction::Kind;
    if (away) return SoakAction{Kind::Wait, "", Uniform(0.5, 2)};
    std::vector<Candidate> candidates;
    if (AdScreen::Current().Covered()) {
        // The weights add up to 8: half the choices wait, 3/8 close the ad and 1/8 click it.
        candidates.emplace_back(Kind::Wait, "", Uniform(0.3, 6), 4);
        candidates.emplace_back(Kind::AdClose, "", 0, 3);
        candidates.emplace_back(Kind::AdClick, "", 0, 1);
    } else {
        OnScreen(engine, candidates);
        // Waits average about 3 seconds, cut at 30. This candidate is added unconditionally, so
        // the list is never empty and the weights never sum to zero.
        const double wait = std::min(30.0, std::exponential_distribution<double>(1 / 3.0)(random_));
        candidates.emplace_back(Kind::Wait, "", wait, 2);
    }
    std::vector<double> weights;
    for (const Candidate& c : candidates) weights.push_back(c.weight);
    // Weights were pushed in candidate order, so the drawn index fits both lists.
    SoakAction chosen = candidates[static_cast<size_t>(std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_))].action;
    // Counts the choice, not its success. Waits and ad actions have an empty path and leave no
    // count.
    if (!chosen.path.empty()) ++visits_[chosen.path];
    return chosen;
}
