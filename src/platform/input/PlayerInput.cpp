/*
 * Carries out player actions on objects named by path or label, each checked at once and either
 * accepted or refused with a reason. Taps, slides and uses are queued; journeys, looks and changes
 * of focus, network or ad are acted on or passed on within the call. Run then empties the queue,
 * checking every action again because the scene may have changed since, and looks at the one
 * journey under way. What goes wrong after acceptance is logged and kept until TakeFailures
 * collects it.
 */
#include "platform/input/PlayerInput.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/packages/AICarController.h"
#include "platform/packages/CarController.h"
#include "platform/packages/FirstPersonController.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/physics/Collider.h"
#include "platform/services/sim/AdScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

namespace engine {

namespace {

// Nothing reads this variable: its initialiser is run for the side effect of registering the
// system before the engine asks for it.
[[maybe_unused]] const bool registered = [] {
    SystemRegistry::Add(Stage::Input, 10, []() -> std::unique_ptr<System> { return std::make_unique<PlayerInput>(); });
    return true;
}();

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// A destroyed object that can still be found counts as missing, so callers need only test for
// null.
GameObject* FindObject(std::string_view path) {
    GameObject* go = Engine::Current().Find(path);
    return go && !go->IsDestroyed() ? go : nullptr;
}

// The object at `path`, if it is there and shown; otherwise why not.
GameObject* ShownObject(std::string_view path, std::string& why) {
    GameObject* go = FindObject(path);
    if (!go) {
        why = "there is no object " + Quote(path);
        return nullptr;
    }
    if (!go->activeInHierarchy()) {
        why = Quote(path) + " is not active";
        return nullptr;
    }
    return go;
}

// A rig that is disabled counts as no rig, and the callers report null as the player not being on
// foot.
FirstPersonController* OnFootPlayer() {
    auto rig = Engine::Current().FindFirstActive<FirstPersonController>();
    return rig && rig->isActiveAndEnabled() ? rig : nullptr;
}

// Where to aim at an object: the middle of its first collider, else its position.
Vector3 AimPoint(const GameObject& go) {
    // Colliders that are inactive or disabled are passed over, so the aim falls on one that is in
    // use where the object has one.
    for (Collider* c : go.GetComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled()) return c->bounds().center;
    return go.transform()->position();
}

// Why a press cannot reach the button now; empty when it can.
std::string WhyButtonRefuses(const Button& b) {
    // The checks run from the plainest cause to the least obvious, and only the first that applies
    // is reported.
    if (!b.gameObject()->activeInHierarchy()) return "the button is not shown";
    if (!b.enabled()) return "the button is disabled";
    if (!b.interactable) return "the button is not interactable";
    // A pop-up that slides in is not there to be tapped before it has arrived.
    for (Transform* t = b.transform(); t; t = t->parent()) {
        // Parents count too, since a panel carries its buttons with it: a button below a pop-up
        // waits for the pop-up's own tween.
        for (TweenAnimation* tween : t->gameObject()->EachComponent<TweenAnimation>())
            if (!tween->InView())
                return "the button is not in view yet: the tween of " + Quote(t->gameObject()->Path()) +
                       (tween->isPlaying() ? " is still bringing it in" : " has not brought it in");
    }
    return {};
}

// The use action is the on-screen Use button's: where the scene has a button bound to the rig's
// use, the action needs that button on the screen (dialogues and cut-scenes hide it).
bool UseButtonShown(const FirstPersonController& rig, std::string& why) {
    const Button* hidden = nullptr;
    bool shown = false;
    Engine::Current().ForEachObject([&](GameObject& g) {
        for (Button* b : g.EachComponent<Button>()) {
            // Only a stored binding to this very rig counts. A button bound to another rig, or
            // given its listener at run time, does not hold the action back.
            const bool bound = std::any_of(b->onClick.Persistent().begin(), b->onClick.Persistent().end(),
                                           [&](const PersistentCall& c) { return c.target.get() == &rig && c.method == "Use"; });
            if (!bound) continue;
            if (WhyButtonRefuses(*b).empty()) shown = true;
            else if (!hidden) hidden = b;
        }
    });
    // One pressable button is enough, even if others are hidden. With no bound button at all there
    // is nothing to wait for, and the use is allowed.
    if (shown || !hidden) return true;
    why = "the Use button " + Quote(hidden->gameObject()->Path()) + " is not on the screen: " + WhyButtonRefuses(*hidden);
    return false;
}

// The use action would reach something: what the view rests on is usable (and is `target` or
// below it, when one is given).
bool CanUse(const FirstPersonController& rig, const GameObject* target, std::string& why) {
    if (!UseButtonShown(rig, why)) return false;
    Collider* aimed = rig.AimedCollider();
    if (!aimed) {
        if (!target) {
            why = fmt::format("nothing within reach ({:g} m)", rig.useReach);
            return false;
        }
        // With a target but nothing aimed at, the distance decides the message: a reach of 2 and a
        // target 3.5 m off give "is 3.5 m away; the reach is 2 m". A target within reach must be
        // lacking something to aim at.
        const float distance = Vec3::Distance(rig.EyePosition(), AimPoint(*target));
        why = distance > rig.useReach
                  ? fmt::format("{} is {:.1f} m away; the reach is {:g} m", Quote(target->Path()), distance, rig.useReach)
                  : Quote(target->Path()) + " has no collider to aim at";
        return false;
    }
    const GameObject* hit = aimed->gameObject();
    if (target && !hit->transform()->IsChildOf(target->transform())) {
        why = "the view rests on " + Quote(hit->Path()) + ", in front of " + Quote(target->Path());
        return false;
    }
    // The tag is read from the object that was hit, not from the target, so a handle below a
    // usable door needs the tag itself.
    if (!hit->CompareTag("Usable")) {
        why = Quote(hit->Path()) + " is tagged " + Quote(hit->tag()) + ", not 'Usable'";
        return false;
    }
    return true;
}

// Follows the action's own text, as in "tap Play: an ad covers the screen".
constexpr const char* kCovered = ": an ad covers the screen";

bool Covered() { return AdScreen::Current().Covered(); }

}  // namespace

PlayerInput* PlayerInput::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<PlayerInput>() : nullptr;
}

