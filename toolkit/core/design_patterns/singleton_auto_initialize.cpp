/*
 * Scans the type registry once per engine run, builds a component from the factory of each
 * concrete subclass found, and puts it on a new scene object that is kept across scene loads. A
 * class whose factory makes something else is logged and skipped, and the scan goes on.
 */
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

#include <memory>

#include "platform/engine/startup.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "toolkit/core/design_patterns/engine_run.h"
#include "toolkit/core/design_patterns/singleton_support.h"

namespace VantoraTools::Core::DesignPatterns {

namespace {
constexpr const char* kBaseName = "VantoraTools.Core.DesignPatterns.SingletonAutoInitialize";
Helpers::RunScoped<bool> g_done;
}  // namespace

void SingletonAutoInitialize<>::InitializeAll(platform::Engine& engine) {
  if (g_done.Get()) return;
  // Set before the loop, so a call made while the components are being created returns at once
  // instead of creating them twice.
  g_done.Get() = true;
  // Registered classes only: the registry holds the program's own classes, each once.
  for (const platform::TypeInfo* type :
       platform::TypeRegistry::Global().ConcreteSubclassesOf(kBaseName)) {
    std::unique_ptr<platform::Object> made = type->factory();
    auto* component = dynamic_cast<platform::Component*>(made.get());
    if (!component) {
      platform::Log::Error("SingletonAutoInitialize: " + type->fullName +
                           " does not make a component; it is skipped");
      continue;
    }
    // Released only after the cast has succeeded: a rejected object is still deleted by `made`,
    // and an accepted one passes to the scene object through the new pointer.
    made.release();
    platform::SceneObject* object = engine.CreateObject(type->fullName);
    object->AddComponent(std::unique_ptr<platform::Component>(component));
    Helpers::KeepAcrossScenes(*object);
  }
}

}  // namespace VantoraTools::Core::DesignPatterns

THRONG_REFLECT(VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>,
               "VantoraTools.Core.DesignPatterns.SingletonAutoInitialize", platform::Behaviour) {}
