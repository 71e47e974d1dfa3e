#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// The one connectivity manager of the run: checks the network at once and then every
// checkInterval seconds of real time; while it is gone, shows its panel and stops game time.
class InternetManager : public engine::Behaviour {
    ENGINE_OBJECT(InternetManager, engine::Behaviour)
public:
    static engine::Ref<InternetManager> instance;

    engine::Ref<engine::GameObject> noInternetPanel;
    float checkInterval = 2.0f;

    void Awake() override;
    void Start() override;

    void RetryConnection();
    void OpenInternetSettings();

private:
    engine::Routine CheckConnectionRoutine();
    void CheckConnection();
    void HandleConnection(bool status);

    std::optional<bool> isConnected;
};
