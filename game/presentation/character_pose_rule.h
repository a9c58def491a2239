// How the game's characters' animation parameters become the built-in character's motions: the
// pose rule of the "Character" controller (crowd members, PlayerCharacter template) and the
// "EndCharacter" one (the disc jockey and dancers at a level's end), registered for the renderer
// when the program starts (game_look_registration.cpp).
//
// Parameters read: bools "Walk", "Holding", "Waving", "Block", "DJ"; floats "WalkState",
// "DanceState", "DJState" (whole numbers picking a variant); "Jump" (a trigger, for one jump),
// "Dance" and "Crying" (a trigger that stays in effect until the controller is rebound, or a bool).
#pragma once

#include "platform/presentation/pose_rule.h"

platform::PoseInputs ReadCharacterPose(platform::PoseReading& pReading);
// Registers ReadCharacterPose for both controllers.
void RegisterCharacterPoseRules();
