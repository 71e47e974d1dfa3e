#pragma once


#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"

// Owns the level roots of the gameplay scene and keeps exactly one of them active.
class LevelController : public engine::Behaviour {
    ENGINE_OBJECT(LevelController, engine::Behaviour)
public:
    engine::List<engine::Ref<engine::GameObject>> levelObjects;

    void SetupLevel(int index);
};
