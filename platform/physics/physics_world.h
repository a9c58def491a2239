// Trigger detection between colliders, stepped at the fixed interval. The engine owns one world,
// installs it (colliders made while it is installed register with it and leave it when they go),
// and sets the handler that receives its trigger reports. Each step finds the pairs of colliders that overlap
// now and did not at the previous step (one of them a trigger, their layers colliding) and reports
// each such pair once to both objects, lower instance id first. Two colliders of one object never
// make a pair; a collider whose object's layer is outside 0..31 uses the layer's low five bits.
//
// Broad phase: sort-and-sweep along the axis on which the colliders' centers spread most, then a
// box test on the other two axes, then the exact shape test. The previous step's overlaps are kept
// as pairs of instance ids (never pointers), so a collider destroyed between steps leaves nothing
// behind. Buffers are reused from step to step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/physics/shapes.h"
#include "platform/scene/object.h"

namespace platform {

class Collider;
class SceneObject;

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();  // colliders still registered are detached, never touched again
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Receives each newly overlapping pair, once for each side: the object whose behaviours are told
  // and the other collider. Without a handler, steps find contacts and report them to no one.
  using TriggerHandler = std::function<void(SceneObject& target, Collider& other)>;
  void SetTriggerHandler(TriggerHandler handler) { triggerHandler_ = std::move(handler); }

  // One physics step: reports every newly overlapping pair to the trigger handler. Trigger
  // callbacks may create, disable, deactivate or destroy colliders and objects (also immediately);
  // a pair is delivered only while both colliders exist, are enabled and their objects active and
  // not being destroyed. Calling Step from inside a trigger callback is refused with an error.
  void Step();

  // --- Layer collision matrix (every pair of layers collides until told otherwise) ---
  // Symmetric. Layers outside 0..31 are refused with an error.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  // Every pair collides again.
  void ResetLayerCollisions();

  // --- Readings ---
  size_t colliderCount() const { return colliders_.size(); }
  struct StepStats {
    size_t colliders = 0;    // taking part in the step
    size_t boxTests = 0;     // pairs that reached the narrow phase (bounds overlap, filters passed)
    size_t overlapping = 0;  // pairs overlapping at the end of the step
    size_t entered = 0;      // pairs found newly overlapping
  };
  const StepStats& lastStep() const { return stats_; }

 private:
  friend class Collider;
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void EnabledChanged(Collider& collider);
  bool LayersCollide(int layer1, int layer2) const;
  void GatherProxies();
  void FindOverlaps();
  void Report();

  TriggerHandler triggerHandler_;

  struct Proxy {
    Collider* collider;
    SceneObject* object;
    uint64_t id;
    const WorldShape* shape;  // the collider's kept shape, unchanged until the step's callbacks
    Bounds bounds;
    int layer;
    bool trigger;
  };
  // What the sweep reads of a proxy, packed for a cache-friendly inner loop: the bounds along the
  // sweep axis, then along the two others.
  struct SweepEntry {
    float min, max;
    float min1, max1, min2, max2;
    uint32_t proxy;
    bool trigger;
  };
  struct Pair {
    uint64_t low, high;  // instance ids, low < high
    uint32_t lowProxy, highProxy;
  };
  struct Entered {
    Handle<Collider> first, second;
  };

  std::vector<Collider*> colliders_;
  // The enabled ones, which alone a step looks at (a crowd's followers keep theirs disabled).
  std::vector<Collider*> enabled_;
  uint32_t collides_[32];  // bit b of collides_[a]: layers a and b collide

  std::vector<Proxy> proxies_;
  std::vector<SweepEntry> sweep_;
  std::vector<uint64_t> sortKeys_, sortScratch_;  // (ordered bits of min, proxy index)
  std::vector<Pair> current_;
  std::vector<Pair> previous_;
  std::vector<Entered> entered_;
  StepStats stats_;
  bool stepping_ = false;
};

}  // namespace platform
