#pragma once

#include "platform/core/Behaviour.h"

// Lets a scene event or control complete the level being played.
class LevelObjective : public engine::Behaviour {
    ENGINE_OBJECT(LevelObjective, engine::Behaviour)
public:
    void CompleteObjective();
};
