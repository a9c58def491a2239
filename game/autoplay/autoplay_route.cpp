// The built-in player's lane choice. The next obstacle ahead (a group of gates side by side, or a
// block row) is cut into lanes: stretches of x on which the leader touches exactly one gate or
// block, or none. Each lane's outcome is the head count after it (0 when the crowd would be used
// up); the mode takes the highest or the lowest, the nearest lane on a tie, and steers to the
// lane's middle, where the leader is farthest from the neighbours.
#include "game/autoplay/autoplay_route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "game/crowd/crowd_member.h"
#include "game/crowd/player_controller.h"
#include "game/track/block.h"
#include "game/track/block_row.h"
#include "game/track/custom_level.h"
#include "game/track/portal.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace {

// Resolution of the lane search along x.
constexpr float kStep = 0.05f;
// Gates whose fronts lie this close along z belong to one group.
constexpr float kGroupDepth = 1.0f;
// Lateral speed assumed when judging whether an idle character can be reached in time, units
// per second of lateral travel per unit of forward travel (the player steers at about 15 units
// per second while the crowd walks 8).
constexpr float kLateralPerForward = 0.6f;
// Forward room kept between an idle character and the obstacle after it.
constexpr float kIdleMargin = 3.0f;

// One thing the leader can touch in an obstacle: its x extent and the head count after it. Its
// text for messages is made only for the choice taken (Describe).
struct Choice {
  LaneSpan span;
  int outcome;                     // head count after it; below 1: the crowd is used up
  const Portal* portal = nullptr;  // a gate; else a block of `hp` hit points
  int hp = 0;
};

std::string Describe(const Choice& pChoice) {
  if (const Portal* p = pChoice.portal)
    return "gate " + Portal::LabelFor(p->portalType, p->byValue);
  return "block " + std::to_string(pChoice.hp);
}

struct Obstacle {
  float frontZ = std::numeric_limits<float>::max();  // nearest z of its volumes
  std::vector<Choice> choices;
  int freeOutcome = 0;  // head count when touching nothing (unchanged)
};

// The first collider of pObject's active tree. pActive: pObject is known to be active in the
// hierarchy, so a collider of its own is the first one (without walking up again).
std::optional<platform::Bounds> BoundsOf(const platform::SceneObject& pObject,
                                         bool pActive = false) {
  auto* collider = pActive ? pObject.GetComponent<platform::Collider>() : nullptr;
  if (!collider) collider = pObject.GetComponentInChildren<platform::Collider>();
  if (!collider || !collider->enabled()) return std::nullopt;
  return collider->bounds();
}

bool Alive(const platform::SceneObject& pObject) {
  return !pObject.destroyRequested() && pObject.activeInHierarchy();
}

// The gates ahead, grouped by z, and the block rows ahead: the nearest one.
std::optional<Obstacle> NextObstacle(const LevelContents& pLevel, float pLeaderBackZ,
                                     int pHeadCount) {
  std::optional<Obstacle> next;
  auto consider = [&](Obstacle&& pObstacle) {
    if (pObstacle.choices.empty()) return;
    if (!next || pObstacle.frontZ < next->frontZ) next = std::move(pObstacle);
  };

  // Gates: the nearest group of gates side by side ahead in which none was used yet (walking
  // through one gate of a pair passes the pair).
  struct Gate {
    platform::Bounds bounds;
    const Portal* portal;
    bool used;
  };
  std::vector<Gate> gates;
  for (const auto& handle : pLevel.portals) {
    const Portal* portal = handle.get();
    if (!portal || !Alive(portal->gameObject())) continue;
    const platform::Collider* trigger = portal->trigger();
    if (!trigger) continue;
    const platform::Bounds b = trigger->bounds();
    if (b.max.z > pLeaderBackZ) gates.push_back({b, portal, !trigger->enabled()});
  }
  std::sort(gates.begin(), gates.end(),
            [](const Gate& a, const Gate& b) { return a.bounds.min.z < b.bounds.min.z; });
  for (size_t first = 0; first < gates.size();) {
    size_t end = first;
    bool used = false;
    while (end < gates.size() && gates[end].bounds.min.z <= gates[first].bounds.min.z + kGroupDepth)
      used |= gates[end++].used;
    if (!used) {
      Obstacle group;
      group.frontZ = gates[first].bounds.min.z;
      group.freeOutcome = pHeadCount;
      for (size_t i = first; i < end; ++i) {
        const Portal& p = *gates[i].portal;
        group.choices.push_back(
            {{gates[i].bounds.min.x, gates[i].bounds.max.x},
             HeadCountAfterGate(static_cast<int>(p.portalType), p.byValue, pHeadCount),
             &p,
             0});
      }
      consider(std::move(group));
      break;
    }
    first = end;
  }

  // Block rows: every block of a row that still stands; a row costs the hit points of the block
  // touched. An outcome below 1 uses the crowd up, the lower the stronger the block.
  for (const auto& handle : pLevel.rows) {
    const BlockRow* row = handle.get();
    if (!row || row->destroyed() || !Alive(row->gameObject())) continue;
    Obstacle wall;
    wall.freeOutcome = pHeadCount;
    for (const auto& handle : row->blocks()) {
      const Block* block = handle.get();
      if (!block || !Alive(block->gameObject())) continue;
      const std::optional<platform::Bounds> b = BoundsOf(block->gameObject(), true);
      if (!b || b->max.z <= pLeaderBackZ) continue;
      wall.frontZ = std::min(wall.frontZ, b->min.z);
      const int hp = block->hp();
      wall.choices.push_back({{b->min.x, b->max.x}, pHeadCount - hp, nullptr, hp});
    }
    consider(std::move(wall));
  }
  return next;
}

