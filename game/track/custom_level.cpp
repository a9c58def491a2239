/*
 * Prepares a level in two steps and checks its content before play. Awake finds the finish and
 * paints the materials; Start then places the props, which needs the level fully built. The
 * reflection block below registers the fields and adds two checks, one on the built level's finish
 * and one on the theme as it loads.
 */
#include "game/track/custom_level.h"

#include "game/support/content_checks.h"
#include "game/track/level_end.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

void CustomLevel::Awake() {
  levelEnd = gameObject().GetComponentInChildren<LevelEnd>();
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
  // The crowd starts at the level's origin and walks toward +z until it reaches the level end.
  type.info().builtCheck = [](platform::Object& pBuilt) -> std::string {
    auto& level = static_cast<CustomLevel&>(pBuilt);
    // Searched for afresh, because levelEnd is not serialised and only Awake fills it.
    LevelEnd* end = level.gameObject().GetComponentInChildren<LevelEnd>(true);
    if (!end) return "the level has no LevelEnd below its root, so it would never end";
    // Measured in the level's own space, so a plain root at z 100 with its end at z 140 gives 40.
    const float z = level.transform().InverseTransformPoint(end->transform().position()).z;
    if (z > 0) return {};
    return "the level end at z " + std::to_string(z) +
           " is at or behind the crowd's start (z 0): a level must end ahead of its start";
  };
  RefuseOnLoad<CustomLevel, LevelTheme*>(type, &CustomLevel::theme,
                                         [](LevelTheme* const& pTheme) -> std::string {
                                           // An empty string accepts the value, so a level without
                                           // a theme loads.
                                           return pTheme ? pTheme->Fault() : std::string();
                                         });
}
