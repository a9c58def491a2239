/*
 * Reads one controller's animation parameters into a fresh PoseInputs; the reading keeps no state,
 * so both registered controllers share it.
 */
#include "game/presentation/character_pose_rule.h"

#include "platform/presentation/presentation_registry.h"

platform::PoseInputs ReadCharacterPose(platform::PoseReading& pReading) {
  platform::PoseInputs in;
  in.walk = pReading.Bool("Walk");
  in.holding = pReading.Bool("Holding");
  in.waving = pReading.Bool("Waving");
  in.block = pReading.Bool("Block");
  in.discJockey = pReading.Bool("DJ");
  in.walkVariant = pReading.Variant("WalkState");
  in.danceVariant = pReading.Variant("DanceState");
  in.discJockeyVariant = pReading.Variant("DJState");
  in.dancing = pReading.Latched("Dance");
  in.crying = pReading.Latched("Crying");
  // The jump is read as an age instead of a flag, with the jump's length passed along as the time
  // span that matters.
  in.jumpAge = pReading.SinceTrigger("Jump", platform::PoseInputs::kJumpSeconds);
  return in;
}

void RegisterCharacterPoseRules() {
  for (const char* controller : {"Character", "EndCharacter"})
    platform::RegisterPoseRule(controller, ReadCharacterPose);
}
