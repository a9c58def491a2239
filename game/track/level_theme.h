// LevelTheme: an authored data asset that dresses a level: the materials of its road, ground and
// kerbs, the sky (the camera's background) and fog colours, and the props standing beside the
// track (trees, cacti, pines ...), repeated along both sides. A level names its theme on its root
// (CustomLevel::theme); themes change every few levels so the game's scenery changes as it goes.
//
// Shared and never changed at run time; the level that applies it owns the props it places.
#pragma once

#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/scene/asset.h"
#include "platform/content/template.h"
#include "platform/presentation/material.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

class LevelTheme : public platform::Asset {
 public:
  platform::Material* road = nullptr;
  platform::Material* ground = nullptr;
  platform::Material* kerb = nullptr;
  platform::Color sky = platform::Color::FromBytes(143, 205, 240);
  platform::Color fog = platform::Color::FromBytes(143, 205, 240);
  // Placed in turn along both sides of the road, one every `propSpacing` units, `propDistance`
  // units from the track's centre line (a little further for every other one).
  std::vector<platform::TemplateRef<platform::SceneObject>> sideProps;
  float propSpacing = 14;
  float propDistance = 11;

  // Empty when the theme can dress a level; otherwise what is missing or out of range, naming
  // the theme and the field.
  std::string Fault() const;

  // Dresses the level under `pLevel`: its children "Ground", "Road", "KerbLeft" and "KerbRight"
  // take the theme's materials, the sky and fog take its colours.
  void Paint(platform::SceneObject& pLevel) const;
  // Places the side props under a new child "Scenery" of `pLevel`, along its road's length. Not
  // while the level is still being built (from Start, not Awake).
  void PlaceProps(platform::SceneObject& pLevel) const;
};
