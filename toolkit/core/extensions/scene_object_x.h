// Helpers on scene objects, transforms and components: layers, find-or-add, copying a component's
// authored fields, the closest object of a class, direct children, and destruction that waits for
// the end of the frame.
#pragma once

#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/engine.h"

namespace VantoraTools::Core::Extensions {

struct ComponentX {
  // Copies every registered field of `other` into `comp` when both are of exactly the same
  // registered class; returns `comp`, or null (nothing copied) when the classes differ or are not
  // registered. A field whose copy fails logs "GetCopyOf error" and the copy goes on.
  static platform::Component* CopyFieldsOf(platform::Component& comp,
                                           const platform::Component& other);
  template <class T>
  static T* CopyFieldsOf(T& comp, const T& other) {
    return dynamic_cast<T*>(CopyFieldsOf(static_cast<platform::Component&>(comp),
                                         static_cast<const platform::Component&>(other)));
  }
};

struct SceneObjectX {
  // With `recursively`, every descendant gets the layer too.
  static void SetLayer(platform::SceneObject& sceneObject, int layer, bool recursively = false);

  template <class T>
  static T* GetOrAddComponent(platform::SceneObject& sceneObject) {
    if (T* existing = sceneObject.GetComponent<T>()) return existing;
    return sceneObject.AddComponent<T>();
  }

  // A new T on the object with the fields of `componentToCopy`.
  template <class T>
  static T* CopyComponent(platform::SceneObject& sceneObject, const T& componentToCopy) {
    T* added = sceneObject.AddComponent<T>();
    ComponentX::CopyFieldsOf(*added, componentToCopy);
    return added;
  }

  // Of all live objects of class T in the loaded scenes, the one closest to `center` (the first
  // found wins a tie); null when there is none.
  template <class T>
  static T* FindClosestObjectsOfType(const glm::vec3& center) {
    T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (T* candidate : platform::engine().FindObjectsOfType<T>()) {
      const glm::vec3 d = candidate->transform().position() - center;
      const float distance = glm::dot(d, d);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = candidate;
      }
    }
    return best;
  }
};

struct ObjectX {
  // Destroys at the end of the frame and returns null, so callers can clear their reference in
  // one statement. `forceImmediate` has no effect in the game (destruction is always deferred).
  template <class T>
  static T* SafeDestroy(T* obj, bool forceImmediate = false) {
    (void)forceImmediate;
    if (obj) platform::engine().Destroy(obj);
    return nullptr;
  }
};

struct TransformX {
  // Direct children, in order.
  static std::vector<platform::Transform*> GetOnlyChildren(const platform::Transform& container);
  template <class T>
  static std::vector<T*> GetOnlyChildrenOfType(const platform::Transform& container) {
    std::vector<T*> out;
    for (platform::Transform* child : container.children())
      if (T* t = child->gameObject().template GetComponent<T>()) out.push_back(t);
    return out;
  }
  static void SafeDestroyChildren(platform::Transform& container, bool forceImmediate = false);
  template <class T>
  static void SafeDestroyChildrenOfType(platform::Transform& container,
                                        bool forceImmediate = false) {
    for (T* child : GetOnlyChildrenOfType<T>(container))
      ObjectX::SafeDestroy(&child->gameObject(), forceImmediate);
  }
};

}  // namespace VantoraTools::Core::Extensions
