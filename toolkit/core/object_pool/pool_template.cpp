/*
 * Gives the pooler one view of two kinds of source, a content template or a live scene object. The
 * constructors set at most one of the two handles and take the pool key from it; each query then
 * tries the live object first, the content template next, and a neutral default last. Content
 * placements are read from the authored JSON tree, live ones from the current transform.
 */
#include "toolkit/core/object_pool/pool_template.h"

#include "platform/scene/transform.h"

namespace VantoraTools::Core::DesignPatterns {

namespace {
// A vector of `n` numbers in the authored root node, or null when absent.
const platform::Json* Numbers(const platform::Json& tree, const char* key, size_t n) {
  // A missing key, a wrong length and a non-number all give null without an error, so the caller
  // falls back to its default.
  if (!tree.is_object() || !tree.contains(key)) return nullptr;
  const platform::Json& v = tree[key];
  if (!v.is_array() || v.size() != n) return nullptr;
  for (const platform::Json& e : v)
    if (!e.is_number()) return nullptr;
  return &v;
}
}  // namespace

PoolTemplate::PoolTemplate(const platform::Template& asset) : PoolTemplate(&asset) {}
PoolTemplate::PoolTemplate(const platform::Template* asset) : asset_(asset) {
  // The id is copied at construction and outlives the source, so a pool can still be found after
  // its template is destroyed. For null it stays 0.
  if (asset) id_ = asset->GetInstanceID();
}
PoolTemplate::PoolTemplate(platform::SceneObject& object) : PoolTemplate(&object) {}
PoolTemplate::PoolTemplate(platform::SceneObject* object) : object_(object) {
  if (object) id_ = object->GetInstanceID();
}
PoolTemplate::PoolTemplate(platform::Component& component) : PoolTemplate(&component) {}
PoolTemplate::PoolTemplate(platform::Component* component) : component_(component) {
  if (component) {
    object_ = &component->gameObject();
    // The key is the owning object's id, so a component and its scene object share one pool.
    id_ = object_->GetInstanceID();
  }
}

bool PoolTemplate::alive() const {
  // The component is not asked: if it alone is removed, the template still counts as alive through
  // its object.
  return asset_ || object_;
}

std::string PoolTemplate::name() const {
  if (const platform::SceneObject* o = object_.get()) return o->name();
  if (const platform::Template* t = asset_.get()) {
    const platform::Json& tree = t->tree();
    if (tree.is_object() && tree.contains("name") && tree["name"].is_string())
      return tree["name"].get<std::string>();
    return t->name();
  }
  return {};
}

glm::vec3 PoolTemplate::position() const {
  if (const platform::SceneObject* o = object_.get()) return o->transform().position();
  if (const platform::Template* t = asset_.get())
    if (const platform::Json* p = Numbers(t->tree(), "position", 3))
      return {(*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>()};
  return glm::vec3(0.0f);
}

glm::quat PoolTemplate::rotation() const {
  if (const platform::SceneObject* o = object_.get()) return o->transform().rotation();
  if (const platform::Template* t = asset_.get()) {
    // The authored order is x, y, z, w while glm's constructor takes w first, so [0, 0, 0, 1]
    // becomes the identity. Three numbers are read as Euler angles instead, and the exact length
    // check keeps the two forms apart.
    if (const platform::Json* q = Numbers(t->tree(), "rotation", 4))
      return glm::quat((*q)[3].get<float>(), (*q)[0].get<float>(), (*q)[1].get<float>(),
                       (*q)[2].get<float>());
    if (const platform::Json* e = Numbers(t->tree(), "rotation", 3))
      return platform::EulerToQuat(
          {(*e)[0].get<float>(), (*e)[1].get<float>(), (*e)[2].get<float>()});
  }
  return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

platform::SceneObject* PoolTemplate::MakeCopy(platform::Transform* parent) const {
  if (platform::SceneObject* o = object_.get()) return platform::Instantiate(*o, parent);
  if (const platform::Template* t = asset_.get()) return platform::Instantiate(*t, parent);
  return nullptr;
}

}  // namespace VantoraTools::Core::DesignPatterns
