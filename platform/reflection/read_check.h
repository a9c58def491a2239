// Checks that run while authored content is read: attached to the field registered last, a check
// runs right after that field's value was written, with the load context, so that a refusal names
// the file and the field ("<file>: .fields.m_resetIndex: ...").
#pragma once

#include <utility>

#include "platform/reflection/load_context.h"
#include "platform/reflection/type_registry.h"

namespace platform {

// `check(const C& self, const LoadContext& context)` calls context.Fail to refuse the value.
template <class C, class Check>
void CheckAfterRead(TypeBuilder<C>& type, Check check) {
  FieldInfo& field = type.info().fields.back();
  auto read = std::move(field.fromJson);
  field.fromJson = [read = std::move(read), check](void* self, const Json& value,
                                                   LoadContext& context) {
    read(self, value, context);
    check(*static_cast<const C*>(self), context);
  };
}

}  // namespace platform