ActionResult PlayerInput::Tap(std::string_view pathOrLabel) {
    const std::string what = "tap " + std::string(pathOrLabel);
    if (Covered()) return ActionResult::Refused(what + kCovered);
    Button* button = nullptr;
    // A path is tried before a label. An object found at the path settles it: without a button the
    // tap is refused, and labels are not searched.
    if (GameObject* go = FindObject(pathOrLabel)) {
        button = go->GetComponent<Button>();
        if (!button) return ActionResult::Refused(what + ": " + Quote(pathOrLabel) + " has no button");
    } else {
        // By label: the first one that takes a press, else the first at all, to say why not.
        Button* any = nullptr;
        // With three buttons labelled "OK", the first disabled and the other two pressable, the
        // second is chosen. If none takes a press, the first is kept so that its reason can be
        // given below.
        Engine::Current().ForEachObject([&](GameObject& g) {
            for (Button* b : g.EachComponent<Button>()) {
                if (b->label != pathOrLabel) continue;
                if (!any) any = b;
                if (!button && WhyButtonRefuses(*b).empty()) button = b;
            }
        });
        if (!any) return ActionResult::Refused(what + ": no button has that path or label");
        if (!button) button = any;
    }
    if (const std::string why = WhyButtonRefuses(*button); !why.empty()) return ActionResult::Refused(what + ": " + why);
    // The button is held by Ref, so Apply can tell when it has gone in the meantime.
    Queued q{Kind::Tap, what, Ref<Button>(button), {}, 0, {}};
    queue_.push_back(std::move(q));
    return ActionResult::Done();
}

