// The renderer's own meshes, made in code: the generic shapes a Renderer can name (Renderer::mesh)
// and the built-in character. Meshes of a game (its props) are not here: the game registers them
// (platform/presentation/presentation_registry.h) and MeshLibrary finds them there.
//
// Sizes follow the usual primitives: "Cube" 1 on a side, "Sphere" 1 across, "Cylinder" and
// "Capsule" 2 tall and 1 across, "Plane" 10 by 10 on the ground facing up, "Quad" 1 by 1 facing
// -z, all centred on the origin; "Cone", "Disc" and "Ring" stand on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/render/character_rig.h"
#include "platform/presentation/mesh_data.h"

namespace platform {

// Every name BuildMesh knows, in a fixed order.
const std::vector<std::string>& BuiltInMeshNames();
// The mesh called `name`, or nothing for a name it does not know. "Character" gives the whole
// figure in its rest pose; the renderer draws it part by part (BuildCharacterPart) to pose it.
std::optional<MeshData> BuildMesh(std::string_view name);
// One part of the character, shaped around its joint in the character's space.
MeshData BuildCharacterPart(CharacterPart part);

}  // namespace platform
