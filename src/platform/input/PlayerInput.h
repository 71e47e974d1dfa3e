#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/NetworkReachability.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/input/ActionResult.h"

namespace engine {

class Button;
class PhysicsMover;
class Slider;

// What a player does, one call per action, for walkthroughs, the prompt and tests. Each call
// checks that the action can happen now and refuses with the reason when it cannot.
//
// Taps, slider moves and uses are queued and applied at the Input stage of the next frame
// (whatever the time scale); if by then they no longer take, the failure is kept for
// TakeFailures and logged as a warning. Walking and driving start at once and end on arrival,
// in a later physics step; a journey that ends short is a failure too. Looking, focus and
// network changes take effect at once (focus at the next frame's platform-event point).
//
// PATH is an object's path from its scene root, as in the scene files ("Level2/DemiCar").
class PlayerInput : public System {
public:
    // The running engine's player input; none without an engine.
    static PlayerInput* Current();

    // A button by path, or else by its label (the first shown, interactable one of that label).
    ActionResult Tap(std::string_view pathOrLabel);
    ActionResult Slide(std::string_view path, float value);
    // The on-foot player walks to the object at walkSpeed, through any trigger volume on the way.
    ActionResult WalkTo(std::string_view path);
    // The player's car drives to the object; only while its controller is enabled and its engine
    // runs. The player's car is the active one the rig rides in, else the first active car that
    // no AI drives.
    ActionResult DriveTo(std::string_view path);
    // Turns the on-foot player's view to the object (the middle of its collider, if it has one).
    ActionResult LookAt(std::string_view path);
    // The use action on what the view rests on; with a path, the view is turned to that object
    // first and must then rest on it (or on something below it).
    ActionResult Use(std::string_view path = {});
    ActionResult Focus(bool hasFocus);
    // "none", "carrier" or "wifi".
    ActionResult Network(std::string_view state);
    // What the player does to an ad on the screen, at once: "close" or "click" the full-screen
    // ad, "click banner", "click mrec". While a full-screen ad covers the screen, the game
    // takes no tap, slide, use, walk, drive or look.
    ActionResult Ad(std::string_view what);

    // Nothing queued and no journey under way.
    bool Idle() const { return queue_.empty() && !journey_; }
    bool Travelling() const { return journey_.has_value(); }
    // Ends the journey under way where it stands (nothing is reported).
    void CancelTravel();
    // Failures since the last call, oldest first.
    std::vector<std::string> TakeFailures();
    // Why a tap cannot reach `button` now (not shown, disabled, not interactable, not yet in
    // view); empty when it can.
    static std::string WhyNotPressable(const Button& button);

    void Run(Stage stage) override;

private:
    enum class Kind { Tap, Slide, Use };
    struct Queued {
        Kind kind;
        std::string what;  // the action as the player gave it, for messages
        Ref<Button> button;
        Ref<Slider> slider;
        float value = 0;
        Ref<GameObject> target;  // use: the object the view must rest on
    };
    struct Journey {
        Ref<PhysicsMover> mover;
        std::string what;
    };

    void Apply(const Queued& action);
    void Fail(std::string message);
    void WatchJourney();
    // The journey ends short: a failure, its words followed by `why`.
    void EndJourney(const std::string& why);
    ActionResult Travel(PhysicsMover& mover, std::string_view path, const char* verb);

    std::vector<Queued> queue_;
    std::optional<Journey> journey_;
    std::optional<bool> focusQueued_;
    std::vector<std::string> failures_;
};

}  // namespace engine
