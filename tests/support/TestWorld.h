#pragma once

// A small world built in code for tests: objects, components, bindings, frames. Its engine
// brings its own device, audio, preference store and services, and starts the game's class
// fields afresh, so nothing of an earlier world is left to reset.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/EventList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace testing_support {

class TestWorld {
public:
    explicit TestWorld(engine::EngineOptions options = {}) : engine(options) {
        engine::Log::Clear();
        engine::Trace::Clear();
        engine.SetSceneFactory([this](const std::string& name, std::vector<engine::Ref<engine::GameObject>>& roots) {
            auto it = scenes_.find(name);
            if (it == scenes_.end()) return false;
            roots = it->second();
            return true;
        });
    }

    // A live object in the active scene (under `parent` when given).
    engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr, bool active = true) {
        auto go = engine::GameObject::Create(name);
        go->SetActive(active);
        if (parent) {
            go->transform()->SetParent(parent->transform(), false);
            return go.get();
        }
        return engine.AddToScene(go);
    }

    template <class T>
    T* Add(engine::GameObject* go) { return go->AddComponent<T>(); }

    // A stored binding, as a scene file would make it.
    static void Bind(engine::EventBase& event, engine::Object* target, const std::string& method, engine::Value arg = {}) {
        event.AddPersistent({engine::Ref<engine::Object>(target), method, std::move(arg)});
    }

    // Scenes built on demand, in build order.
    using SceneFn = std::function<std::vector<engine::Ref<engine::GameObject>>()>;
    void AddScene(const std::string& name, SceneFn fn) {
        scenes_[name] = std::move(fn);
        order_.push_back(name);
        engine.SetBuildList(order_);
    }

    void Step(int frames = 1) { engine.StepFrames(frames); }
    void StepSeconds(double seconds) { engine.StepSeconds(seconds); }
    // Steps until `pred` holds, at most `maxFrames`; whether it held.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            engine.Step();
        }
        return pred();
    }

    engine::Engine engine;

private:
    std::map<std::string, SceneFn> scenes_;
    std::vector<std::string> order_;
};

}  // namespace testing_support
