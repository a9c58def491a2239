// Reading JSON content: parsing with file:line:column errors and a nesting limit, and checked
// conversions of values to the engine's number, bool and text types. Every failure throws
// ContentError whose message names the file, the place in it and what was expected.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

// ----- Places of values ------------------------------------------------------------------

// Where each value of a parsed document starts (for a member: its key), found by the path of
// member names and indices that leads to it, so that a message about a value read long after
// parsing can still name its line and column. Filled by ParseJson; cheap to move.
class JsonPlaces {
 public:
  struct LineColumn {
    std::size_t line = 0;    // from 1
    std::size_t column = 0;  // in bytes, from 1
  };
  JsonPlaces();
  ~JsonPlaces();
  JsonPlaces(JsonPlaces&&) noexcept;
  JsonPlaces& operator=(JsonPlaces&&) noexcept;

  bool empty() const;
  // The place of the value at `path` in `root` (the document these places were recorded for),
  // written as messages write it: "objects[2].components[0].fields.speed", optionally after a
  // leading "(root)". A path that leaves the document gives the deepest value it reaches.
  LineColumn Find(const Json& root, std::string_view path) const;

  struct Node;
  struct Data;

 private:
  friend class JsonPlacesRecorder;
  std::unique_ptr<Data> data_;
};

// While it lives, messages about the document `root` of `file` (a context "<file>: <path>", see
// PlaceOf) name the line and column of the value at the path. `root` and `places` must outlive
// it. Scopes nest; the innermost one of a file wins.
class JsonPlacesScope {
 public:
  JsonPlacesScope(std::string file, const Json& root, const JsonPlaces& places);
  ~JsonPlacesScope();
  JsonPlacesScope(const JsonPlacesScope&) = delete;
  JsonPlacesScope& operator=(const JsonPlacesScope&) = delete;

 private:
  std::size_t id_;
};

// "<file>: <path>" as "<file>:<line>:<column>: <path>" when a JsonPlacesScope of that file is
// open ("<file>: " alone gives "<file>:<line>:<column>" of the document's start); anything else
// unchanged.
std::string PlaceOf(std::string_view where);

// A value as messages quote it: its JSON text, cut to at most `limit` bytes (on a character
// boundary) and ending in "..." when cut; a text is quoted the same way by QuoteText.
std::string Excerpt(const Json& value, std::size_t limit = 60);
std::string QuoteText(std::string_view text, std::size_t limit = 60);
// A file name as messages show it: whole up to 160 bytes, else its start and end around "...".
std::string ShortFileName(std::string_view name);

// ----- Parsing ---------------------------------------------------------------------------

// Parses a whole JSON text. sourceName is the file name used in messages. Throws
// ContentError "<sourceName>:<line>:<column>: <what was expected>" for malformed text, a
// number that overflows a double, a key repeated in one object, or arrays and objects
// nested deeper than maxDepth (refused before any of the deep part is built). When `places` is
// given, it receives where each value starts.
Json ParseJson(std::string_view text, std::string_view sourceName, int maxDepth = 256,
               JsonPlaces* places = nullptr);

// Reads and parses a file; a missing or unreadable file is a ContentError naming the path.
Json ReadJsonFile(const std::filesystem::path& path, int maxDepth = 256,
                  JsonPlaces* places = nullptr);

// ----- Checked reads ---------------------------------------------------------------------
// `where` names the value for messages, e.g. "levels/level_01.json: objects[2].value"; the
// message names its line and column too while the file's JsonPlacesScope is open.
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
