#include "monetisation/service_sdk/configuration/settings_file.h"

#include <cctype>
#include <string>

#include "platform/base/atomic_file.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/asset.h"

namespace Vantora::Internal::Configuration {

namespace {

void Report(const std::string& text) {
  platform::Log::Error("[VantoraSDK] " + text);
}

// "<file>:<line>:<column>" of a parse failure, from the front of the parser's message (the rest
// of which may quote the text around the fault, and is left out).
std::string ParsePlace(const std::string& file, const std::string& message) {
  if (!message.starts_with(file + ":")) return file;
  size_t end = file.size() + 1;
  int colons = 0;
  while (end < message.size() && (std::isdigit(static_cast<unsigned char>(message[end])) ||
                                  (message[end] == ':' && colons == 0))) {
    colons += message[end] == ':' ? 1 : 0;
    ++end;
  }
  return colons == 1 ? message.substr(0, end) : file;
}

// Whether `value` fits the field, without saying what the value is.
bool Fits(const platform::FieldInfo& field, const platform::Json& value, const std::string& where) {
  // The check signals a misfit by throwing ContentError, which becomes false here, its message
  // dropped. Other exceptions pass through to the caller.
  try {
    platform::LoadContext context(where);
    field.check(value, context);
    return true;
  } catch (const platform::ContentError&) {
    return false;
  }
}

// "<file>:<line>:<column>: <path>" of the value at `path` ("fields.GameId"), while the file's
// places are in scope.
std::string At(const std::string& file, const std::string& path) {
  return platform::PlaceOf(file + ": " + path);
}

void ReportField(const std::string& file, const std::string& path, const platform::FieldInfo& field,
                 const platform::Json& value) {
  Report(At(file, "fields." + path) + ": expects " + field.typeName + ", not " + value.type_name() +
         "; its default is used");
}

}  // namespace

SettingsFileResult ReadSettingsFields(platform::Asset& target, const std::filesystem::path& file,
                                      const char* defaultsText) {
  const std::string name = file.generic_string();
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf(target);
  if (!type) {
    Report(name + ": the asset's class is not registered; " + defaultsText);
    return SettingsFileResult::Unreadable;
  }
  if (!std::filesystem::exists(file)) {
    Report(name + " is missing; " + defaultsText);
    return SettingsFileResult::Missing;
  }
  const std::optional<std::string> text = platform::ReadWholeFile(file);
  if (!text) {
    Report(name + " cannot be read; " + defaultsText);
    return SettingsFileResult::Unreadable;
  }
  platform::Json root;
  platform::JsonPlaces places;
  try {
    root = platform::ParseJson(*text, name, 256, &places);
  } catch (const platform::ContentError& e) {
    // Malformed text, a key given twice, a number out of range: the message may quote the text
    // around the fault, so only the place is given.
    Report(ParsePlace(name, e.what()) + ": not JSON; " + defaultsText);
    return SettingsFileResult::Unreadable;
  }
  // Every report below names the line and column of the value it is about.
  const platform::JsonPlacesScope placesScope(name, root, places);
  if (!root.is_object() || !root.contains("type") || root["type"] != type->fullName) {
    const std::string wanted = "must be \"" + type->fullName + "\"; " + defaultsText;
    Report(root.is_object() && root.contains("type") ? At(name, "type") + ": " + wanted
                                                     : At(name, "") + ": \"type\" " + wanted);
    return SettingsFileResult::Unreadable;
  }
  if (!root.contains("fields")) return SettingsFileResult::Read;
  const platform::Json& fields = root["fields"];
  if (!fields.is_object()) {
    Report(At(name, "fields") + ": must be an object; " + defaultsText);
    return SettingsFileResult::Unreadable;
  }

  for (const auto& [key, value] : fields.items()) {
    const platform::FieldInfo* field = type->FindField(key);
    if (!field || !field->serialised) {
      Report(At(name, "fields." + key) + ": unknown field of " + type->fullName +
             "; it is ignored");
      continue;
    }
    const std::string where = name + ": fields." + key;
    // A record (a platform's configuration) is taken member by member.
    const platform::TypeInfo* record = platform::TypeRegistry::Global().Find(field->typeName);
    if (record && record->isPlainStruct && value.is_object()) {
      platform::Json merged = field->Read(target);
      for (const auto& [memberName, memberValue] : value.items()) {
        const platform::FieldInfo* member = record->FindField(memberName);
        const std::string path = key + "." + memberName;
        if (!member) {
          Report(At(name, "fields." + path) + ": unknown field; it is ignored");
        } else if (!Fits(*member, memberValue, where + "." + memberName)) {
          ReportField(name, path, *member, memberValue);
        } else {
          merged[memberName] = memberValue;
        }
      }
      platform::LoadContext context(where);
      field->Write(target, merged, context);
      continue;
    }
    if (!Fits(*field, value, where)) {
      ReportField(name, key, *field, value);
      continue;
    }
    platform::LoadContext context(where);
    field->Write(target, value, context);
  }
  return SettingsFileResult::Read;
}

}  // namespace Vantora::Internal::Configuration
