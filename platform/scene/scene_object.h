// A named object in a scene: a transform, an active flag, a layer and an ordered list of
// components. A scene object owns its components and its child objects; a scene owns its root
// objects. Create objects through Engine::CreateObject (SceneManager::CreateObject) or Instantiate,
// never with new.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;
class SceneManager;

// Flags on a scene object for the tools that list or show the scene (values as stored).
enum class HideFlags : uint32_t {
  None = 0,
  HideInHierarchy = 1,  // left out of hierarchy listings, with everything below it
};

namespace detail {
// Component lookups by type without a dynamic cast per component: for each requested type T, the
// answer for every concrete component class met so far (the offset from Component to T, or none),
// found by one dynamic cast the first time a class is met. Offsets are fixed per class, since no
// component class inherits virtually.
template <class T>
class ComponentCast {
 public:
  static T* From(Component* c) {
    const std::type_info* type = &typeid(*c);
    if constexpr (std::is_base_of_v<Component, T>)
      if (type == &typeid(T)) return static_cast<T*>(c);
    auto& known = Known();
    auto it = std::lower_bound(known.begin(), known.end(), type,
                               [](const Seen& s, const std::type_info* t) { return s.type < t; });
    if (it == known.end() || it->type != type) {
      T* cast = dynamic_cast<T*>(c);
      const std::ptrdiff_t offset =
          cast ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(c) : kNotA;
      it = known.insert(it, Seen{type, offset});
    }
    if (it->offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->offset);
  }

 private:
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  struct Seen {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  static std::vector<Seen>& Known() {
    static std::vector<Seen> known;  // sorted by type
    return known;
  }
};
}  // namespace detail

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  // The scene model this object lives in (its clock, screen, routines and bookkeeping).
  SceneManager& scenes() const;

  // Physics layer, 0 to 31.
  int layer = 0;
  std::string tag = "Untagged";
  // Bits of HideFlags: how tools that show the scene treat this object. Nothing else reads them.
  uint32_t hideFlags = 0;

  // Moves on whenever any object anywhere gains or loses a component, changes parent or is
  // deleted, or a behaviour is enabled or disabled: what a cached answer about the shape of a
  // tree (which canvases are roots, whether a subtree holds layout components) is checked
  // against. Never reused within a run.
  static uint64_t structureSerial() { return structureSerial_; }
  // Called by the scene model and the bookkeeping at each such change.
  static void NoteStructureChange() { ++structureSerial_; }

  // --- Activation ---
  bool activeSelf() const { return activeSelf_; }
  // Active itself and all of its ancestors.
  bool activeInHierarchy() const;
  // Runs the enable or disable callbacks of every behaviour whose state changes, parents first.
  void SetActive(bool value);

  // --- Components ---
  // Adds a component; on an active object its creation and enable callbacks run inside the call.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponent(std::move(component));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Lookups see components that are waiting for destruction until the end of the frame.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = detail::ComponentCast<T>::From(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = detail::ComponentCast<T>::From(c.get())) out.push_back(t);
  }
  // This object and its descendants, depth first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitDepthFirst(includeInactive, [&](const SceneObject& o) {
      o.GetComponents(out);
      return true;
    });
    return out;
  }
  // This object and then its ancestors up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const SceneObject& o = t->gameObject();
      if (!includeInactive && !o.activeInHierarchy()) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const SceneObject& o = t->gameObject();
      if (includeInactive || o.activeInHierarchy()) o.GetComponents(out);
    }
    return out;
  }

  // Visits this object and its descendants depth first; the visitor returns false to stop.
  // Inactive objects (and their subtrees) are skipped unless includeInactive.
  template <class F>
  bool VisitDepthFirst(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    return VisitImpl(includeInactive, visit);
  }

 private:
  friend class BehaviourRegistry;  // removes destroyed components
  friend class Scene;
  friend class SceneManager;
  friend class Transform;
  SceneObject(std::string name, Scene* scene);

  template <class F>
  bool VisitImpl(bool includeInactive, F& visit) const {
    if (!visit(*this)) return false;
    for (Transform* child : transform_.children()) {
      const SceneObject& c = child->gameObject();
      if (!includeInactive && !c.activeSelf()) continue;
      if (!c.VisitImpl(includeInactive, visit)) return false;
    }
    return true;
  }
  void SetSceneRecursive(Scene* scene);

  static inline uint64_t structureSerial_ = 1;

  std::string name_;
  Transform transform_;
  Scene* scene_;
  bool activeSelf_ = true;
  std::vector<std::unique_ptr<Component>> components_;
};

// Defined here because it needs the complete SceneObject.
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace platform
