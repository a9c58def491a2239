// Component and asset classes that the content tests' fixtures name.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/asset.h"
#include "platform/content/template.h"
#include "platform/scene/component.h"

namespace content_test {

enum class Mode { Slow, Fast };

// Creation callbacks recorded in order, with what each saw of its fields.
std::vector<std::string>& Journal();

class Tuning : public platform::Asset {
 public:
  float speed = 1;
  Mode mode = Mode::Slow;
  std::vector<int32_t> steps;
  platform::TemplateRef<platform::SceneObject> gate;
  platform::Handle<Tuning> fallback;
};

class Mover : public platform::Behaviour {
 public:
  float speed = 0;
  int32_t count = 0;

 protected:
  void Awake() override;
};

class Gate : public platform::Behaviour {
 public:
  int32_t value = 1;
  std::string label;
};

class Leader : public platform::Behaviour {
 public:
  platform::Handle<platform::SceneObject> target;
  platform::Handle<Mover> targetMover;
  std::vector<platform::Handle<Mover>> movers;
  platform::Handle<platform::SceneObject> outside;
  platform::Handle<Gate> gate;
  const Tuning* tuning = nullptr;
  platform::TemplateRef<Gate> spawn;
  int32_t runtimeOnly = 0;  // not serialised: neither authored nor copied

 protected:
  void Awake() override;
};

// Its setters need the object it sits on, and `second` reads what `first` was set to.
class Ordered : public platform::Behaviour {
 public:
  int32_t first() const { return first_; }
  void SetFirst(int32_t v);
  int32_t second() const { return second_; }
  void SetSecond(int32_t v);
  int32_t firstWhenSecondWasSet = -1;
  std::string ownerWhenSet;

 private:
  int32_t first_ = 0;
  int32_t second_ = 0;
};

// Refuses a limit above 10 only when written into a real component (not when content is checked),
// as registrations that check one field against others do.
class Picky : public platform::Behaviour {
 public:
  int32_t limit = 0;
};

}  // namespace content_test
