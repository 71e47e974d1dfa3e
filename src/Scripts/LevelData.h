#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

// One level's data asset. The game reads only startInCar; the rest describes the level.
class LevelData : public engine::Object {
    ENGINE_OBJECT(LevelData, engine::Object)
public:
    int levelIndex = 0;
    std::string levelName;
    bool startInCar = false;
    std::string levelDescription;
    std::string levelObjectName;
    engine::Ref<engine::AudioClip> ambience;
};
