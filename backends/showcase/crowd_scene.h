// A scene for looking at and measuring the renderer without the game: a crowd of walking
// characters (some jumping, a few dancing) on a track with gates, a block row and world labels,
// a confetti fountain and sound-wave rings at the far end, fog, and an overlay title with a
// filled gauge. The crowd walks forward with the camera behind it.
//
// Registered as "crowd-10", "crowd-100" and "crowd-1000" (the number of followers, a leader
// besides). The scene's materials live for the whole run.
#pragma once

namespace platform {

class Engine;
class Scene;

void RegisterCrowdScenes(Engine& engine);
// Builds the scene with `followers` characters behind the leader into `scene`.
void BuildCrowdScene(Scene& scene, int followers);

}  // namespace platform
