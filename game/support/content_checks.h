// Refusing authored values the game cannot play. A check attached to a registered field turns a
// problem into a content error naming the file, the place, the object and the field:
// - RefuseOnLoad looks at the field's value alone, both when a template is checked at load and
//   whenever the field is written (a copy being built, the inspector);
// - RefuseOnBuild looks at the whole component after the field is written, so it can compare
//   fields; it runs when a copy is built (fields are written in registration order, so a check on
//   a later field sees the earlier ones), which refuses the copy and leaves nothing of it.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

// Attaches `pProblem` to the field `pMember`, registered last on `pType`: a non-empty text for
// the value refuses it.
template <class C, class V>
void RefuseOnLoad(platform::TypeBuilder<C>& pType, V C::*pMember,
                  std::function<std::string(const V&)> pProblem) {
  platform::FieldInfo& field = pType.info().fields.back();
  field.check = [problem = pProblem](const platform::Json& value, platform::LoadContext& context) {
    V scratch{};
    platform::FieldCodec<V>::FromJson(scratch, value, context);
    if (const std::string what = problem(scratch); !what.empty()) context.FailReference(what);
  };
  auto read = std::move(field.fromJson);
  field.fromJson = [read = std::move(read), pMember, problem = std::move(pProblem)](
                       void* self, const platform::Json& value, platform::LoadContext& context) {
    read(self, value, context);
    const std::string what = problem(static_cast<C*>(self)->*pMember);
    if (!what.empty()) context.FailReference(what);
  };
}

// Attaches `pProblem` to the field registered last on `pType`: after the field is written into a
// component, a non-empty text refuses the copy being built.
template <class C>
void RefuseOnBuild(platform::TypeBuilder<C>& pType, std::function<std::string(C&)> pProblem) {
  platform::FieldInfo& field = pType.info().fields.back();
  auto read = std::move(field.fromJson);
  field.fromJson = [read = std::move(read), problem = std::move(pProblem)](
                       void* self, const platform::Json& value, platform::LoadContext& context) {
    read(self, value, context);
    const std::string what = problem(*static_cast<C*>(self));
    if (!what.empty()) context.FailReference(what);
  };
}

// Where an object sits, for run-time messages: "<root name>: path/below/root".
std::string ContentPlace(const platform::SceneObject& pObject);
