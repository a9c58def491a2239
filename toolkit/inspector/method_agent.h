// MethodAgent: the inspector's control for one marked method: a sub-control per parameter
// (holding its default, or a stand-in when it has none) and an execute button that calls the
// method on the behaviour with the arguments as they stand. A text that does not read as its
// parameter's type is reported in the log and nothing is called.
#pragma once

#include <string>
#include <vector>

#include "toolkit/inspector/agent.h"
#include "toolkit/inspector/scrutor.h"

namespace platform {
struct MethodInfo;
}

namespace VantoraTools::Scrutor {

class MethodAgent : public Agent {
 public:
  platform::Handle<platform::Button> executeButton;
  std::vector<platform::Json> parametorObjects;
  std::string description;
  const platform::MethodInfo* method = nullptr;
  std::vector<platform::Handle<Agent>> parameterAgents;  // by parameter; empty handles for none

  using Agent::Load;  // the plain one stays callable beside this one
  void Load(const platform::MethodInfo& pMethod, platform::Behaviour& pBehaviour,
            const Scrutor::Command& pAttribute);
  void Tick() override;
  // Calls the method with parametorObjects; false (with the reason logged) when an argument's
  // text does not read as its type, the behaviour is gone or the call fails.
  bool Execute();

  // The argument a parameter without a default starts with.
  static platform::Json Substitute(const std::string& typeName);
};

}  // namespace VantoraTools::Scrutor
