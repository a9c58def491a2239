// Effects that set a graphic off from whatever lies behind it: Shadow draws a copy of the object's
// text, in `effectColor`, shifted by `effectDistance` (in the graphic's own units, +y up; runs of
// another size than the label's shift in proportion), beneath it; Outline draws four such copies,
// one toward each corner, so the text keeps a rim on light and dark backgrounds alike. They act on
// a Text on the same object while enabled.
#pragma once

#include <glm/glm.hpp>

#include "platform/base/color.h"
#include "platform/scene/component.h"

namespace platform {

class Shadow : public Behaviour {
 public:
  Color effectColor = Color(0, 0, 0, 0.5f);
  glm::vec2 effectDistance{1, -1};
  // The copies fade with the text's own colour (its alpha times effectColor's).
  bool useGraphicAlpha = true;

  // The offsets of the copies drawn beneath the graphic.
  virtual int CopyCount() const { return 1; }
  virtual glm::vec2 CopyOffset(int index) const;
};

class Outline : public Shadow {
 public:
  int CopyCount() const override { return 4; }
  glm::vec2 CopyOffset(int index) const override;
};

}  // namespace platform
