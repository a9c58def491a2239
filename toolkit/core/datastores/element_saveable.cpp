// Reading and writing an element's entry in its store's save record.
#include "toolkit/core/datastores/element_saveable.h"

#include <exception>
#include <utility>

#include "platform/base/log.h"

namespace VantoraTools::Core::DesignPatterns::Datastores {

std::optional<platform::Json> ElementSaveable<void>::ParseSavedRecord() const {
  if (storeSave == nullptr) return std::nullopt;
  const std::string json = storeSave->GetData(guid);
  // Empty text counts as no entry, so a first run logs no error.
  if (json.empty()) return std::nullopt;
  try {
    return platform::ParseJson(json, "element " + guid);
  } catch (const std::exception& error) {
    // The failure ends here: Initialize then passes null to FromElementSave and the element still
    // becomes initialised.
    ReportUnreadableRecord(error.what());
    return std::nullopt;
  }
}

// Also called by ReadSavedRecord, so text that is not JSON and JSON that does not fit the record
// are reported alike.
void ElementSaveable<void>::ReportUnreadableRecord(const std::string& why) const {
  platform::Log::Error("[Save] Error, fail to read the saved state of element " + guid + " (" +
                       _name + "), it starts from none: " + why);
}

void ElementSaveable<void>::WriteSavedRecord(std::string json) {
  // storeSave is null until SetStoreSave is called; saving earlier drops the text.
  if (storeSave == nullptr) {
    platform::Log::Error("[Save] Error, element " + guid + " (" + _name +
                         ") has no store save; initialise its store before saving");
    return;
  }
  storeSave->SetData(guid, std::move(json));
}

}  // namespace VantoraTools::Core::DesignPatterns::Datastores
