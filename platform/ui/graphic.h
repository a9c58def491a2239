// Base of everything a canvas draws (images, texts): a colour, and whether the pointer can hit it.
// The drawn opacity is color.a times the combined alpha of the canvas groups above it.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace platform {

class Canvas;
class GraphicRaycaster;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Graphic();
  ~Graphic() override;

  // Every graphic that exists, in no particular order: the pointer targets the event system
  // tries, kept up to date as graphics are made and deleted, so that no scene walk is needed.
  static const std::vector<Graphic*>& All();

  Color color = Color::white();
  // Whether pointer routing may pick this graphic.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The nearest enabled canvas above (or on) this object, or null.
  Canvas* canvas() const;
  // color.a times the canvas groups' combined alpha: what the renderer draws with.
  float DrawnAlpha() const;

  // Whether a screen point (pixels, origin lower-left) falls on this graphic's rectangle, seen
  // straight down the view axis as an overlay canvas is.
  virtual bool Raycast(glm::vec2 screenPoint) const;

  // Where pointer routing finds this graphic: answers that depend only on the shape of the trees
  // (parents, components, which behaviours are enabled), kept until SceneObject::structureSerial
  // moves on, so that a frame's raycast does not walk up from every graphic again.
  struct Placement {
    Canvas* canvas = nullptr;               // the nearest enabled canvas (canvas())
    Canvas* rootCanvas = nullptr;           // that canvas's root canvas
    GraphicRaycaster* raycaster = nullptr;  // the canvas's first GraphicRaycaster
    bool firstGraphic = false;              // no other graphic before this one on its object
  };
  const Placement& placement() const;

 private:
  size_t allSlot_ = 0;  // index in All()
  mutable Placement placement_;
  mutable uint64_t placementSerial_ = 0;  // structureSerial placement_ was read at; 0: never
};

}  // namespace platform
