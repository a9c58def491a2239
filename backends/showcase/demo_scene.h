// A small scene built in code that shows the engine loop at work: a walker steered by the pointer,
// a pulsing marker (a tween), a ticking routine and a trigger gate that ends the run.
#pragma once

namespace platform {
class Engine;
}

namespace app {

// Adds the scene "demo" to the engine's scenes.
void RegisterDemoScene(platform::Engine& engine);

}  // namespace app