// Which span the leader touches with its centre at x: its index, kNone for none, kSeveral for
// more than one.
constexpr long kNone = -1, kSeveral = -3;
bool Touches(float pX, float pHalfWidth, const LaneSpan& pSpan) {
  return pX + pHalfWidth >= pSpan.minX && pX - pHalfWidth <= pSpan.maxX;
}
long Touched(const std::vector<LaneSpan>& pSpans, float pX, float pHalfWidth) {
  long touched = kNone;
  for (size_t i = 0; i < pSpans.size(); ++i) {
    if (!Touches(pX, pHalfWidth, pSpans[i])) continue;
    if (touched != kNone) return kSeveral;
    touched = static_cast<long>(i);
  }
  return touched;
}

// The x tried for a limit, kept while the limit stays the same (it does for a whole level).
const std::vector<float>& StepsUpTo(float pLimit) {
  static std::vector<float> steps;
  static float stepsLimit = std::numeric_limits<float>::quiet_NaN();
  if (!(stepsLimit == pLimit)) {
    stepsLimit = pLimit;
    steps.clear();
    for (float x = -pLimit; x <= pLimit + 1e-4f; x += kStep) steps.push_back(x);
  }
  return steps;
}

}  // namespace

void FindLanes(const std::vector<LaneSpan>& pSpans, float pLimit, float pHalfWidth,
               std::vector<Lane>& pLanes) {
  pLanes.clear();
  const std::vector<float>& xs = StepsUpTo(pLimit);
  // Whether a span is touched only grows and then only falls along the tried x (float sums are
  // monotonic), so each span is touched on one run of steps: the steps where any span starts or
  // stops being touched cut the x into stretches on which the touched span stays the same.
  static std::vector<size_t> cuts;
  cuts.clear();
  cuts.push_back(0);
  cuts.push_back(xs.size());
  for (const LaneSpan& s : pSpans) {
    const auto begin = std::partition_point(xs.begin(), xs.end(),
                                            [&](float x) { return !(x + pHalfWidth >= s.minX); });
    const auto end = std::partition_point(xs.begin(), xs.end(),
                                          [&](float x) { return x - pHalfWidth <= s.maxX; });
    if (begin >= end) continue;
    cuts.push_back(static_cast<size_t>(begin - xs.begin()));
    cuts.push_back(static_cast<size_t>(end - xs.begin()));
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  bool open = false;   // the last lane is being extended
  long previous = -2;  // span touched on the previous stretch (-1 none)
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const size_t first = cuts[k], last = cuts[k + 1] - 1;
    const long current = Touched(pSpans, xs[first], pHalfWidth);
    if (current == kSeveral) {
      open = false;
      previous = -2;
      continue;
    }
    if (open && current == previous) {
      pLanes.back().to = xs[last];
      continue;
    }
    pLanes.push_back({xs[first], xs[last], current});
    open = true;
    previous = current;
  }
}

namespace {

RouteTarget Toward(const Obstacle& pObstacle, const Lane& pLane) {
  return {
      (pLane.from + pLane.to) * 0.5f,
      pLane.span >= 0 ? Describe(pObstacle.choices[static_cast<size_t>(pLane.span)]) : "free lane",
      true};
}

int OutcomeOf(const Obstacle& pObstacle, const Lane& pLane) {
  return pLane.span >= 0 ? pObstacle.choices[static_cast<size_t>(pLane.span)].outcome
                         : pObstacle.freeOutcome;
}

}  // namespace

bool ParseAutoplayMode(const std::string& pName, AutoplayMode& pMode) {
  if (pName == "best") {
    pMode = AutoplayMode::Best;
    return true;
  }
  if (pName == "worst") {
    pMode = AutoplayMode::Worst;
    return true;
  }
  return false;
}