ActionResult PlayerInput::Slide(std::string_view path, float value) {
    const std::string what = fmt::format("slide {} {:g}", path, value);
    if (Covered()) return ActionResult::Refused(what + kCovered);
    std::string why;
    GameObject* go = ShownObject(path, why);
    if (!go) return ActionResult::Refused(what + ": " + why);
    Slider* slider = go->GetComponent<Slider>();
    if (!slider) return ActionResult::Refused(what + ": " + Quote(path) + " has no slider");
    if (!slider->enabled()) return ActionResult::Refused(what + ": the slider is disabled");
    if (!slider->interactable) return ActionResult::Refused(what + ": the slider is not interactable");
    // Written as a negated range so that a value that is not a number is refused too, since every
    // comparison with it is false.
    if (!(value >= slider->minValue && value <= slider->maxValue))
        return ActionResult::Refused(fmt::format("{}: the slider goes from {:g} to {:g}", what, slider->minValue, slider->maxValue));
    Queued q{Kind::Slide, what, {}, Ref<Slider>(slider), value, {}};
    queue_.push_back(std::move(q));
    return ActionResult::Done();
}

ActionResult PlayerInput::Travel(PhysicsMover& mover, std::string_view path, const char* verb) {
    const std::string what = std::string(verb) + " " + std::string(path);
    if (Covered()) return ActionResult::Refused(what + kCovered);
    // Only one journey is kept at a time; a second would overwrite the record that WatchJourney
    // follows.
    if (journey_) return ActionResult::Refused(what + ": still busy with " + journey_->what);
    std::string why;
    GameObject* target = ShownObject(path, why);
    if (!target) return ActionResult::Refused(what + ": " + why);
    if (Engine::Current().timeScale() == 0) return ActionResult::Refused(what + ": game time is stopped");
    mover.TravelTo(target->transform());
    // Recorded only once every check has passed, so a refusal leaves no journey behind. The text
    // is kept for later messages about it.
    journey_ = Journey{Ref<PhysicsMover>(&mover), what};
    return ActionResult::Done();
}

// The ad check is left to Travel, so a player who is not on foot is told that first.
ActionResult PlayerInput::WalkTo(std::string_view path) {
    FirstPersonController* rig = OnFootPlayer();
    if (!rig) return ActionResult::Refused("walk " + std::string(path) + ": the player is not on foot");
    return Travel(*rig, path, "walk");
}

ActionResult PlayerInput::DriveTo(std::string_view path) {
    const std::string what = "drive " + std::string(path);
    // The player's car is the one the rig rides in; failing that, the first one no AI drives.
    CarController* chosen = nullptr;
    bool chosenCarriesRig = false;
    Engine::Current().ForEachObject(
        [&](GameObject& g) {
            // The visit cannot be broken off, so once the car with the rig is found the flag makes
            // the remaining calls return at once.
            if (chosenCarriesRig || g.GetComponent<AICarController>()) return;
            CarController* c = g.GetComponent<CarController>();
            if (!c) return;
            const bool carriesRig = g.GetComponentInChildren<FirstPersonController>(true) != nullptr;
            // Of cars A, B and C with the rig in B, A is taken first, B replaces it, and C is no
            // longer looked at. With no rig in any of them, A stays chosen.
            if (!chosen || carriesRig) {
                chosen = c;
                chosenCarriesRig = carriesRig;
            }
        },
        false);
    if (!chosen) return ActionResult::Refused(what + ": the player is not in a car");
    if (!chosen->enabled()) return ActionResult::Refused(what + ": the car's controller is disabled");
    if (!chosen->engineRunning) return ActionResult::Refused(what + ": the car's engine is not running");
    return Travel(*chosen, path, "drive");
}

