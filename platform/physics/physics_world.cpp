#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace {

bool ValidLayer(int layer) {
  return layer >= 0 && layer < 32;
}

uint32_t LayerIndex(int layer) {
  return static_cast<uint32_t>(layer) & 31u;
}

// Taking part in contacts: exists, enabled, on an active object, neither being destroyed.
bool TakesPart(const Collider& c) {
  const SceneObject& o = c.gameObject();
  return c.enabled() && !c.destroyRequested() && !o.destroyRequested() && o.activeInHierarchy();
}

// The bits of a float as an unsigned number that sorts in the same order as the float.
uint32_t OrderedBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Below this many keys an insertion sort beats the radix sort's fixed cost (four passes over 256
// counters); a level's step has a few dozen colliders.
constexpr size_t kRadixSortFrom = 64;

// Sorts keys whose lower 32 bits differ from each other's by their upper 32 bits, stable: in
// linear time (least significant byte first, four counting passes; `scratch` is reused between
// calls), or by insertion for few keys, which orders them the same since no two keys are equal.
void SortByUpperHalf(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch) {
  if (keys.size() < kRadixSortFrom) {
    for (size_t i = 1; i < keys.size(); ++i) {
      const uint64_t k = keys[i];
      size_t j = i;
      for (; j > 0 && keys[j - 1] > k; --j) keys[j] = keys[j - 1];
      keys[j] = k;
    }
    return;
  }
  scratch.resize(keys.size());
  for (int pass = 0; pass < 4; ++pass) {
    const int shift = 32 + 8 * pass;
    size_t counts[257] = {};
    for (uint64_t k : keys) ++counts[((k >> shift) & 0xFFu) + 1];
    for (int i = 0; i < 256; ++i) counts[i + 1] += counts[i];
    for (uint64_t k : keys) scratch[counts[(k >> shift) & 0xFFu]++] = k;
    keys.swap(scratch);
  }
}

// Clears a flag when the scope ends, also when a trigger callback throws.
struct FlagScope {
  bool& flag;
  explicit FlagScope(bool& f) : flag(f) { flag = true; }
  ~FlagScope() { flag = false; }
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
  ResetLayerCollisions();
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) c->world_ = nullptr;
}

void PhysicsWorld::Register(Collider& collider) {
  collider.world_ = this;
  collider.slot_ = colliders_.size();
  colliders_.push_back(&collider);
  // The per-step lists keep room for every registered collider (and twice as many overlapping
  // pairs), so that a step allocates nothing when colliders are switched on: a crowd's spare
  // followers going live, for one.
  if (enabled_.capacity() < colliders_.capacity()) {
    const size_t room = colliders_.capacity();
    enabled_.reserve(room);
    proxies_.reserve(room);
    sweep_.reserve(room);
    sortKeys_.reserve(room);
    sortScratch_.reserve(room);
    current_.reserve(2 * room);
    previous_.reserve(2 * room);
    entered_.reserve(2 * room);
  }
  if (collider.enabled_) {
    collider.enabledSlot_ = enabled_.size();
    enabled_.push_back(&collider);
  }
}

namespace {
// Removes a collider from a list that records each one's place in it, moving the last into it.
void RemoveAt(std::vector<Collider*>& list, size_t slot, size_t Collider::*place) {
  list[slot] = list.back();
  list[slot]->*place = slot;
  list.pop_back();
}
}  // namespace

void PhysicsWorld::Unregister(Collider& collider) {
  const size_t slot = collider.slot_;
  if (slot >= colliders_.size() || colliders_[slot] != &collider) return;
  RemoveAt(colliders_, slot, &Collider::slot_);
  if (collider.enabledSlot_ < enabled_.size() && enabled_[collider.enabledSlot_] == &collider)
    RemoveAt(enabled_, collider.enabledSlot_, &Collider::enabledSlot_);
  collider.world_ = nullptr;
}

void PhysicsWorld::EnabledChanged(Collider& collider) {
  const bool listed =
      collider.enabledSlot_ < enabled_.size() && enabled_[collider.enabledSlot_] == &collider;
  if (collider.enabled_ && !listed) {
    collider.enabledSlot_ = enabled_.size();
    enabled_.push_back(&collider);
  } else if (!collider.enabled_ && listed) {
    RemoveAt(enabled_, collider.enabledSlot_, &Collider::enabledSlot_);
  }
}

// --- Layer collision matrix ---

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
    Log::Error("[Physics] IgnoreLayerCollision(" + std::to_string(layer1) + ", " +
               std::to_string(layer2) + "): layers are numbered 0 to 31");
    return;
  }
  const uint32_t a = LayerIndex(layer1), b = LayerIndex(layer2);
  if (ignore) {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return !LayersCollide(layer1, layer2);
}

void PhysicsWorld::ResetLayerCollisions() {
  std::fill(std::begin(collides_), std::end(collides_), ~0u);
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
  return ((collides_[LayerIndex(layer1)] >> LayerIndex(layer2)) & 1u) != 0;
}

// --- Step ---

void PhysicsWorld::Step() {
  if (stepping_) {
    Log::Error("[Physics] Step was called from inside a trigger callback; the call is ignored");
    return;
  }
  FlagScope scope(stepping_);
  GatherProxies();
  FindOverlaps();
  Report();
}

