// Tester commands from outside the program (the browser page's hook `window.throng.command` in a
// tester build): a method that the in-game inspector offers testers a RUN button for (one
// registered with the "Command" annotation), called by the reflected type's full name and the
// method's name with JSON arguments, on every active and enabled behaviour of that type (or a
// subclass) in the loaded scenes, as the inspector's button would call it.
//
//   {"type": "PlayerController", "method": "AddPlayerCharacter", "args": [999]}
#pragma once

#include <string>

#include "platform/base/json_io.h"

namespace platform {

class Engine;

struct TesterCommandResult {
  int called = 0;     // behaviours the method ran on
  std::string error;  // why nothing ran; empty when it ran
};

// Refused (nothing runs) outside a tester build, for a command that is not an object with a
// "type" and a "method" text and an optional "args" array, an unknown type, a method without the
// "Command" annotation, no live behaviour of the type, or arguments that do not fit the method.
TesterCommandResult RunTesterCommand(Engine& engine, const Json& command);

}  // namespace platform