ActionResult PlayerInput::LookAt(std::string_view path) {
    const std::string what = "look " + std::string(path);
    if (Covered()) return ActionResult::Refused(what + kCovered);
    FirstPersonController* rig = OnFootPlayer();
    if (!rig) return ActionResult::Refused(what + ": the player is not on foot");
    std::string why;
    GameObject* target = ShownObject(path, why);
    if (!target) return ActionResult::Refused(what + ": " + why);
    // The view turns within this call; nothing is queued, so a later Use without a path starts
    // from where this left it.
    rig->LookAt(AimPoint(*target));
    return ActionResult::Done();
}

ActionResult PlayerInput::Use(std::string_view path) {
    const std::string what = path.empty() ? "use" : "use " + std::string(path);
    if (Covered()) return ActionResult::Refused(what + kCovered);
    FirstPersonController* rig = OnFootPlayer();
    if (!rig) return ActionResult::Refused(what + ": the player is not on foot");
    GameObject* target = nullptr;
    if (!path.empty()) {
        std::string why;
        target = ShownObject(path, why);
        if (!target) return ActionResult::Refused(what + ": " + why);
        // CanUse judges by what the view rests on, so the turn has to come first. The rig stays
        // turned even when the use is then refused.
        rig->LookAt(AimPoint(*target));
    }
    std::string why;
    if (!CanUse(*rig, target, why)) return ActionResult::Refused(what + ": " + why);
    // Without a path the target is null, and Apply accepts whatever usable object the view rests
    // on by then.
    Queued q{Kind::Use, what, {}, {}, 0, Ref<GameObject>(target)};
    queue_.push_back(std::move(q));
    return ActionResult::Done();
}

ActionResult PlayerInput::Focus(bool hasFocus) {
    // The ad took the focus, and gives it back when it is closed.
    if (hasFocus && Covered()) return ActionResult::Refused(std::string("focus back") + kCovered + "; close it first");
    // A change already queued counts as the present state. While the application has focus, a
    // first "focus lost" is accepted and a second in the same frame refused, because the queued
    // value is already false.
    const bool now = focusQueued_.value_or(Engine::Current().HasFocus());
    if (now == hasFocus)
        return ActionResult::Refused(hasFocus ? "focus back: the application has focus" : "focus lost: the application has no focus");
    Engine::Current().QueueFocus(hasFocus);
    focusQueued_ = hasFocus;
    return ActionResult::Done();
}

// An ad on the screen does not hold this back, and it takes effect at once. An unknown word is
// refused before anything is set.
ActionResult PlayerInput::Network(std::string_view state) {
    NetworkReachability r;
    if (state == "none") r = NetworkReachability::NotReachable;
    else if (state == "carrier") r = NetworkReachability::ReachableViaCarrierDataNetwork;
    else if (state == "wifi") r = NetworkReachability::ReachableViaLocalAreaNetwork;
    else return ActionResult::Refused("network " + std::string(state) + ": say none, carrier or wifi");
    Application::SetReachability(r);
    return ActionResult::Done();
}

ActionResult PlayerInput::Ad(std::string_view what) {
    const std::string action = "ad " + std::string(what);
    AdScreen& screen = AdScreen::Current();
    // These two act on the full-screen ad itself, so they skip the refusal that a covering ad
    // brings to the banner and rectangle clicks below.
    if (what == "close" || what == "click") {
        const bool acted = what == "close" ? screen.Close() : screen.Click();
        return acted ? ActionResult::Done() : ActionResult::Refused(action + ": no full-screen ad is on the screen");
    }
    if (what != "click banner" && what != "click mrec") return ActionResult::Refused("ad: say close, click, click banner or click mrec");
    if (screen.Covered()) return ActionResult::Refused(action + kCovered);
    const bool banner = what == "click banner";
    if (screen.ClickView(banner ? AdScreen::View::Banner : AdScreen::View::MediumRectangle)) return ActionResult::Done();
    return ActionResult::Refused(action + (banner ? ": no banner is on the screen" : ": no medium rectangle is on the screen"));
}

