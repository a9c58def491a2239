// Fitter: keeps a container as tall as its content. Every frame it sets its rectangle's height to
// the sum of the heights of its direct children that are active and have a rectangle (the width
// is kept), so a list grows and shrinks with its lines.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class RectTransform;
}

class Fitter : public platform::Behaviour {
 public:
  platform::Handle<platform::RectTransform> self;

 protected:
  void Update() override;
};