void PhysicsWorld::GatherProxies() {
  proxies_.clear();
  bool anyTrigger = false;
  for (Collider* c : enabled_) {
    if (!TakesPart(*c)) continue;
    const Collider::KeptShape& kept = c->Kept();
    // A NaN would break the sort's ordering; such a collider is somewhere undefined anyway.
    if (!kept.finite) continue;
    Proxy p;
    p.collider = c;
    p.object = &c->gameObject();
    p.id = c->GetInstanceID();
    p.shape = &kept.shape;
    p.bounds = kept.bounds;
    p.layer = p.object->layer;
    p.trigger = c->isTrigger;
    anyTrigger = anyTrigger || p.trigger;
    proxies_.push_back(p);
  }
  // Without a trigger nothing can be reported, and nothing overlaps for the next step either.
  if (!anyTrigger) proxies_.clear();
  stats_ = {};
  stats_.colliders = proxies_.size();
}

void PhysicsWorld::FindOverlaps() {
  current_.clear();
  sweep_.clear();
  const size_t n = proxies_.size();
  if (n < 2) return;

  // Sweep along the axis where the centers spread most, so that fewest bounds overlap on it.
  glm::vec3 sum(0.0f), sumSquares(0.0f);
  for (const Proxy& p : proxies_) {
    const glm::vec3 c = p.bounds.center();
    sum += c;
    sumSquares += c * c;
  }
  const glm::vec3 mean = sum / static_cast<float>(n);
  const glm::vec3 variance = sumSquares / static_cast<float>(n) - mean * mean;
  int axis = 0;
  if (variance.y > variance[axis]) axis = 1;
  if (variance.z > variance[axis]) axis = 2;
  const int other1 = (axis + 1) % 3, other2 = (axis + 2) % 3;

  sortKeys_.clear();
  for (uint32_t i = 0; i < n; ++i)
    sortKeys_.push_back(static_cast<uint64_t>(OrderedBits(proxies_[i].bounds.min[axis])) << 32 | i);
  SortByUpperHalf(sortKeys_, sortScratch_);
  for (uint64_t key : sortKeys_) {
    const uint32_t i = static_cast<uint32_t>(key);
    const Bounds& b = proxies_[i].bounds;
    sweep_.push_back({b.min[axis], b.max[axis], b.min[other1], b.max[other1], b.min[other2],
                      b.max[other2], i, proxies_[i].trigger});
  }

  for (size_t i = 0; i < n; ++i) {
    const SweepEntry& si = sweep_[i];
    for (size_t j = i + 1; j < n && sweep_[j].min <= si.max; ++j) {
      const SweepEntry& sj = sweep_[j];
      if (!si.trigger && !sj.trigger) continue;
      if (si.min1 > sj.max1 || sj.min1 > si.max1 || si.min2 > sj.max2 || sj.min2 > si.max2)
        continue;
      const Proxy& p = proxies_[si.proxy];
      const Proxy& q = proxies_[sj.proxy];
      // Two colliders of one object never report each other.
      if (p.object == q.object) continue;
      if (!LayersCollide(p.layer, q.layer)) continue;
      ++stats_.boxTests;
      if (!Overlaps(*p.shape, *q.shape)) continue;
      if (p.id < q.id)
        current_.push_back({p.id, q.id, si.proxy, sj.proxy});
      else
        current_.push_back({q.id, p.id, sj.proxy, si.proxy});
    }
  }
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
    return x.low != y.low ? x.low < y.low : x.high < y.high;
  });
}

void PhysicsWorld::Report() {
  // New pairs: in the current sorted list and not in the previous one.
  entered_.clear();
  auto prev = previous_.begin();
  for (const Pair& pair : current_) {
    while (prev != previous_.end() &&
           (prev->low < pair.low || (prev->low == pair.low && prev->high < pair.high)))
      ++prev;
    const bool wasOverlapping =
        prev != previous_.end() && prev->low == pair.low && prev->high == pair.high;
    if (!wasOverlapping)
      entered_.push_back({Handle<Collider>(proxies_[pair.lowProxy].collider),
                          Handle<Collider>(proxies_[pair.highProxy].collider)});
  }
  stats_.overlapping = current_.size();
  stats_.entered = entered_.size();
  previous_.swap(current_);
  // The proxies' raw pointers are not used past this point: callbacks below may delete colliders.
  proxies_.clear();

  if (!triggerHandler_) {
    entered_.clear();
    return;
  }
  // A copy: a callback may replace the handler.
  const TriggerHandler handler = triggerHandler_;
  // Each side is checked again just before its delivery, since an earlier callback of this step
  // may have disabled, deactivated or destroyed either collider or object.
  auto deliver = [&](const Handle<Collider>& to, const Handle<Collider>& other) {
    Collider* target = to.get();
    Collider* with = other.get();
    if (!target || !with || !TakesPart(*target) || !TakesPart(*with)) return;
    handler(target->gameObject(), *with);
  };
  for (size_t i = 0; i < entered_.size(); ++i) {
    deliver(entered_[i].first, entered_[i].second);
    deliver(entered_[i].second, entered_[i].first);
  }
  entered_.clear();
}

}  // namespace platform
