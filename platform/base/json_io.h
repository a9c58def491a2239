// Reading JSON content: parsing with file:line:column errors and a nesting limit, and checked
// conversions of values to the engine's number, bool and text types. Every failure throws
// ContentError whose message names the file, the place in it and what was expected.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// Keeps members in the order they were read or added, so saved files keep their layout.
using Json = nlohmann::ordered_json;

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ----- Parsing ---------------------------------------------------------------------------

// Parses a whole JSON text. sourceName is the file name used in messages. Throws
// ContentError "<sourceName>:<line>:<column>: <what was expected>" for malformed text, a
// number that overflows a double, a key repeated in one object, or arrays and objects
// nested deeper than maxDepth (refused before any of the deep part is built).
Json ParseJson(std::string_view text, std::string_view sourceName, int maxDepth = 256);

// Reads and parses a file; a missing or unreadable file is a ContentError naming the path.
Json ReadJsonFile(const std::filesystem::path& path, int maxDepth = 256);

// ----- Checked reads ---------------------------------------------------------------------
// `where` names the value for messages, e.g. "levels/level_01.json: objects[2].value".
// A number whose value does not fit exactly (out of range, a fraction where an integer
// belongs) is an error, never truncated. Integers written as 3.0 or 1e3 are accepted.

int32_t ReadInt32(const Json& value, std::string_view where);
int64_t ReadInt64(const Json& value, std::string_view where);
uint32_t ReadUInt32(const Json& value, std::string_view where);
float ReadFloat(const Json& value, std::string_view where);  // finite, within float range
double ReadDouble(const Json& value, std::string_view where);
bool ReadBool(const Json& value, std::string_view where);  // true or false only, not 0/1
std::string ReadString(const Json& value, std::string_view where);

// The member `key` of an object; throws when `object` is not an object or lacks the key.
// The reference lives as long as `object`.
const Json& RequireMember(const Json& object, std::string_view key, std::string_view where);

}  // namespace platform
