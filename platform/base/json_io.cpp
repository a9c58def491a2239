// JSON parsing through nlohmann's SAX interface, so that every refusal (syntax, overflow,
// depth, repeated key) can be placed at a line and column, and checked value conversions.
#include "platform/base/json_io.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

// A character iterator that counts how far the parser has read, so the SAX handler knows
// where in the text each event happens.
class CountingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, const char* begin, std::size_t* furthest)
      : at_(at), begin_(begin), furthest_(furthest) {}

  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    const auto read = static_cast<std::size_t>(at_ - begin_);
    if (read > *furthest_) *furthest_ = read;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_ = nullptr;
  const char* begin_ = nullptr;
  std::size_t* furthest_ = nullptr;
};

// "<source>:<line>:<column>" for the byte at `offset` (clamped to the end of the text).
std::string Place(std::string_view text, std::string_view source, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return std::string(source) + ":" + std::to_string(line) + ":" +
         std::to_string(offset - lineStart + 1);
}

// nlohmann's message without its "[json.exception...]" tag and its own position text.
std::string ParserReason(const nlohmann::detail::exception& ex) {
  std::string_view message = ex.what();
  if (const auto tagEnd = message.find("] ");
      message.starts_with("[json.exception.") && tagEnd != std::string_view::npos) {
    message.remove_prefix(tagEnd + 2);
  }
  if (message.starts_with("parse error")) {
    if (const auto colon = message.find(": "); colon != std::string_view::npos) {
      message.remove_prefix(colon + 2);
    }
  }
  return std::string(message);
}

// Builds the document from SAX events; open containers are reached through a stack of
// pointers, which stay valid because a parent is never changed while a child is open.
class DomBuilder final : public nlohmann::json_sax<Json> {
 public:
  DomBuilder(std::string_view text, std::string_view source, int maxDepth,
             const std::size_t* consumed)
      : text_(text), source_(source), maxDepth_(maxDepth), consumed_(consumed) {}

  Json TakeRoot() { return std::move(root_); }

  bool null() override { return Add(nullptr) != nullptr; }
  bool boolean(bool value) override { return Add(value) != nullptr; }
  bool number_integer(number_integer_t value) override { return Add(value) != nullptr; }
  bool number_unsigned(number_unsigned_t value) override { return Add(value) != nullptr; }
  bool number_float(number_float_t value, const string_t& literal) override {
    // A literal too small for a double would read as 0: refused rather than silently changed.
    if (value == 0 && NonZeroMantissa(literal)) {
      // The parser has read the number and one character past it.
      const std::size_t end = *consumed_ > 0 ? *consumed_ - 1 : 0;
      Fail(end >= literal.size() ? end - literal.size() : 0,
           "number underflow: " + Excerpt(literal) + " is too small for a double");
    }
    return Add(value) != nullptr;
  }
  bool string(string_t& value) override { return Add(std::move(value)) != nullptr; }
  bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))) != nullptr; }

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }

  bool key(string_t& name) override {
    if (!stack_.back().keys.insert(name).second) {
      // The parser has just read the key's closing quote.
      Fail(*consumed_ - 1, "duplicate key \"" + name + "\" in one object");
    }
    pendingKey_ = std::move(name);
    return true;
  }

  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    // position counts the characters read, the offending one included.
    Fail(position == 0 ? 0 : position - 1, ParserReason(ex));
    return false;
  }

 private:
  static bool NonZeroMantissa(const string_t& literal) {
    for (const char c : literal) {
      if (c == 'e' || c == 'E') return false;
      if (c >= '1' && c <= '9') return true;
    }
    return false;
  }
  // At most 40 characters of a literal, for messages.
  static std::string Excerpt(const string_t& literal) {
    return literal.size() <= 40 ? literal : literal.substr(0, 37) + "...";
  }

  [[noreturn]] void Fail(std::size_t offset, const std::string& reason) {
    throw ContentError(Place(text_, source_, offset) + ": " + reason);
  }

  Json* Add(Json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *stack_.back().container;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // Appended directly: the key is known to be new, and the ordered map's own insert
    // searches linearly, which makes large objects quadratic.
    auto& members =
        static_cast<std::vector<Json::object_t::value_type>&>(parent.get_ref<Json::object_t&>());
    members.emplace_back(std::move(pendingKey_), std::move(value));
    return &members.back().second;
  }

  bool Open(Json container) {
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      Fail(*consumed_ - 1, "nesting deeper than " + std::to_string(maxDepth_) + " levels");
    }
    stack_.push_back(OpenContainer{Add(std::move(container)), {}});
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  std::string_view text_;
  std::string_view source_;
  int maxDepth_;
  const std::size_t* consumed_;
  struct OpenContainer {
    Json* container;
    std::unordered_set<std::string> keys;  // of an object, to refuse repeats quickly
  };

  Json root_;
  std::vector<OpenContainer> stack_;
  std::string pendingKey_;
};

