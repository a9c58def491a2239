// The desktop front-end: a portrait, resizable GLFW window with an OpenGL ES 3.0 context, the
// mouse standing for the finger, one engine frame and one drawn frame per screen refresh.
#pragma once

#include "backends/app/command_line.h"

namespace app {

// Whether a window can be opened here (an X11 or Wayland display is named in the environment).
bool DisplayAvailable();

// Runs a session (session.h) in the window until it is closed, the game quits or --frames is
// reached. Returns the process exit code: 1, with the reason printed, when no window or context
// could be had or the session cannot start (a data folder that cannot be made, a first scene that
// does not load ...).
int RunDesktop(const Options& options);

}  // namespace app
