// Publishes the game's state for outside watchers (the browser page's hook, test drivers): the
// state's name, the level index, the head count (leader included) and the crowd root's position.
// For checks of the screen's layout also "hudCover" (the share of the screen that the in-game
// display's shown pictures and texts take, by their rectangles), "badgeRect" (the head-count
// badge on the screen, "x,y,w,h" in pixels from the lower left; empty when not seen) and
// "blockNumbers" (the numbers of the blocks near the crowd, rectangles joined by ";").
// Lives beside the game manager in the main scene; values are published only when they change.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

class HeadCountBadge;

class StateReporter : public platform::Behaviour {
 public:
  StateReporter();

 protected:
  void LateUpdate() override;

 private:
  std::string _state;
  int _level = -1;
  int _headCount = -1;
  float _crowdX = 0, _crowdZ = 0;
  bool _crowdKnown = false;
  double _hudCover = -1;
  // The texts last sent, built in storage kept from frame to frame, and the rounded pixels of the
  // rectangles (four values each): this frame's and those the texts were made of.
  std::string _badgeRect, _blockNumbers;
  std::vector<long> _badgeNow, _badgeShown, _numbersNow, _numbersShown;
  bool _roundedKnown = false;
  platform::Handle<HeadCountBadge> _badge;
};
