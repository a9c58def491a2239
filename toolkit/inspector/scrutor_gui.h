// ScrutorGUI: the inspector's panel, a full-screen overlay with a header, two tabs (agents and
// logs), one section per inspectable behaviour of the loaded scenes (found by Scrutor::Scan) and
// a log view that mirrors every line the game writes to the log. It lives on an authored panel
// object that holds one inactive template per kind of control, and survives scene loads once
// started. Opening it always rescans and rebuilds; while open, every control refreshes itself
// each frame. A control can be pinned: docked at the bottom of the screen while the panel is
// closed, until it is released.
#pragma once

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "toolkit/inspector/scrutor.h"

namespace platform {
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace platform

namespace VantoraTools::Scrutor {

class Agent;
class Minion;
class Settings;

class ScrutorGUI : public platform::Behaviour {
 public:
  // Templates, inactive children of the panel.
  platform::Handle<platform::SceneObject> toggleAgent, fieldAgent, dropAgent, sliderAgent,
      counterAgent, minionAgent, vectorAgent, methodAgent, logAgent;
  platform::Handle<platform::RectTransform> self, content, agentsPanel, logsPanel, logsHolder,
      header;
  platform::Handle<platform::Image> background, agentsButtonImage, logsButtonImage;
  Settings* settings = nullptr;  // authored asset, changed by Resize for the rest of the run
  bool shown = false;
  std::vector<platform::Handle<Minion>> minions;
  std::vector<platform::Handle<platform::Text>> logs;
  platform::Handle<platform::RectTransform> focused;
  platform::Handle<platform::SceneObject> parent;  // the pinned control's former parent
  float width = 0;
  int index = 0;

  // The panel of the running game, when one has started.
  static ScrutorGUI* current();

  void OpenAgents();
  void OpenLogs();
  void Log(const std::string& pLog, const std::string& pTrace, platform::LogType pType);
  void ClearLogs();
  void Refresh();
  void Clear();
  // The control for one marked field of `m`, or null when its value has no control kind.
  ::VantoraTools::Scrutor::Agent* Agent(platform::Behaviour& m, const std::string& f,
                                        const Scrutor::Command& attribute);
  void Hide();
  void Show();
  void Toggle();
  void Resize(float pSize);
  void Destroy(Minion& m);
  void Destroy(::VantoraTools::Scrutor::Agent& a);
  bool Focusing() const { return static_cast<bool>(focused); }
  void Focus(platform::RectTransform& rt);
  void UnFocus();

  // The title of a section built from `record` (rich text, the settings' sizes).
  std::string Title(const Scrutor::Minion& record) const;
  // A log line's text: the type's icon, " [h:m:s] " of the local time, the message.
  static std::string LogText(const std::string& pLog, platform::LogType pType, int pHour,
                             int pMinute, int pSecond);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleLog(const std::string& logString, const std::string& stackTrace,
                 platform::LogType type);
  float HeaderSize() const;
  float ParagraphSize() const;
  platform::LogSubscription logSubscription_;
};

}  // namespace VantoraTools::Scrutor
