// Scenes as content: assets/scenes/<Name>.json holds a scene's root objects,
//   {"objects": [ <object node, see template.h>, ... ]}
// with references by path from the scene's roots ("Main Camera/Rig"). assets/scenes/build.json
// lists the scenes of the build in build-index order: {"scenes": ["Main", "Debug", ...]}.
// A scene that fails to build is refused whole (the loaded scenes stay as they were) and the
// scene manager logs the message, which names the file, the place and what was expected.
#pragma once

#include <string>

#include "platform/scene/scene.h"

namespace platform {

class AssetDatabase;

// The builder of the content scene `name` (assets/scenes/<name>.json from `database`).
SceneBuilder ContentSceneBuilder(const std::string& name, AssetDatabase& database);

// Adds the build list's scenes of `db` (scenes/build.json) to `scenes` in order and makes every
// other scene file loadable by name. A missing build list leaves the list empty; a malformed one
// is logged as an error. Returns the number of scenes added. Front-ends call it once after making
// the engine, through RegisterContentScenes(Engine&) in platform/engine/engine.h.
int RegisterContentScenes(SceneManager& scenes, AssetDatabase& db);

}  // namespace platform
