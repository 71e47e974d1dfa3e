/*
 * Builds a ready world in the constructor and keeps pointers to its objects, so that input tests
 * can act on them at once. Actions are observed through one shared list: components on the
 * buttons, the shelf, the zone and a separate object write there whatever reaches them. The list
 * is emptied at the start of each new world.
 */
#pragma once

// A small world to play in: a canvas with buttons and a slider, the on-foot rig with its
// camera, a car, a shelf to use, a wall, and a few places to go.

#include <string>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/input/PlayerInput.h"
#include "platform/packages/CarController.h"
#include "platform/packages/FirstPersonController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "support/TestWorld.h"

namespace input_test {

// Being inline, this is one list for the whole program even when several test files include the
// header.
inline std::vector<std::string> notes;

// Notes what reaches it: use messages, clicks bound to Clicked, trigger enters and focus.
class Notes : public engine::Behaviour {
    ENGINE_OBJECT(Notes, engine::Behaviour)
public:
    void PickUpItem() { notes.push_back(gameObject()->GetName() + " used"); }
    void Clicked() { notes.push_back(gameObject()->GetName() + " clicked"); }
    void OnTriggerEnter(engine::Collider& other) override { notes.push_back(gameObject()->GetName() + " entered by " + other.GetName()); }
    void OnApplicationFocus(bool focus) override { notes.push_back(focus ? "focus back" : "focus lost"); }
};

class InputWorld {
public:
    InputWorld() {
        notes.clear();
        canvas = w.Make("Canvas");
        play = MakeButton("Play", "Play");
        hidden = MakeButton("Hidden", "Hidden");
        // Two buttons that can't be used, for different reasons: this one is inactive, while
        // Locked stays visible but is not interactable.
        hidden->gameObject()->SetActive(false);
        locked = MakeButton("Locked", "Locked");
        locked->interactable = false;
        auto* volumeObject = w.Make("Volume", canvas);
        volume = w.Add<engine::Slider>(volumeObject);

        auto* rigObject = w.Make("Player");
        rigObject->SetTag("Player");
        auto* cam = w.Make("Camera", rigObject);
        // The shelf, the wall and the far box are placed at the same height of 1.6.
        cam->transform()->SetLocalPosition({0, 1.6f, 0});
        rig = w.Add<engine::FirstPersonController>(rigObject);
        rig->playerCamera = engine::Ref<engine::Transform>(cam->transform());

        auto* carObject = w.Make("Car");
        carObject->transform()->SetPosition({-20, 0, 0});
        w.Add<engine::BoxCollider>(carObject)->size = {2, 1.5f, 4};
        car = w.Add<engine::CarController>(carObject);

        shelf = Box("Shelf", {0, 1.6f, 2}, "Usable");
        w.Add<Notes>(shelf);
        wall = Box("Wall", {2, 1.6f, 0}, "Untagged");
        far = Box("Far", {0, 1.6f, -10}, "Usable");
        goal = w.Make("Goal");
        goal->transform()->SetPosition({0, 0, 30});
        zone = Box("Zone", {0, 1, 15}, "Untagged");
        // As a trigger it reports who enters. It stands at z 15, half way to the goal at z 30.
        zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
        zone->GetComponent<engine::BoxCollider>()->size = {6, 2, 2};
        w.Add<Notes>(zone);
        w.Add<Notes>(w.Make("Listener"));
    }

    // Looked up on each call and dereferenced at once, so a current PlayerInput has to exist.
    engine::PlayerInput& input() { return *engine::PlayerInput::Current(); }

    testing_support::TestWorld w;
    // Plain pointers to objects made in w, to be used only while those objects live; this class
    // doesn't delete them.
    engine::GameObject *canvas, *shelf, *wall, *far, *goal, *zone;
    engine::Button *play, *hidden, *locked;
    engine::Slider* volume;
    engine::FirstPersonController* rig;
    engine::CarController* car;

private:
    // Needs canvas to be set, so the constructor makes the canvas first. The click is bound by the
    // method's name, and the note it leaves carries the button's object name, not its label.
    engine::Button* MakeButton(const std::string& name, const std::string& label) {
        auto* go = w.Make(name, canvas);
        auto* b = w.Add<engine::Button>(go);
        b->label = label;
        auto* n = w.Add<Notes>(go);
        testing_support::TestWorld::Bind(b->onClick, n, "Clicked");
        return b;
    }
    engine::GameObject* Box(const std::string& name, engine::Vector3 at, const std::string& tag) {
        auto* go = w.Make(name);
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        w.Add<engine::BoxCollider>(go);
        return go;
    }
};

}  // namespace input_test