const char* AutoplayModeName(AutoplayMode pMode) {
  return pMode == AutoplayMode::Best ? "best" : "worst";
}

int HeadCountAfterGate(int pType, int pValue, int pHeadCount) {
  return Portal::HeadCountAfter(static_cast<Portal::PortalTypes>(pType), pValue, pHeadCount);
}

void LevelContents::Refresh(const CustomLevel& pLevel) {
  if (levelId == pLevel.GetInstanceID()) return;
  levelId = pLevel.GetInstanceID();
  const platform::SceneObject& root = pLevel.gameObject();
  portals.assign(0, nullptr);
  rows.assign(0, nullptr);
  characters.assign(0, nullptr);
  for (Portal* p : root.GetComponentsInChildren<Portal>(true)) portals.emplace_back(p);
  for (BlockRow* r : root.GetComponentsInChildren<BlockRow>(true)) rows.emplace_back(r);
  for (Player_Character* c : root.GetComponentsInChildren<Player_Character>(true))
    characters.emplace_back(c);
}

RouteTarget ChooseRoute(const PlayerController& pCrowd, const CustomLevel& pLevel,
                        AutoplayMode pMode) {
  LevelContents contents;
  return ChooseRoute(pCrowd, pLevel, pMode, contents);
}

RouteTarget ChooseRoute(const PlayerController& pCrowd, const CustomLevel& pLevel,
                        AutoplayMode pMode, LevelContents& pContents) {
  pContents.Refresh(pLevel);
  const glm::vec3 root = pCrowd.transform().position();
  float halfWidth = 0.3f, backZ = root.z, frontZ = root.z;
  if (const Player_Character* leader = pCrowd.leaderCharacter())
    if (std::optional<platform::Bounds> b = BoundsOf(leader->gameObject())) {
      halfWidth = b->size().x * 0.5f;
      backZ = b->min.z;
      frontZ = b->max.z;
    }
  const float limit = pCrowd.xMovementLimit;

  // Held at a block: stay on it (moving would hand the hold to a neighbour).
  if (const Block* held = pCrowd.currentBlock(); held && pCrowd.blocked())
    if (std::optional<platform::Bounds> b = BoundsOf(held->gameObject()))
      return {std::clamp(b->center().x, -limit, limit), "held block", true};

  const int headCount = pCrowd.followerCount() + 1;
  const std::optional<Obstacle> next = NextObstacle(pContents, backZ, headCount);
  std::optional<RouteTarget> lane;
  if (next) {
    static std::vector<LaneSpan> spans;
    static std::vector<Lane> lanes;
    spans.clear();
    for (const Choice& c : next->choices) spans.push_back(c.span);
    FindLanes(spans, limit, halfWidth, lanes);
    const Lane* chosen = nullptr;
    for (const Lane& l : lanes) {
      if (!chosen) {
        chosen = &l;
        continue;
      }
      const int outcome = OutcomeOf(*next, l), chosenOutcome = OutcomeOf(*next, *chosen);
      const bool better =
          pMode == AutoplayMode::Best ? outcome > chosenOutcome : outcome < chosenOutcome;
      const bool tie = outcome == chosenOutcome;
      const auto distance = [&](const Lane& c) {
        return std::abs((c.from + c.to) * 0.5f - root.x);
      };
      if (better || (tie && distance(l) < distance(*chosen))) chosen = &l;
    }
    if (chosen) lane = Toward(*next, *chosen);
  }

  // An idle character ahead that leaves room to swing back to the chosen lane in time.
  if (pMode == AutoplayMode::Best) {
    const Player_Character* nearest = nullptr;
    float nearestZ = std::numeric_limits<float>::max();
    for (const auto& handle : pContents.characters) {
      const Player_Character* c = handle.get();
      if (!c || !c->isPickup || !Alive(c->gameObject())) continue;
      const glm::vec3 at = c->transform().position();
      if (at.z < frontZ - 0.5f || at.z >= nearestZ) continue;
      if (std::abs(at.x) > limit + halfWidth + 1.3f) continue;  // off the track
      const float ahead = at.z - frontZ;
      if (std::abs(at.x - root.x) * kLateralPerForward > ahead + 1.0f) continue;  // too late
      if (lane && next) {
        const float swing = std::abs(lane->x - at.x) * kLateralPerForward + kIdleMargin;
        if (at.z + swing > next->frontZ) continue;
      }
      nearest = c;
      nearestZ = at.z;
    }
    if (nearest)
      return {std::clamp(nearest->transform().position().x, -limit, limit), "idle character", true};
  }
  if (lane) return *lane;
  return {};
}
