#include "Scripts/LevelController.h"

#include <string>

#include "platform/core/Log.h"

using namespace engine;

ENGINE_REGISTER(LevelController) {
    t.Field("levelObjects", &LevelController::levelObjects).Required();
    t.Method("SetupLevel", &LevelController::SetupLevel);
}

void LevelController::SetupLevel(int index) {
    // The root about to be activated goes off too, so its deactivation runs before it comes back.
    for (const Ref<GameObject>& level : levelObjects) level->SetActive(false);
    levelObjects[static_cast<size_t>(index)]->SetActive(true);
    Log::Info("Level Activated: " + std::to_string(index));
}
