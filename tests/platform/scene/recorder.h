// A behaviour that writes every callback it receives into a shared list, for order tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace platform::testing {

using CallLog = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  Recorder(CallLog* log, std::string tag, int order = 0)
      : log_(log), tag_(std::move(tag)), order_(order) {}
  int ExecutionOrder() const override { return order_; }

  // Optional hooks run inside the matching callback.
  std::function<void()> onAwake, onStart, onUpdate, onDestroy;

 protected:
  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart();
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy();
  }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Unfocus"); }

 private:
  void Note(const char* what) {
    if (log_) log_->push_back(tag_ + "." + what);
  }
  CallLog* log_;
  std::string tag_;
  int order_;
};

// Keeps only the entries of a log that end with the given callback name.
inline CallLog Only(const CallLog& log, const std::string& callback) {
  CallLog out;
  for (auto& e : log)
    if (e.size() > callback.size() &&
        e.compare(e.size() - callback.size(), callback.size(), callback) == 0 &&
        e[e.size() - callback.size() - 1] == '.')
      out.push_back(e);
  return out;
}

}  // namespace platform::testing
