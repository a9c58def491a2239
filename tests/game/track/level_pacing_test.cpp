// The pacing of the shipped levels over every route a player can take: which gate of each pair (or
// whether to walk through a lone gate), whether to walk through each group of idle characters, and
// which block of each row. The levels are built as the game builds them and read from their live
// objects; the head count follows the crowd's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/crowd/crowd_member.h"
#include "game/game_scene.h"
#include "game/track/block.h"
#include "game/track/block_row.h"
#include "game/track/custom_level.h"
#include "game/track/portal.h"
#include "platform/physics/collider.h"
#include "toolkit/level_manager/level_sequence.h"
#include "toolkit/level_manager/prefab_level_data.h"

namespace game_test {
namespace {

// One thing on the track the crowd meets, in the order of the track.
struct Encounter {
  enum Kind { Gates, Idle, Row } kind = Gates;
  float z = 0;
  std::vector<const Portal*> gates;  // Gates: the group's gates
  bool touchedInTheMiddle = false;   // Gates of one: a leader on x = 0 walks through it
  int idle = 0;                      // Idle: the characters of the group
  bool idleInTheMiddle = false;      // Idle: on the leader's path at x = 0
  std::vector<int> hp;               // Row: hit points of its blocks
};

std::vector<Encounter> Read(const CustomLevel& pLevel) {
  std::vector<Encounter> track;
  std::vector<const platform::Transform*> groups;
  for (const Portal* gate : pLevel.gameObject().GetComponentsInChildren<Portal>()) {
    const platform::Transform* parent = gate->transform().parent();
    if (std::find(groups.begin(), groups.end(), parent) != groups.end()) continue;
    groups.push_back(parent);
    Encounter e;
    e.z = gate->transform().position().z;
    e.gates = {gate};
    for (const Portal* other : gate->Siblings()) e.gates.push_back(other);
    const platform::Bounds b = gate->trigger()->bounds();
    e.touchedInTheMiddle = b.min.x < 0.3f && b.max.x > -0.3f;
    track.push_back(e);
  }
  std::vector<const platform::Transform*> idleGroups;
  for (const Player_Character* c : pLevel.gameObject().GetComponentsInChildren<Player_Character>()) {
    if (!c->isPickup) continue;
    const platform::Transform* parent = c->transform().parent();
    auto found = std::find(idleGroups.begin(), idleGroups.end(), parent);
    if (found != idleGroups.end()) {
      ++track[track.size() - idleGroups.size() + (found - idleGroups.begin())].idle;
      continue;
    }
    idleGroups.push_back(parent);
    Encounter e;
    e.kind = Encounter::Idle;
    e.z = c->transform().position().z;
    e.idle = 1;
    e.idleInTheMiddle = std::abs(c->transform().position().x) < 1.6f;
    track.push_back(e);
  }
  for (const BlockRow* row : pLevel.gameObject().GetComponentsInChildren<BlockRow>()) {
    Encounter e;
    e.kind = Encounter::Row;
    e.z = row->transform().position().z;
    for (const auto& block : row->blocks()) e.hp.push_back(block.get()->hp());
    track.push_back(e);
  }
  std::stable_sort(track.begin(), track.end(),
                   [](const Encounter& a, const Encounter& b) { return a.z < b.z; });
  return track;
}

struct Outcome {
  bool won = true;
  int headCount = 1;
  int peak = 1;
  bool steered = false;  // a better gate, idle characters or a block short of the strongest
};

// Every route from the start, each handed to pVisit.
void EveryRoute(const std::vector<Encounter>& pTrack, size_t pAt, Outcome pSoFar,
                const std::function<void(const Outcome&)>& pVisit) {
  if (pAt == pTrack.size() || !pSoFar.won) return pVisit(pSoFar);
  const Encounter& e = pTrack[pAt];
  const int n = pSoFar.headCount;
  auto next = [&](int pCount, bool pSteered) {
    Outcome o = pSoFar;
    o.headCount = std::max(pCount, 1);
    o.won = pCount >= 1;
    o.peak = std::max(o.peak, o.headCount);
    o.steered = o.steered || pSteered;
    EveryRoute(pTrack, pAt + 1, o, pVisit);
  };
  switch (e.kind) {
    case Encounter::Gates: {
      std::vector<int> after;
      for (const Portal* g : e.gates) after.push_back(Portal::HeadCountAfter(g->portalType, g->byValue, n));
      if (e.gates.size() == 1) after.push_back(n);  // a lone gate may be passed by
      const int worst = *std::min_element(after.begin(), after.end());
      for (int count : after) next(count, count > worst);
      break;
    }
    case Encounter::Idle:
      next(n, false);
      next(n + e.idle, true);
      break;
    case Encounter::Row: {
      const int strongest = *std::max_element(e.hp.begin(), e.hp.end());
      for (int hp : e.hp) next(n - hp, hp < strongest);
      break;
    }
  }
}

// The route of a player who never steers: on x = 0, the worse gate of each pair and every lone
// gate or idle group on that line, and (the row's blocks land anywhere) the weakest block.
Outcome Unsteered(const std::vector<Encounter>& pTrack) {
  Outcome o;
  for (const Encounter& e : pTrack) {
    int& n = o.headCount;
    if (e.kind == Encounter::Gates) {
      int worst = -1;
      for (const Portal* g : e.gates) {
        if (e.gates.size() == 1 && !e.touchedInTheMiddle) continue;
        const int after = Portal::HeadCountAfter(g->portalType, g->byValue, n);
        worst = worst < 0 ? after : std::min(worst, after);
      }
      if (worst > 0) n = worst;
    } else if (e.kind == Encounter::Idle) {
      if (e.idleInTheMiddle) n += e.idle;
    } else {
      n -= *std::min_element(e.hp.begin(), e.hp.end());
      if (n < 1) {
        o.won = false;
        return o;
      }
    }
    o.peak = std::max(o.peak, n);
  }
  return o;
}

using LevelPacingTest = GameTest;

TEST_F(LevelPacingTest, TheFirstLevelsLeaveSlackAndTheLaterOnesAskForSteering) {
  namespace LM = VantoraTools::LevelManager;
  auto* sequence = platform::AssetsOf(*engine).Find<LM::Levels::LevelSequences::LevelSequence>(
      "levels/LevelSequence");
  ASSERT_NE(sequence, nullptr);
  for (int32_t index = 0; index < 14; ++index) {
    auto* data = dynamic_cast<LM::Levels::Prefabs::PrefabLevelData*>(sequence->GetLevel(index));
    ASSERT_NE(data, nullptr) << index;
    SCOPED_TRACE(data->Id());
    CustomLevel* level =
        platform::Instantiate(platform::TemplateRef<CustomLevel>(data->m_levelRef.asset()));
    ASSERT_NE(level, nullptr);
    const std::vector<Encounter> track = Read(*level);
    int routes = 0, won = 0, steeredLost = 0, peak = 0;
    EveryRoute(track, 0, Outcome{}, [&](const Outcome& o) {
      ++routes;
      won += o.won ? 1 : 0;
      steeredLost += !o.won && o.steered ? 1 : 0;
      peak = std::max(peak, o.peak);
    });
    EXPECT_GT(won, 0) << "no route wins";
    EXPECT_LT(won, routes) << "no route loses";
    EXPECT_LE(peak, 150) << "a crowd larger than the game is made for";
    if (index < 3) {
      EXPECT_EQ(steeredLost, 0) << "a route that steers toward something better still loses";
    } else {
      EXPECT_GE(peak, 50) << "the crowd never grows large";
      EXPECT_FALSE(Unsteered(track).won) << "walking down the middle wins";
    }
    engine->DestroyImmediate(&level->gameObject());
  }
}

}  // namespace
}  // namespace game_test
