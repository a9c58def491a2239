// The built-in player's choice of where to steer: it reads the loaded level the way a player reads
// the screen (gates and their labels, blocks and their hit points, idle characters, the crowd's
// head count) and names the x the crowd's leader should be on. It only reads the game; steering
// is the player's own (autoplay.cpp), through the input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/object.h"

class BlockRow;
class CustomLevel;
class PlayerController;
class Player_Character;
class Portal;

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

// What the route choice reads of a level: its gates, block rows and characters in hierarchy
// order, found once per level (inactive ones included; each is checked when it is read).
struct LevelContents {
  uint64_t levelId = 0;  // instance id of the level root read; 0: none yet
  std::vector<platform::Handle<Portal>> portals;
  std::vector<platform::Handle<BlockRow>> rows;
  std::vector<platform::Handle<Player_Character>> characters;
  // Reads pLevel unless these are already its contents.
  void Refresh(const CustomLevel& pLevel);
};

// The lane search across one obstacle: the leader's centre x is tried from -pLimit to pLimit in
// steps of 0.05 (each x the previous plus the step, as floats); a lane is a run of tried x on which
// the leader (pHalfWidth either side of its centre) touches the same single span, or none. Lanes
// come left to right; runs touching several spans are no lanes. Found from the points where a
// span starts or stops being touched, giving the lanes a step-by-step search gives.
struct LaneSpan {
  float minX, maxX;
};
struct Lane {
  float from, to;  // first and last x of the run
  long span;       // index into the spans, -1 for a lane touching none
};
void FindLanes(const std::vector<LaneSpan>& pSpans, float pLimit, float pHalfWidth,
               std::vector<Lane>& pLanes);

// Where the leader should be now: on the lane of the next gate pair or block row ahead that the
// mode chooses, or first on an idle character ahead that leaves time to reach that lane (Best).
// While the crowd is held at a block it stays on that block. The first form reads the level
// anew; the second reads pContents, refreshed for pLevel.
RouteTarget ChooseRoute(const PlayerController& pCrowd, const CustomLevel& pLevel,
                        AutoplayMode pMode);
RouteTarget ChooseRoute(const PlayerController& pCrowd, const CustomLevel& pLevel,
                        AutoplayMode pMode, LevelContents& pContents);
