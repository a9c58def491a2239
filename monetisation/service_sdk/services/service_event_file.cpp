/*
 * Stamps JSON lines with the UTC time and appends them to a file whose path is fixed when the
 * object is made, which needs a running engine.
 */
#include "monetisation/service_sdk/services/service_event_file.h"

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace Vantora::Internal::Services {

ServiceEventFile::ServiceEventFile(const std::string& fileName)
    : file_(platform::engine().config().dataDir / fileName) {}

void ServiceEventFile::Write(platform::Json line) {
  line["time"] = platform::FormatUtcIso8601(platform::engine().clock().UtcNow());
  // Indent -1 keeps the object on one line, and invalid UTF-8 is replaced where dump would
  // otherwise throw.
  WriteText(line.dump(-1, ' ', false, platform::Json::error_handler_t::replace));
}

void ServiceEventFile::WriteText(const std::string& jsonText) {
  std::string failure;
  if (file_.Append(jsonText, failure)) {
    lastWriteFailed_ = false;
    return;
  }
  // Only the first failure in a row is logged; a successful write arms the warning again.
  if (!lastWriteFailed_)
    platform::Log::Warning("[VantoraSDK] Event dropped, " + file_.file().generic_string() + ": " +
                           failure);
  lastWriteFailed_ = true;
}

}  // namespace Vantora::Internal::Services
