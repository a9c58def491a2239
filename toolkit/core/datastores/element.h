// An element of a data store: an authored asset with a stable GUID and a name, initialised
// once, with callbacks that wait for that initialisation.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace VantoraTools::Core::DesignPatterns::Datastores {

class Element {
 public:
  // Generated when the element is created; authored assets keep their stored value.
  std::string guid;
  std::string _name = "Unnamed";
  bool initialized = false;
  // Callbacks waiting for Initialize, in order of addition.
  std::vector<std::function<void()>> OnInitialize;

  Element();
  virtual ~Element() = default;

  const std::string& Guid() const { return guid; }
  const std::string& Name() const { return _name; }

  // Sets initialized, then calls each waiting callback once, in order of addition, and drops
  // them. A callback may add further callbacks (they run at once) or initialise again.
  virtual void Initialize();

  // Runs _OnInitialize now when already initialised, else keeps it for Initialize.
  void AfterInitialization(std::function<void()> _OnInitialize);
};

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
