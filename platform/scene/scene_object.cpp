#include "platform/scene/scene_object.h"

#include "platform/scene/behaviour_lifecycle.h"
#include "platform/scene/scene.h"

namespace platform {

SceneObject::SceneObject(std::string name, Scene* scene)
    : name_(std::move(name)), transform_(*this), scene_(scene) {}

// Children are owned through the transform's child list; the engine has already run their
// callbacks (DeleteTree) by the time this runs.
SceneObject::~SceneObject() {
  std::vector<Transform*> children = std::move(transform_.children_);
  transform_.children_.clear();
  for (Transform* child : children) {
    child->parent_ = nullptr;
    delete &child->gameObject();
  }
  // Components go in reverse order of addition.
  while (!components_.empty()) components_.pop_back();
}

SceneManager& SceneObject::scenes() const {
  return scene_->manager();
}

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  // Under an inactive parent both results are false, so the flag changes without any report.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = value;
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) scenes().lifecycle().OnActivationChanged(*this, nowActive);
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  NoteStructureChange();
  if (auto* b = raw->AsBehaviour()) scenes().lifecycle().OnBehaviourAdded(*b);
  return raw;
}

// Changes scene pointers only; root lists are left to the caller.
void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (Transform* c : transform_.children()) c->gameObject().SetSceneRecursive(scene);
}

Transform& Component::transform() const {
  return owner_->transform();
}
const std::string& Component::name() const {
  return owner_->name();
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  SceneObject::NoteStructureChange();
  gameObject().scenes().lifecycle().OnBehaviourEnabledChanged(*this);
}

void Behaviour::SetUpdateIdle(bool idle) {
  if (updateIdle_ == idle) return;
  updateIdle_ = idle;
  // Going idle costs nothing here: the next walk of the Update calls leaves it out as it passes.
  if (!idle && registered_) gameObject().scenes().lifecycle().OnUpdateResumed(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject().activeInHierarchy();
}

}  // namespace platform
