// A UI root: the objects below it with graphics are drawn as one layer. A root canvas in screen
// space covers the screen: every frame (and whenever Refresh is called) it sizes its own
// rectangle to the screen divided by its scale factor, puts its centre at the screen's centre and
// scales by the factor, so that world coordinates under an overlay canvas are screen pixels
// (origin lower-left). A world-space canvas is a rectangle placed in the scene like any object
// (labels over gates, blocks and the crowd); its rectangle is authored and left alone.
//
// Draw and hit order of overlay canvases: higher sortingOrder on top; among equal orders and
// inside a canvas, later in the hierarchy on top. A nested canvas with overrideSorting takes its
// own sortingOrder; otherwise it belongs to its parent canvas's layer.
#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace platform {

class RectTransform;

enum class RenderMode : int32_t {
  ScreenSpaceOverlay = 0,
  // Treated as an overlay: there is no render camera between the UI and the screen here.
  ScreenSpaceCamera = 1,
  WorldSpace = 2,
};

class Canvas : public Behaviour {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  float referencePixelsPerUnit = 100;

  // Set by the canvas scaler on a root canvas; 1 otherwise.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float value) { scaleFactor_ = value; }

  // No enabled canvas above this one.
  bool isRootCanvas() const;
  // The topmost enabled canvas at or above this one.
  Canvas* rootCanvas();
  // The canvas whose sortingOrder orders this one's content: itself when root or overriding.
  Canvas* sortingCanvas();
  bool isScreenSpace() { return rootCanvas()->renderMode != RenderMode::WorldSpace; }
  RectTransform* rectTransform() const;

  // Applies the scaler and the screen to a root screen-space canvas now, then brings the
  // rectangles below it up to date (dimension notifications included).
  void Refresh();

  // Refreshes every enabled root canvas and rebuilds their layouts: what happens once per frame,
  // for callers (the renderer, tests) that need it at a given moment.
  static void ForceUpdateCanvases();
  // The nearest enabled canvas at or above an object, or null.
  static Canvas* Of(SceneObject& object);

  // Early in the frame so that behaviours read this frame's screen.
  int ExecutionOrder() const override { return -30000; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void Rebuild();
  // Whether the subtree holds a content size fitter or a layout group (active or not): without
  // one, a layout pass changes nothing and is skipped.
  bool HasLayoutWork();
  float scaleFactor_ = 1;
  // Answers kept until the shape of the trees changes (SceneObject::structureSerial).
  mutable uint64_t rootSerial_ = 0;
  mutable bool isRoot_ = false;
  uint64_t layoutSerial_ = 0;
  bool hasLayoutWork_ = false;
  mutable uint64_t rectSerial_ = 0;
  mutable RectTransform* rect_ = nullptr;
};

// Marks a canvas whose graphics take part in pointer routing. The event system tries the
// graphics whose nearest canvas carries an enabled raycaster.
class GraphicRaycaster : public Behaviour {
 public:
  // Skip graphics whose front faces away from the viewer.
  bool ignoreReversedGraphics = true;
};

}  // namespace platform
