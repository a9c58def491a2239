// The game's props as meshes, made in code from the engine's mesh primitives and registered by
// name for the renderer (platform/presentation/presentation_registry.h) when the program starts
// (game_look_registration.cpp). Each stands on its origin; a prop with several index ranges takes
// one material slot per range:
//   "Gate"       a door panel 1 by 1 (slot 0) in a frame (slot 1)
//   "Balloon"    the balloon and its knot (slot 0), the string below the origin (slot 1)
//   "Heart", "Star"  flat shapes 1 across, also the looks of sparks of those names
//   "Hat"        the hat (slot 0) and its band (slot 1)
//   "Megaphone"  a horn pointing along +z from a handle at the origin
//   "Sign"       the stick and board (slot 0), the faces on both sides of the board (slot 1)
//   "Wing"       one flat wing, an ellipse standing on edge beside the origin
//   "Headphones" a band over the head with two ear cups
// and the scenery that level themes place beside the track, a prop one object:
//   "Tree" trunk (slot 0) and crown (slot 1), "Pine" trunk, branches and snow (slots 0-2),
//   "Snowman" snow, nose and hat (slots 0-2), "Lollipop" stick and sweet (slots 0-1), and
//   "Bush", "Cactus", "Rock", "CandyCane" in one slot
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/presentation/mesh_data.h"

// Every prop's name, in a fixed order.
const std::vector<std::string>& PropNames();
// The prop called `pName`, or nothing for a name that is not one of them.
std::optional<platform::MeshData> BuildProp(std::string_view pName);
// Registers every prop under its name (again: replaces them).
void RegisterProps();
