// The integration checker: a panel for testers and integrators that lists, per outside service,
// whether its client is initialised and which identifiers the build is configured with (the two
// secret keys masked, one "*" per character), read when the panel opens. It is the template
// "IntegrationChecker" (assets/resources/IntegrationChecker.json), made in a tester build only
// (--tester, ?tester=1) and opened and closed there by a triple tap in the top-right corner of
// the screen; the panel's Close button closes it too.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace VantoraTools::OrlumManager {

namespace IntegrationCheckers {

class Title;
class Info;

class Panel : public platform::Behaviour {
 public:
  platform::Handle<Title> defaultTitle;
  platform::Handle<Info> defaultInfo;
  bool isActivated = false;

  bool IsActivated() const { return isActivated; }
  // Opens (builds the fifteen lines afresh) or closes (hands them back); the current state does
  // nothing.
  void SetActive(bool _value);
  // SetActive(false), for the panel's Close button.
  void Close() { SetActive(false); }

 private:
  void BuildLines();
};

// One "*" per character (UTF-8 code point) of `secret`.
std::string Masked(const std::string& secret);

}  // namespace IntegrationCheckers

class IntegrationChecker : public Core::DesignPatterns::Singleton<IntegrationChecker> {
 public:
  static constexpr const char* kTemplate = "IntegrationChecker";

  platform::Handle<IntegrationCheckers::Panel> checkerPanel;

  // Makes the checker from its template, kept across scene loads; null (logged) when it cannot.
  static IntegrationChecker* Create();
};

// The hidden opening gesture: a triple tap within the top-right corner (the outer kCorner share of
// the screen's width and height) opens a closed panel and closes an open one.
class IntegrationCheckerGesture : public platform::Behaviour {
 public:
  static constexpr float kCorner = 0.15f;

 protected:
  void Update() override;
};

}  // namespace VantoraTools::OrlumManager
