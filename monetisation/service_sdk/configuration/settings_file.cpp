/*
 * Fills an asset's reflected fields from a JSON file and logs an error for each fault it meets.
 * ReadSettingsFields first checks the file as a whole, and a failure there returns before the
 * target is touched. After that it takes the fields one by one, and Fits tests a value before it
 * is written, so a bad one costs only itself. Read can therefore be returned even though faults
 * were logged.
 */
#include "monetisation/service_sdk/configuration/settings_file.h"

#include <string>

#include "platform/base/atomic_file.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/scene/asset.h"
#include "platform/reflection/type_registry.h"

namespace Vantora::Internal::Configuration {

namespace {

void Report(const std::string& text) {
  platform::Log::Error("[VantoraSDK] " + text);
}

// Line and column (from 1) of a byte offset in `text`.
std::string PlaceOf(const std::string& text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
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

void ReportField(const std::string& file, const std::string& path, const platform::FieldInfo& field,
                 const platform::Json& value) {
  Report(file + ": field \"" + path + "\" expects " + field.typeName + ", not " +
         value.type_name() + "; its default is used");
}

}  // namespace

SettingsFileResult ReadSettingsFields(platform::Asset& target, const std::filesystem::path& file,
                                      const char* defaultsText) {
  const std::string name = file.generic_string();
  const platform::TypeInfo* type = platform::TypeRegistry::Global().TypeOf(target);
  // The field list and the expected type name both come from the registered type, so nothing can
  // be read without it.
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
  // e.byte counts from 1 and PlaceOf from 0, hence the minus one. The test for 0 keeps the
  // unsigned subtraction from wrapping round.
  try {
    root = platform::Json::parse(*text);
  } catch (const platform::Json::parse_error& e) {
    // The parser's own message quotes the text around the fault: only the place is given.
    Report(name + ": not JSON (" + PlaceOf(*text, e.byte > 0 ? e.byte - 1 : 0) + "); " +
           defaultsText);
    return SettingsFileResult::Unreadable;
  }
  // The order matters: a key can be looked up only in an object, and the [] operator would add a
  // missing "type" to it.
  if (!root.is_object() || !root.contains("type") || root["type"] != type->fullName) {
    Report(name + ": \"type\" must be \"" + type->fullName + "\"; " + defaultsText);
    return SettingsFileResult::Unreadable;
  }
  // A file with a type and no fields is valid and leaves the target as it was.
  if (!root.contains("fields")) return SettingsFileResult::Read;
  const platform::Json& fields = root["fields"];
  if (!fields.is_object()) {
    Report(name + ": \"fields\" must be an object; " + defaultsText);
    return SettingsFileResult::Unreadable;
  }

  for (const auto& [key, value] : fields.items()) {
    const platform::FieldInfo* field = type->FindField(key);
    // A field that is not serialised is treated like an unknown one, so the file cannot set it.
    if (!field || !field->serialised) {
      Report(name + ": unknown field \"" + key + "\" of " + type->fullName + "; it is ignored");
      continue;
    }
    const std::string where = name + ": fields." + key;
    // A record (a platform's configuration) is taken member by member.
    const platform::TypeInfo* record = platform::TypeRegistry::Global().Find(field->typeName);
    if (record && record->isPlainStruct && value.is_object()) {
      // Starts from the target's present values, so members that are absent or faulty in the file
      // keep theirs. If A fits and B does not, merged holds the file's A and the old B, and the
      // record is written once after the loop.
      platform::Json merged = field->Read(target);
      for (const auto& [memberName, memberValue] : value.items()) {
        const platform::FieldInfo* member = record->FindField(memberName);
        const std::string path = key + "." + memberName;
        if (!member) {
          Report(name + ": unknown field \"" + path + "\"; it is ignored");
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
