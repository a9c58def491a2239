/*
 * Measures a press frame by frame and turns a long one into a single Toggle of the panel;
 * releasing it or leaving the corner starts the measure again.
 */
#include "toolkit/inspector/scrutor_opener.h"

#include "platform/base/clock.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/inspector/scrutor_gui.h"

namespace VantoraTools::Scrutor {

void ScrutorOpener::Update() {
  platform::Engine& e = platform::engine();
  const platform::Input& input = e.input();
  const platform::Screen& screen = e.screen();
  const glm::vec3 at = input.mousePosition();
  // Mouse y grows upwards, so the top lies at large y: with a fraction of 0.15 on a 1000 by 2000
  // screen, the square is x up to 150 and y from 1850.
  const float corner = cornerFraction * static_cast<float>(screen.width);
  const bool inCorner = at.x <= corner && at.y >= static_cast<float>(screen.height) - corner;
  if (!input.GetMouseButton(0) || !inCorner) {
    heldFor_ = 0;
    fired_ = false;
    return;
  }
  // Unscaled time keeps counting while the game's time scale is 0.
  heldFor_ += e.clock().unscaledDeltaTime();
  if (!fired_ && heldFor_ >= holdSeconds) {
    fired_ = true;
    if (ScrutorGUI* gui = panel.get()) gui->Toggle();
  }
}

}  // namespace VantoraTools::Scrutor

THRONG_REFLECT(VantoraTools::Scrutor::ScrutorOpener, "VantoraTools.Scrutor.ScrutorOpener",
               platform::Behaviour) {
  using VantoraTools::Scrutor::ScrutorOpener;
  type.Field("panel", &ScrutorOpener::panel)
      .Field("holdSeconds", &ScrutorOpener::holdSeconds)
      .Field("cornerFraction", &ScrutorOpener::cornerFraction);
}