// The mover may have been destroyed, so it is told only if it still exists. The journey is
// forgotten either way and no failure is recorded.
void PlayerInput::CancelTravel() {
    if (journey_ && journey_->mover.exists()) journey_->mover->CancelTravel();
    journey_.reset();
}

// Hands over the list and leaves an empty one, so each failure is collected once.
std::vector<std::string> PlayerInput::TakeFailures() { return std::exchange(failures_, {}); }

std::string PlayerInput::WhyNotPressable(const Button& button) { return WhyButtonRefuses(button); }

void PlayerInput::Fail(std::string message) {
    Log::Warning(message);
    failures_.push_back(std::move(message));
}

void PlayerInput::Apply(const Queued& action) {
    // An ad may have come up since the action was queued.
    if (Covered()) return Fail(action.what + kCovered);
    switch (action.kind) {
    case Kind::Tap: {
        if (!action.button.exists()) return Fail(action.what + ": the button is gone");
        // An earlier action in the same queue may have changed the button: if the first of two
        // taps closes a pop-up, the second tap on it fails here.
        if (const std::string why = WhyButtonRefuses(*action.button); !why.empty()) return Fail(action.what + ": " + why);
        Engine::Safely("tap", action.button.get(), [&] { action.button->Press(); });
        return;
    }
    case Kind::Slide: {
        if (!action.slider.exists()) return Fail(action.what + ": the slider is gone");
        // Stays false unless Move reports success, so a move that does not finish is recorded as a
        // failure too.
        bool moved = false;
        Engine::Safely("slide", action.slider.get(), [&] { moved = action.slider->Move(action.value); });
        if (!moved) Fail(action.what + ": the slider no longer takes moves");
        return;
    }
    case Kind::Use: {
        FirstPersonController* rig = OnFootPlayer();
        if (!rig) return Fail(action.what + ": the player is not on foot");
        // An unset target means no path was given, which is allowed; only one that was set and has
        // since gone is a failure.
        if (action.target.isSet() && !action.target.exists()) return Fail(action.what + ": the object is gone");
        std::string why;
        // The rig is not turned again here, so a use fails if the view has moved off the target
        // since it was queued.
        if (!CanUse(*rig, action.target.get(), why)) return Fail(action.what + ": " + why);
        Engine::Safely("use", rig, [&] { rig->Use(); });
        return;
    }
    }
}

// Runs every frame of a journey: the journey is read where it is kept.
void PlayerInput::WatchJourney() {
    if (!journey_) return;
    const Journey& j = *journey_;
    if (!j.mover.exists()) return EndJourney(": the one travelling is gone");
    switch (j.mover->travel()) {
    case PhysicsMover::Travel::Underway:
        return;
    case PhysicsMover::Travel::Stopped:
        // The note is read into the message before EndJourney clears the journey that `j` refers
        // to.
        return EndJourney(": stopped short, " + j.mover->travelNote());
    case PhysicsMover::Travel::Arrived:
    // A mover found idle ends the journey as quietly as an arrival, leaving room for the next one.
    case PhysicsMover::Travel::Idle:
        journey_.reset();
        return;
    }
}

// Needs a journey under way. Its text is moved out before the reset destroys it, giving for
// example "walk Gate: the one travelling is gone".
void PlayerInput::EndJourney(const std::string& why) {
    std::string message = std::move(journey_->what) + why;
    journey_.reset();
    Fail(std::move(message));
}

void PlayerInput::Run(Stage) {
    // The platform-event point of this frame has delivered any focus change.
    focusQueued_.reset();
    // The queue is taken out before anything is applied: a press may queue further actions, which
    // then wait for the next run instead of growing the list being looped over.
    auto queue = std::exchange(queue_, {});
    for (const Queued& action : queue) Apply(action);
    // Comes after the actions, so a journey that one of them cut short is noticed in the same run.
    WatchJourney();
}

}  // namespace engine
