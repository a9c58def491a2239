// The game's look for the renderer: its props and pose rules go into the presentation registry
// when the program starts, before the first scene loads.
#include "game/presentation/character_pose_rule.h"
#include "game/presentation/props.h"
#include "platform/engine/startup.h"

namespace {

[[maybe_unused]] const bool kRegistered =
    platform::RegisterStartupStep({"GameLook", 0, [](platform::Engine&) {
                                     RegisterProps();
                                     RegisterCharacterPoseRules();
                                   }});

}  // namespace