// A short rendering of a value for messages: its kind and, for scalars, its text.
std::string Describe(const Json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  if (value.is_null()) return "null";
  std::string shown = value.dump();
  if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
  if (value.is_string()) return "text " + shown;
  if (value.is_boolean()) return shown;
  return shown;
}

[[noreturn]] void Expected(std::string_view where, std::string_view what, const Json& found) {
  throw ContentError(std::string(where) + ": expected " + std::string(what) + ", found " +
                     Describe(found));
}

template <typename T>
T ReadInteger(const Json& value, std::string_view where) {
  constexpr T kMin = std::numeric_limits<T>::min();
  constexpr T kMax = std::numeric_limits<T>::max();
  const std::string range =
      "an integer from " + std::to_string(kMin) + " to " + std::to_string(kMax);
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(kMax)) Expected(where, range, value);
    return static_cast<T>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<int64_t>();
    if (number < static_cast<int64_t>(kMin) ||
        (number > 0 && static_cast<uint64_t>(number) > static_cast<uint64_t>(kMax))) {
      Expected(where, range, value);
    }
    return static_cast<T>(number);
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number) {
      Expected(where, "an integer", value);
    }
    // Both bounds are exact in double: kMin is 0 or a power of two, kMax + 1 a power of two.
    if (number < static_cast<double>(kMin) || number >= static_cast<double>(kMax) + 1.0) {
      Expected(where, range, value);
    }
    return static_cast<T>(number);
  }
  Expected(where, "an integer", value);
}

}  // namespace

Json ParseJson(std::string_view text, std::string_view sourceName, int maxDepth) {
  std::size_t consumed = 0;
  DomBuilder builder(text, sourceName, maxDepth, &consumed);
  const char* begin = text.data();
  CountingIterator first(begin, begin, &consumed);
  CountingIterator last(begin + text.size(), begin, &consumed);
  if (!Json::sax_parse(first, last, &builder)) {
    // parse_error throws; this is only reached if the parser stops without saying why.
    throw ContentError(std::string(sourceName) + ": malformed JSON");
  }
  return builder.TakeRoot();
}

Json ReadJsonFile(const std::filesystem::path& path, int maxDepth) {
  const std::string name = path.generic_string();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    throw ContentError(name + ": cannot open file (" + std::strerror(errno) + ")");
  }
  std::string text;
  char buffer[16384];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  const int readErrno = errno;
  std::fclose(file);
  if (failed) {
    throw ContentError(name + ": cannot read file (" + std::strerror(readErrno) + ")");
  }
  return ParseJson(text, name, maxDepth);
}

int32_t ReadInt32(const Json& value, std::string_view where) {
  return ReadInteger<int32_t>(value, where);
}

int64_t ReadInt64(const Json& value, std::string_view where) {
  return ReadInteger<int64_t>(value, where);
}

uint32_t ReadUInt32(const Json& value, std::string_view where) {
  return ReadInteger<uint32_t>(value, where);
}

float ReadFloat(const Json& value, std::string_view where) {
  const double number = ReadDouble(value, where);
  // Doubles below this round to at most FLT_MAX; from here on they round to infinity.
  constexpr double kLimit = static_cast<double>(FLT_MAX) + 0x1p103;
  if (std::fabs(number) >= kLimit) Expected(where, "a number within float range", value);
  return static_cast<float>(number);
}

double ReadDouble(const Json& value, std::string_view where) {
  if (!value.is_number()) Expected(where, "a number", value);
  const double number = value.get<double>();
  if (!std::isfinite(number)) Expected(where, "a finite number", value);
  return number;
}

bool ReadBool(const Json& value, std::string_view where) {
  if (!value.is_boolean()) Expected(where, "true or false", value);
  return value.get<bool>();
}

std::string ReadString(const Json& value, std::string_view where) {
  if (!value.is_string()) Expected(where, "a text", value);
  return value.get<std::string>();
}

const Json& RequireMember(const Json& object, std::string_view key, std::string_view where) {
  if (!object.is_object()) Expected(where, "an object", object);
  const auto it = object.find(key);
  if (it == object.end()) {
    throw ContentError(std::string(where) + ": missing member \"" + std::string(key) + "\"");
  }
  return *it;
}

}  // namespace platform
