// Shared by the touch input tests: an engine on a 1080 x 1920 screen with a scratch data folder, a
// touch input handler built from settings the test tunes, scripted fingers stepped through the
// frame loop at 0.02 s a frame, and a recorder of the manager's events in the order they fire.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/scene/scene_object.h"
#include "support/scratch_folder.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/touch_input/touch_manager.h"

namespace touch_test {

using VantoraTools::TouchInput::FingerTouch;
using VantoraTools::TouchInput::SwipeInfo;
using VantoraTools::TouchInput::TouchInputHandler;
using VantoraTools::TouchInput::TouchManager;
using VantoraTools::TouchInput::TouchManagerSettings;

inline const char* Name(SwipeInfo::Direction d) {
  static const char* names[] = {"UP", "RIGHT", "DOWN", "LEFT"};
  return names[static_cast<int>(d)];
}

inline const char* Name(TouchManager::TouchMoveType t) {
  static const char* names[] = {"None", "Up", "Down", "Right", "Left"};
  return names[static_cast<int>(t)];
}

// Every event of a manager as "<event> <finger id>" (swipes as "<event> <direction> <length>"),
// with the one-shot events joined once, when the recorder attaches.
struct EventRecorder {
  std::vector<std::string> events;
  std::vector<float> pinches, turns;

  void Attach(TouchManager& m) {
    auto finger = [this](const char* name) {
      return [this, name](const FingerTouch& f) {
        events.push_back(std::string(name) + " " + std::to_string(f.id));
      };
    };
    auto swipe = [this](const char* name) {
      return [this, name](const SwipeInfo& s) {
        events.push_back(std::string(name) + " " + Name(s.direction) + " " +
                         std::to_string(static_cast<int>(std::lround(s.length))));
      };
    };
    m.OnTouchDown.Add(finger("OnTouchDown"));
    m.OnNextDown.Add(finger("OnNextDown"));
    m.OnTouchHeld.Add(finger("OnTouchHeld"));
    m.OnTouchUp.Add(finger("OnTouchUp"));
    m.OnTouchUpNoDrag.Add(finger("OnTouchUpNoDrag"));
    m.OnTouchUpAfterDrag.Add(finger("OnTouchUpAfterDrag"));
    m.OnTap.Add(finger("OnTap"));
    m.OnNextTap.Add(finger("OnNextTap"));
    m.onSwipe.Add(swipe("onSwipe"));
    m.onNextSwipe.Add(swipe("onNextSwipe"));
    m.OnMove.Add([this](TouchManager::TouchMoveType t) {
      events.push_back(std::string("OnMove ") + Name(t));
    });
    m.OnPinchHeld.Add([this](float d) {
      pinches.push_back(d);
      events.push_back("OnPinchHeld");
    });
    m.OnTurnHeld.Add([this](float d) {
      turns.push_back(d);
      events.push_back("OnTurnHeld");
    });
  }

  // The events with each run of one repeated event written once, followed by "...".
  std::vector<std::string> Runs() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < events.size(); ++i) {
      if (i + 1 < events.size() && events[i + 1] == events[i]) {
        out.push_back(events[i] + " ...");
        while (i + 1 < events.size() && events[i + 1] == events[i]) ++i;
      } else {
        out.push_back(events[i]);
      }
    }
    return out;
  }
};

class TouchTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    dataDir = test_support::ScratchFolder("touch");
    platform::EngineConfig config;
    config.dataDir = dataDir;
    engine = std::make_unique<platform::Engine>(config);
    engine->screen().SetResolution(1080, 1920);
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }

  // A handler using `settings` (the test's object), with input on as soon as it starts.
  TouchInputHandler& MakeHandler(const std::string& name = "TouchInputHandler",
                                 bool autoEnabled = true) {
    platform::SceneObject* object = engine->CreateObject(name);
    object->SetActive(false);
    auto* handler = object->AddComponent<TouchInputHandler>();
    handler->Settings = &settings;
    handler->autoEnabledOnStart = autoEnabled;
    object->SetActive(true);
    return *handler;
  }
  TouchManager& Manager() { return TouchInputHandler::TOUCH_MANAGER(); }

  void Script(const std::string& text) {
    engine->input().SetSource(platform::ScriptedInputSource::Parse(text, "test.txt"));
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Step(kFrame);
  }

  // A script written in pixels of the 1080 x 1920 screen ("0.1 down 540 400 1"), one step per
  // line, turned into the fractions the scripted input reads.
  void PixelScript(const std::string& pixels) {
    std::string text;
    size_t start = 0;
    while (start < pixels.size()) {
      size_t end = pixels.find('\n', start);
      if (end == std::string::npos) end = pixels.size();
      const std::string line = pixels.substr(start, end - start);
      start = end + 1;
      char kind[8] = {};
      double t = 0, x = 0, y = 0;
      int finger = 0;
      const int read = std::sscanf(line.c_str(), "%lf %7s %lf %lf %d", &t, kind, &x, &y, &finger);
      if (read < 4) continue;
      char out[128];
      std::snprintf(out, sizeof out, "%.4f %s %.9f %.9f %d\n", t, kind, x / 1080.0, y / 1920.0,
                    finger);
      text += out;
    }
    Script(text);
  }

  std::filesystem::path dataDir;
  std::unique_ptr<platform::Engine> engine;
  TouchManagerSettings settings;
};

}  // namespace touch_test
