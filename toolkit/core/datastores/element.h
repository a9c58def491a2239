// An element of a data store: an authored data asset with a stable GUID and a name, initialised
// once, with callbacks that wait for that initialisation. Authored as
//   {"type": "Full.Element.Type", "fields": {"guid": "...", "_name": "Sword", ...}}
// and registered with THRONG_REFLECT listing ElementSaveable<> or Element as its base; a store
// holds its own copy of each element it names (see store.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/asset.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {

class Element : public platform::Asset {
 public:
  // Generated when the element is created; authored assets keep their stored value.
  std::string guid;
  std::string _name = "Unnamed";
  bool initialized = false;
  // Callbacks waiting for Initialize, in order of addition.
  std::vector<std::function<void()>> OnInitialize;

  Element();
  ~Element() override = default;

  const std::string& Guid() const { return guid; }
  const std::string& Name() const { return _name; }

  // Sets initialized, then calls each waiting callback once, in order of addition, and drops
  // them. A callback may add further callbacks (they run at once) or initialise again.
  virtual void Initialize();

  // Runs _OnInitialize now when already initialised, else keeps it for Initialize.
  void AfterInitialization(std::function<void()> _OnInitialize);
};

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
