// Agent: one control of the inspector's panel. A field agent shows the live value of one marked
// field of one behaviour (`target`, `field`), lets the tester change it, and keeps the two in
// step every frame (Tick); once its target is destroyed it asks the panel to remove it. A
// sub-control of a method or vector agent is `linked`: it has no target and only holds `value`.
// Values travel as JSON, the registry's form of a field's value (platform/reflection).
// The kinds are in field_agents.h and method_agent.h; the panel (scrutor_gui.h) makes them from
// its templates.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/base/json_io.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class Button;
class Image;
class RectTransform;
class Text;
struct FieldInfo;
}  // namespace platform

class SizeAnimation;

namespace VantoraTools::Scrutor {

class Minion;

class Agent : public platform::Behaviour {
 public:
  platform::Handle<platform::RectTransform> self;
  platform::Handle<SizeAnimation> sizeAnim;
  platform::Handle<platform::Button> watchButton;
  platform::Handle<platform::Image> watchButtonBack, watchButtonIcon;
  platform::Handle<platform::Text> noon;
  platform::Handle<Minion> manager;
  platform::Handle<platform::Behaviour> target;
  bool linked = false;
  std::string field;
  platform::Json value;
  std::vector<std::function<void()>> onEdit;
  glm::vec2 pOffsetMin{0}, pOffsetMax{0}, pAnchorMin{0}, pAnchorMax{0}, pPivot{0}, pSize{0};

  virtual void Load();
  virtual void Watch();
  virtual void UnWatch();
  virtual void Write(const platform::Json& pValue);
  virtual void Edit(const platform::Json& pValue);
  virtual platform::Json Value() const;
  virtual void Tick();

  // The field named `field` on the target's class; null without a live target.
  const platform::FieldInfo* Field() const;
  bool Valid() const;

  // The text a value is shown with: numbers in their shortest form ("7.4", "12"), texts as they
  // are, booleans as "True"/"False", vectors as "(x, y, z)".
  static std::string Text(const platform::Json& pValue);

 protected:
  void Update() override { Tick(); }
  void RaiseEdit();
};

}  // namespace VantoraTools::Scrutor
