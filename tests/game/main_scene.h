// Shared by the scenario tests of the game input, camera rig and display: the shipped main scene
// on a scratch data folder, run frame by frame at 60 frames per second, with a finger that the test
// moves between frames (positions in fractions of the screen, origin lower-left).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/presentation/custom_camera.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "game/crowd/player_controller.h"
#include "game/flow/ui_manager.h"
#include "game_scene.h"
#include "platform/base/clock.h"
#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"
#include "platform/display/screen.h"
#include "platform/ui/text.h"

namespace game_test {

class MainSceneTest : public GameTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // A fresh run of the main scene (same data folder), through its first frame: the title state.
  void LoadMain() {
    Restart();
    auto source = std::make_unique<platform::QueuedInputSource>();
    finger_ = source.get();
    engine->input().SetSource(std::move(source));
    ASSERT_NE(engine->scenes().LoadScene("Main"), nullptr);
    Step();
    ASSERT_NE(GameManager::instance(), nullptr);
    ASSERT_EQ(game().state, GameState::Title);
  }

  // Finger events, taken in at the next frame.
  void Down(float x, float y = 0.5f) { Push(platform::PointerEventKind::Down, x, y); }
  void Move(float x, float y = 0.5f) { Push(platform::PointerEventKind::Move, x, y); }
  void Up(float x, float y = 0.5f) { Push(platform::PointerEventKind::Up, x, y); }
  // Press and release over a point, one frame each: a click for the event system.
  void Tap(float x, float y) {
    Down(x, y);
    Step();
    Up(x, y);
    Step();
  }

  // The first press: play starts.
  void StartPlay() {
    Tap(0.5f, 0.5f);
    ASSERT_EQ(game().state, GameState::InGame);
  }
  // The crowd is put just short of the finish line; it crosses it in the next frames.
  void WinLevel() {
    ASSERT_EQ(game().state, GameState::InGame);
    const float endZ = game().loadedLevel()->levelEnd->transform().position().z;
    crowd().transform().SetPosition(glm::vec3(0.0f, 0.0f, endZ - 0.05f));
    Step(3);
    ASSERT_EQ(game().state, GameState::LevelComplete);
  }
  // Steps (at most `limit` frames) until `done` holds; the frames it took.
  template <class F>
  int StepUntil(F done, int limit = 600) {
    int frames = 0;
    while (!done() && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

  // The id of the level the shipped sequence plays at `index`.
  std::string SequenceId(int index) {
    auto* data = levels().LevelSequence()->GetLevel(index);
    return data ? data->Id() : "";
  }

  GameManager& game() { return *GameManager::instance(); }
  PlayerController& crowd() { return *PlayerController::instance(); }
  CustomCamera& rig() { return *CustomCamera::instance(); }
  UIManager& ui() { return *UIManager::instance(); }
  InputManager& input() { return *InputManager::instance(); }
  platform::SceneObject& Object(const std::string& path) {
    platform::Transform* found = nullptr;
    const auto slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (platform::SceneObject* o : engine->scenes().GetActiveScene()->GetRootGameObjects())
      if (o->name() == root) {
        found = slash == std::string::npos ? &o->transform()
                                           : o->transform().Find(path.substr(slash + 1));
        break;
      }
    if (!found) ADD_FAILURE() << "no object " << path << " in the main scene";
    return found->gameObject();
  }
  bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }

 private:
  void Push(platform::PointerEventKind kind, float x, float y) {
    const platform::Screen& screen = engine->screen();
    finger_->Push(
        kind, 0,
        glm::vec2(x * static_cast<float>(screen.width), y * static_cast<float>(screen.height)));
  }
  platform::QueuedInputSource* finger_ = nullptr;
};

}  // namespace game_test
