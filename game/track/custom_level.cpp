/*
 * Dresses a level in two steps, painting the theme at creation and placing its props at the first
 * start, and has the theme report its own faults when the level is loaded.
 */
#include "game/track/custom_level.h"

#include "game/support/content_checks.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

void CustomLevel::Awake() {
  levelEnd = gameObject().GetComponentInChildren<LevelEnd>();
  // A missing finish only logs a warning; the handle stays empty and painting goes on.
  if (!levelEnd)
    platform::Log::Warning("CustomLevel '" + gameObject().name() + "' holds no LevelEnd");
  if (theme) theme->Paint(gameObject());
}

void CustomLevel::Start() {
  if (theme) theme->PlaceProps(gameObject());
}

THRONG_REFLECT(CustomLevel, "CustomLevel",
               VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel) {
  type.Field("levelEnd", &CustomLevel::levelEnd).NotSerialised();
  type.Field("theme", &CustomLevel::theme);
  RefuseOnLoad<CustomLevel, LevelTheme*>(type, &CustomLevel::theme,
                                         [](LevelTheme* const& pTheme) -> std::string {
                                           // Empty text means accepted, so a level without a theme
                                           // still loads.
                                           return pTheme ? pTheme->Fault() : std::string();
                                         });
}
