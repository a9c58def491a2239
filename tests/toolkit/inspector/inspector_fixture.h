// An inspector panel built in code for tests: the ScrutorGUI with one inactive template per kind
// of control (each with the UI parts its agent drives), on a screen-space canvas, and a behaviour
// class with marked members of every kind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/inspector/minion.h"
#include "toolkit/inspector/scrutor_gui.h"
#include "toolkit/inspector/settings.h"

namespace inspector_test {

enum class Mood : int32_t { Calm = 0, Busy = 5, Sleepy = 2 };

// Marked members of every kind the panel knows, and a few it does not.
class Gadget : public platform::Behaviour {
 public:
  float level = 0.5f;     // float range 0..20: slider
  float ratio = 1.5f;     // nothing: text field
  float stepped = 1.0f;   // float step 0.5: counter
  int count = 3;          // int range 0..20: slider
  int clicks = 0;         // int step 2: counter
  int floaty = 4;         // only a float range: text field (ints read the int range and step)
  std::string label = "hi";
  bool on = true;
  Mood mood = Mood::Busy;
  glm::vec3 spot{1, 2, 3};
  platform::Color tint = platform::Color::white();  // no control kind
  float hiddenFloat = 2;  // marked but private: never listed
  float unmarked = 0;

  std::vector<std::string> calls;
  void Reset() { calls.push_back("Reset"); }
  void Grow(int pBy, bool pFast, bool pLoud) {
    calls.push_back("Grow " + std::to_string(pBy) + (pFast ? " fast" : " slow") +
                    (pLoud ? " loud" : " quiet"));
  }
  void Name(std::string pText) { calls.push_back("Name " + pText); }
  void Secret() { calls.push_back("Secret"); }
};

// The engine, a canvas and the panel with its templates; the panel has started (it refreshed).
class InspectorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Frames of 1/60 s.
  void Step(int frames = 1);
  VantoraTools::Scrutor::ScrutorGUI& panel() { return *panel_; }
  Gadget* MakeGadget(const std::string& name);
  // The panel's sections' agents of `T`, in order.
  template <class T>
  std::vector<T*> AgentsOf() {
    std::vector<T*> found;
    for (auto& section : panel_->minions)
      if (section)
        for (auto& agent : section->agents)
          if (auto* a = dynamic_cast<T*>(agent.get())) found.push_back(a);
    return found;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<platform::Engine> engine;
  VantoraTools::Scrutor::Settings settings;
  platform::SceneObject* canvas = nullptr;

 private:
  VantoraTools::Scrutor::ScrutorGUI* panel_ = nullptr;
};

}  // namespace inspector_test
