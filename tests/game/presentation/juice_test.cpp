// Feedback on the crowd: followers that join hop with their body only (the formation's places are
// untouched), the leader never hops, and the head-count badge pops when its number changes.
#include "game/presentation/join_hop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/crowd_scene.h"
#include "game/presentation/head_count_badge.h"

namespace crowd_test {
namespace {

class JuiceTest : public CrowdSceneTest {
 protected:
  // The search through the crowd's children also finds the leader, so it is filtered out by its
  // flag.
  std::vector<Player_Character*> Followers() {
    std::vector<Player_Character*> found;
    for (Player_Character* c : crowd->gameObject().GetComponentsInChildren<Player_Character>())
      if (!c->isLeader) found.push_back(c);
    return found;
  }
  // The height is read in the member's own space, so a hop shows here while the member's place in
  // the formation stays put. The member must carry a JoinHop with its body set.
  static platform::Transform& BodyOf(Player_Character& pMember) {
    return pMember.GetComponent<JoinHop>()->body.get()->transform();
  }
};

TEST_F(JuiceTest, AJoiningFollowerHopsWithItsBodyAndTheLeaderDoesNot) {
  Load("");
  crowd->AddPlayerCharacter(4, true);
  Frame();
  const std::vector<Player_Character*> followers = Followers();
  ASSERT_EQ(followers.size(), 4u);
  float highest = 0, memberHighest = 0;
  // The peak is kept over several frames because a single sample could miss the top of the hop.
  for (int i = 0; i < 8; ++i) {
    Frame();
    for (Player_Character* f : followers) {
      highest = std::max(highest, BodyOf(*f).localPosition().y);
      // The absolute value makes sinking below the ground count as well as rising.
      memberHighest = std::max(memberHighest, std::abs(f->transform().position().y));
    }
  }
  EXPECT_EQ(memberHighest, 0.0f) << "the member itself stays on the ground";
  EXPECT_GT(highest, 0.4f) << "the bodies went up";
  Frames(20);
  for (size_t i = 0; i < followers.size(); ++i) {
    EXPECT_EQ(BodyOf(*followers[i]).localPosition().y, 0.0f) << "landed";
  }
  // This takes the first member found, so the assertion below confirms that it is the leader.
  Player_Character* leader = crowd->gameObject().GetComponentInChildren<Player_Character>();
  ASSERT_TRUE(leader->isLeader);
  EXPECT_EQ(BodyOf(*leader).localPosition().y, 0.0f);
}

TEST_F(JuiceTest, TheBadgePopsWhenTheHeadCountChanges) {
  // The crowd starts as the leader alone, so a gate adding 5 gives a head count of 1 + 5 = 6.
  Load(GateAt(4, "Addition", 5));
  auto* badge = crowd->gameObject().GetComponentInChildren<HeadCountBadge>();
  ASSERT_NE(badge, nullptr);
  const float rest = badge->transform().localScale().x;
  Play();
  float largest = rest;
  ASSERT_TRUE(FramesUntil([&] {
    // Sampled inside the condition, because the pop may be over once the crowd has passed 8.
    largest = std::max(largest, badge->transform().localScale().x);
    return crowdZ() > 8.0f;
  }));
  EXPECT_EQ(headCount(), 6);
  EXPECT_GT(largest, rest * 1.2f) << "popped";
  Frames(20);
  EXPECT_FLOAT_EQ(badge->transform().localScale().x, rest) << "back to its size";
}

}  // namespace
}  // namespace crowd_test
