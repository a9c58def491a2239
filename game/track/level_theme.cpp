/*
 * Checks an authored theme and applies it to a level whose parts are looked up by child name.
 * Fault returns text for the first bad field it meets; Paint and PlaceProps do not call it, so a
 * caller checks first, above all because the prop spacing is a divisor. Paint also changes the
 * camera background and the engine's fog, which lie outside the level.
 */
#include "game/track/level_theme.h"

#include <cmath>

#include "game/presentation/custom_camera.h"
#include "platform/engine/engine.h"
#include "platform/presentation/render_settings.h"
#include "platform/presentation/renderer.h"

namespace {

platform::SceneObject* ChildNamed(platform::SceneObject& pParent, const char* pName) {
  platform::Transform* child = pParent.transform().Find(pName);
  return child ? &child->gameObject() : nullptr;
}

// A missing child, material or mesh renderer leaves that part as it was, so a level may lack any
// of them.
void PaintPart(platform::SceneObject& pLevel, const char* pName, platform::Material* pMaterial) {
  platform::SceneObject* part = ChildNamed(pLevel, pName);
  if (!part || !pMaterial) return;
  if (auto* renderer = part->GetComponent<platform::MeshRenderer>())
    renderer->SetSharedMaterials({pMaterial});
}

}  // namespace

std::string LevelTheme::Fault() const {
  const std::string self = "level theme '" + (assetPath().empty() ? name() : assetPath()) + "': ";
  if (!road)
    return self + "field 'road' names no material (expected {\"asset\": \"materials/...\"})";
  if (!ground)
    return self + "field 'ground' names no material (expected {\"asset\": \"materials/...\"})";
  if (!kerb)
    return self + "field 'kerb' names no material (expected {\"asset\": \"materials/...\"})";
  for (size_t i = 0; i < sideProps.size(); ++i)
    if (!sideProps[i])
      return self + "field 'sideProps' entry " + std::to_string(i) +
             " names no template (expected {\"template\": \"templates/...\"})";
  // The negated comparison also refuses NaN, which fails every ordered comparison. Infinity passes
  // here and gives zero rows of props, while an infinite distance would end up in positions and is
  // refused below.
  if (!(propSpacing >= 2))
    return self + "field 'propSpacing' must be 2 or more (got " + std::to_string(propSpacing) + ")";
  if (!(propDistance >= 8) || !std::isfinite(propDistance))
    return self + "field 'propDistance' must be 8 or more, off the road (got " +
           std::to_string(propDistance) + ")";
  return {};
}

void LevelTheme::Paint(platform::SceneObject& pLevel) const {
  PaintPart(pLevel, "Ground", ground);
  PaintPart(pLevel, "Road", road);
  PaintPart(pLevel, "KerbLeft", kerb);
  PaintPart(pLevel, "KerbRight", kerb);
  if (CustomCamera* rig = CustomCamera::instance()) rig->ChangeBackgroundColor(sky);
  platform::engine().renderSettings().fogColor = fog;
}

void LevelTheme::PlaceProps(platform::SceneObject& pLevel) const {
  platform::SceneObject* road = ChildNamed(pLevel, "Road");
  // Tested before the holder is created, so a theme without props adds no empty "Scenery" object.
  if (sideProps.empty() || !road) return;
  platform::SceneObject* scenery = platform::engine().CreateObject("Scenery", pLevel.scene());
  scenery->transform().SetParent(&pLevel.transform(), false);
  // The z scale is taken as the length, which assumes a road mesh one unit long and centred. A
  // length of 100 centred at z 50 with spacing 14 gives start 0 and 7 rows, from z 7 to z 91.
  const float length = road->transform().localScale().z;
  const float start = road->transform().localPosition().z - length * 0.5f;
  const int count = static_cast<int>(std::floor(length / propSpacing));
  // Runs on across sides and rows: with three templates, row 0 takes entries 0 and 1, row 1 takes
  // 2 and 0.
  size_t next = 0;
  for (int i = 0; i < count; ++i) {
    const float z = start + propSpacing * (static_cast<float>(i) + 0.5f);
    for (float side : {-1.0f, 1.0f}) {
      const platform::TemplateRef<platform::SceneObject>& prop =
          sideProps[next++ % sideProps.size()];
      platform::SceneObject* copy = platform::Instantiate(prop, &scenery->transform());
      if (!copy) continue;
      // A fixed pattern, not a random one: every run of a level looks the same.
      const float out = propDistance + (((i + (side > 0 ? 1 : 0)) % 3) * 1.5f);
      copy->transform().SetLocalPosition({side * out, 0, z + (side > 0 ? propSpacing * 0.4f : 0)});
      // The yaw stays within -30 to 30 degrees: rows 0, 1 and 2 get -30, 7 and -17.
      copy->transform().SetLocalEulerAngles({0, static_cast<float>((i * 37) % 61 - 30), 0});
    }
  }
}

THRONG_REFLECT(LevelTheme, "LevelTheme", platform::Asset) {
  type.Field("road", &LevelTheme::road)
      .Field("ground", &LevelTheme::ground)
      .Field("kerb", &LevelTheme::kerb)
      .Field("sky", &LevelTheme::sky)
      .Field("fog", &LevelTheme::fog)
      .Field("sideProps", &LevelTheme::sideProps)
      .Field("propSpacing", &LevelTheme::propSpacing)
      .Field("propDistance", &LevelTheme::propDistance);
}
