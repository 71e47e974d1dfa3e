/*
 * Makes the level asset creatable from a menu entry and exposes its fields under string names; it
 * has no run-time logic.
 */
#include "Scripts/LevelData.h"

ENGINE_REGISTER(LevelData) {
    t.Menu("Game/Level Data", "LevelData");
    t.Field("levelIndex", &LevelData::levelIndex);
    t.Field("levelName", &LevelData::levelName);
    t.Field("startInCar", &LevelData::startInCar);
    t.Field("levelDescription", &LevelData::levelDescription).Multiline(3, 6);
    t.Field("levelObjectName", &LevelData::levelObjectName);
    t.Field("ambience", &LevelData::ambience);
}
