// The built-in player's choice of where to steer: it reads the loaded level the way a player reads
// the screen (gates and their labels, blocks and their hit points, idle characters, the crowd's
// head count) and names the x the crowd's leader should be on. It only reads the game; steering
// is the player's own (autoplay.cpp), through the input.
#pragma once

#include <string>

class CustomLevel;
class PlayerController;

enum class AutoplayMode {
  Best,   // the gate giving the higher head count, the weakest block, every idle character
  Worst,  // the gate giving the lower head count, the strongest block; ignores idle characters
};

// "best" or "worst"; false for another name.
bool ParseAutoplayMode(const std::string& pName, AutoplayMode& pMode);
const char* AutoplayModeName(AutoplayMode pMode);

// The head count after a gate for a head count of pHeadCount, as the crowd computes it.
int HeadCountAfterGate(int pType, int pValue, int pHeadCount);

struct RouteTarget {
  float x = 0;
  // What the target is, for messages: "gate X2", "block 5", "idle character", "free lane".
  std::string what;
  bool found = false;  // false: nothing ahead, keep the line
};

// Where the leader should be now: on the lane of the next gate pair or block row ahead that the
// mode chooses, or first on an idle character ahead that leaves time to reach that lane (Best).
// While the crowd is held at a block it stays on that block.
RouteTarget ChooseRoute(const PlayerController& pCrowd, const CustomLevel& pLevel,
                        AutoplayMode pMode);
