// What the showcase scenes draw beyond the renderer's built-in meshes, registered for the renderer
// (platform/presentation/presentation_registry.h) by the scenes themselves, so that they work
// without the game: a gate ("ShowcaseGate": a door panel 1 by 1 in slot 0, its frame in slot 1)
// and a hat ("ShowcaseHat": the hat in slot 0, its band in slot 1), both standing on the origin,
// and the pose rule of the "Showcase" controller: bool "Walk", float "WalkState", trigger "Jump",
// bool "Dance", float "DanceState".
#pragma once

namespace platform {

inline constexpr const char* kShowcaseController = "Showcase";

// Registers the meshes and the rule once per program; later calls do nothing.
void RegisterShowcaseLook();

}  // namespace platform
