#include "game/track/custom_level.h"

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

void CustomLevel::Awake() {
  levelEnd = gameObject().GetComponentInChildren<LevelEnd>();
  if (!levelEnd)
    platform::Log::Warning("CustomLevel '" + gameObject().name() + "' holds no LevelEnd");
}

THRONG_REFLECT(CustomLevel, "CustomLevel",
               VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel) {
  type.Field("levelEnd", &CustomLevel::levelEnd).NotSerialised();
}
