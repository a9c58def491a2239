// The integration checker's lines: section titles (Title) and label-value lines (Info), each a
// Prototype cloned from an authored original inside the panel, handed back when the panel closes
// and reused when it opens again.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "toolkit/core/design_patterns/prototype.h"

namespace platform {
class Text;
}

namespace VantoraTools::OrlumManager::IntegrationCheckers {

class Title : public Core::DesignPatterns::Prototype<Title> {
 public:
  platform::Handle<platform::Text> titleText;
  // The clones handed out by this original, in order.
  std::vector<platform::Handle<Title>> titles;

  // A new last line "-- <_title> --" cloned from this original.
  void AddTitle(const std::string& _title);
  // Hands back every clone this original handed out.
  void UncloneAll();

 protected:
  void OnClone() override {}
  void OnUnclone() override {}
};

class Info : public Core::DesignPatterns::Prototype<Info> {
 public:
  platform::Handle<platform::Text> titleText;
  platform::Handle<platform::Text> valueText;

  // Every Info clone handed out in this engine run, in order.
  static std::vector<platform::Handle<Info>>& infos();

  // A new last line cloned from this original: "<_title>:" (no colon for an empty title) and the
  // value.
  void AddInfo(const std::string& _title, const std::string& _value);
  // Hands back every Info clone handed out.
  static void UncloneAll();

 protected:
  void OnClone() override {}
  void OnUnclone() override {}
};

}  // namespace VantoraTools::OrlumManager::IntegrationCheckers
