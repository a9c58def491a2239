// Minion: one section of the inspector's panel, for one inspected behaviour: its title, its
// method controls (under `self`) and its field controls (in the grid under `fieldHolder`). Not
// to be confused with Scrutor::Minion, the scan's record the section is built from.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "toolkit/inspector/scrutor.h"

namespace platform {
class GridLayoutGroup;
class RectTransform;
class Text;
}  // namespace platform

namespace VantoraTools::Scrutor {

class Agent;
class ScrutorGUI;

class Minion : public platform::Behaviour {
 public:
  platform::Handle<ScrutorGUI> manager;
  platform::Handle<platform::Text> title;
  platform::Handle<platform::RectTransform> self;
  platform::Handle<platform::RectTransform> fieldHolder;
  platform::Handle<platform::GridLayoutGroup> fieldLayout;
  std::vector<platform::Handle<Agent>> agents;
  // The scan record the section was built from, so that Resize pairs titles with their own
  // behaviour even after other sections went away.
  Scrutor::Minion record;
};

}  // namespace VantoraTools::Scrutor
