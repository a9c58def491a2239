// What layers above the engine give the renderer to draw, by name: meshes (a Renderer's `mesh`)
// and pose rules (an Animator's `controller`). Data only, no GL: a game registers its props and
// the rules for its animation parameters at start-up (a start-up step, platform/engine/startup.h)
// and the renderer reads them while it draws, so it knows no game by name.
//
// One registry per program, kept for the program's life. Registering a name again replaces what
// it held (a mesh's revision then changes, and renderers upload it again).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/presentation/mesh_data.h"
#include "platform/presentation/pose_rule.h"

namespace platform {

struct RegisteredMesh {
  MeshData data;
  uint64_t revision = 0;  // changes whenever the name is registered again
};

// --- Meshes ---
void RegisterMesh(std::string name, MeshData mesh);
// Null for a name nobody registered. Valid until the name is registered again (the same object
// then holds the new mesh).
const RegisteredMesh* FindRegisteredMesh(std::string_view name);
// Every registered name, in order.
std::vector<std::string> RegisteredMeshNames();

// --- Pose rules, by the controller name they serve ---
void RegisterPoseRule(std::string controller, PoseRule rule);
// Null when no rule serves `controller`. Valid until the name is registered again.
const PoseRule* FindPoseRule(std::string_view controller);

}  // namespace platform
