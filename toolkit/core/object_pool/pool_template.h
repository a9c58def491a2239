// What an object pool copies: a content template (platform/content/template.h), or a live scene
// object used as one. A component stands for its scene object; the copy's matching component is
// the one a typed request hands back. Converts implicitly from each of these, so that
// ObjectPooler's operations take any of them. Holds weak references only.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/template.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

namespace VantoraTools::Core::DesignPatterns {

class PoolTemplate {
 public:
  PoolTemplate(const platform::Template& asset);  // NOLINT: implicit on purpose
  PoolTemplate(const platform::Template* asset);  // NOLINT
  template <class T>
  PoolTemplate(const platform::TemplateRef<T>& ref) : PoolTemplate(ref.asset()) {}  // NOLINT
  PoolTemplate(platform::SceneObject& object);                                      // NOLINT
  PoolTemplate(platform::SceneObject* object);                                      // NOLINT
  PoolTemplate(platform::Component& component);                                     // NOLINT
  PoolTemplate(platform::Component* component);                                     // NOLINT

  // Given and not destroyed.
  bool alive() const;
  // The template's instance id: the key of its pool (ids are never reused).
  uint64_t id() const { return id_; }
  // The template's name: its root object's name.
  std::string name() const;
  // Where the template's root stands (a content template's authored root placement).
  glm::vec3 position() const;
  glm::quat rotation() const;

  // A new copy as a child of `parent`, keeping the template's local placement; null when refused
  // (logged by the content layer).
  platform::SceneObject* MakeCopy(platform::Transform* parent) const;
  // In a copy of this template, the T that corresponds to the template's (for a component
  // template, the copy of that component; otherwise the copy root's first T). SceneObject gives
  // the copy itself.
  template <class T>
  T* PartOf(platform::SceneObject& copy) const {
    if constexpr (std::is_same_v<T, platform::SceneObject>) {
      return &copy;
    } else {
      if (platform::Component* c = component_.get())
        if (auto* typed = dynamic_cast<T*>(c)) return platform::ComponentOfCopy<T>(*typed, copy);
      return copy.GetComponent<T>();
    }
  }

 private:
  platform::Handle<const platform::Template> asset_;
  platform::Handle<platform::SceneObject> object_;
  platform::Handle<platform::Component> component_;
  uint64_t id_ = 0;
};

}  // namespace VantoraTools::Core::DesignPatterns
