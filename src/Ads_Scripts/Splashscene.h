#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The start-up progress screen: counts 0..100 % over countDuration seconds of game time, says
// "Done!", then goes on to the intro or the main menu as the remote switch says at that moment.
class Splashscene : public engine::Behaviour {
    ENGINE_OBJECT(Splashscene, engine::Behaviour)
public:
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Image> fillBar;
    float countDuration = 5.0f;

    void Start() override;

private:
    engine::Routine Count();
};
