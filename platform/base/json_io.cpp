// JSON parsing through nlohmann's SAX interface, so that every refusal (syntax, overflow,
// depth, repeated key) can be placed at a line and column, and checked value conversions.
#include "platform/base/json_io.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_set>
#include <vector>

namespace platform {

// ----- Places ------------------------------------------------------------------------------

struct JsonPlaces::Node {
  std::size_t offset = 0;
  std::vector<Node> children;  // of an array or object, in the document's order
};

struct JsonPlaces::Data {
  Node root;
  std::vector<std::size_t> lineStarts;  // offsets of the first byte of each line
};

// How the parser fills a JsonPlaces.
class JsonPlacesRecorder {
 public:
  static JsonPlaces::Data& DataOf(JsonPlaces& places) {
    if (!places.data_) places.data_ = std::make_unique<JsonPlaces::Data>();
    return *places.data_;
  }
};

JsonPlaces::JsonPlaces() = default;
JsonPlaces::~JsonPlaces() = default;
JsonPlaces::JsonPlaces(JsonPlaces&&) noexcept = default;
JsonPlaces& JsonPlaces::operator=(JsonPlaces&&) noexcept = default;

bool JsonPlaces::empty() const {
  return !data_;
}

// An object's members in order, as the ordered map's underlying vector.
static const std::vector<Json::object_t::value_type>& Members(const Json& object) {
  return static_cast<const std::vector<Json::object_t::value_type>&>(
      object.get_ref<const Json::object_t&>());
}

JsonPlaces::LineColumn JsonPlaces::Find(const Json& root, std::string_view path) const {
  if (!data_) return {};
  if (path.starts_with("(root)")) path.remove_prefix(6);
  const Json* value = &root;
  const Node* node = &data_->root;
  while (!path.empty()) {
    std::optional<std::size_t> child;
    if (path.front() == '[') {
      const std::size_t close = path.find(']');
      if (close == std::string_view::npos) break;
      std::size_t index = 0;
      bool digits = close > 1;
      for (std::size_t i = 1; i < close && digits; ++i) {
        digits = path[i] >= '0' && path[i] <= '9' && index < (SIZE_MAX - 9) / 10;
        index = index * 10 + static_cast<std::size_t>(path[i] - '0');
      }
      if (!digits || !value->is_array() || index >= value->size()) break;
      child = index;
      path.remove_prefix(close + 1);
    } else {
      if (path.front() == '.') path.remove_prefix(1);
      const std::size_t end = std::min(path.find('.'), path.find('['));
      const std::string_view name = path.substr(0, end);
      if (!value->is_object()) break;
      const auto& members = Members(*value);
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first == name) {
          child = i;
          break;
        }
      }
      if (!child) break;
      path.remove_prefix(end == std::string_view::npos ? path.size() : end);
    }
    if (*child >= node->children.size()) break;
    value = value->is_array() ? &(*value)[*child] : &Members(*value)[*child].second;
    node = &node->children[*child];
  }
  const auto& starts = data_->lineStarts;
  const auto after = std::upper_bound(starts.begin(), starts.end(), node->offset);
  const std::size_t line = static_cast<std::size_t>(after - starts.begin());
  const std::size_t lineStart = line == 0 ? 0 : starts[line - 1];
  return {std::max<std::size_t>(line, 1), node->offset - lineStart + 1};
}

namespace {

struct PlacesEntry {
  std::size_t id;
  std::string file;
  const Json* root;
  const JsonPlaces* places;
};

// Content is loaded on the main thread; each thread keeps its own open scopes all the same.
std::vector<PlacesEntry>& OpenPlaces() {
  thread_local std::vector<PlacesEntry> entries;
  return entries;
}

std::size_t NextPlacesId() {
  thread_local std::size_t next = 0;
  return ++next;
}

// `text` cut to at most `limit` bytes, never inside a UTF-8 sequence; `cut` says whether it was.
std::string_view CutText(std::string_view text, std::size_t limit, bool& cut) {
  cut = text.size() > limit;
  if (!cut) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string Dumped(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

JsonPlacesScope::JsonPlacesScope(std::string file, const Json& root, const JsonPlaces& places)
    : id_(NextPlacesId()) {
  OpenPlaces().push_back({id_, std::move(file), &root, &places});
}

JsonPlacesScope::~JsonPlacesScope() {
  auto& entries = OpenPlaces();
  for (auto it = entries.end(); it != entries.begin();) {
    --it;
    if (it->id == id_) {
      entries.erase(it);
      break;
    }
  }
}

namespace {

// A path with each member name longer than 60 bytes cut to an excerpt (keys are authored text).
std::string ShortPath(std::string_view path) {
  std::string out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of(".[]", start);
    if (end == std::string_view::npos) end = path.size();
    bool cut = false;
    out.append(CutText(path.substr(start, end - start), 60, cut));
    if (cut) out.append("...");
    if (end == path.size()) break;
    out.push_back(path[end]);
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string ShortFileName(std::string_view name) {
  if (name.size() <= 160) return std::string(name);
  bool cut = false;
  std::string shown(CutText(name, 80, cut));
  std::size_t tail = name.size() - 60;
  while (tail < name.size() && (static_cast<unsigned char>(name[tail]) & 0xC0) == 0x80) ++tail;
  return shown + "..." + std::string(name.substr(tail));
}

std::string PlaceOf(std::string_view where) {
  const std::size_t colon = where.find(": ");
  if (colon == std::string_view::npos) return std::string(where);
  const std::string_view file = where.substr(0, colon);
  const std::string path = ShortPath(where.substr(colon + 2));
  const auto& entries = OpenPlaces();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it->file != file || it->places->empty()) continue;
    const JsonPlaces::LineColumn at = it->places->Find(*it->root, where.substr(colon + 2));
    std::string placed =
        ShortFileName(file) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
    if (!path.empty()) placed += ": " + path;
    return placed;
  }
  return ShortFileName(file) + ": " + path;
}

std::string QuoteText(std::string_view text, std::size_t limit) {
  bool cut = false;
  std::string quoted = Dumped(Json(std::string(CutText(text, limit, cut))));
  if (cut) quoted.insert(quoted.size() - 1, "...");
  return quoted;
}

std::string Excerpt(const Json& value, std::size_t limit) {
  if (value.is_string()) return QuoteText(value.get_ref<const std::string&>(), limit);
  std::string text = Dumped(value);
  bool cut = false;
  const std::size_t kept = CutText(text, limit, cut).size();
  if (cut) text.replace(kept, std::string::npos, "...");
  return text;
}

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
             const std::size_t* consumed, JsonPlaces::Data* places)
      : text_(text), source_(source), maxDepth_(maxDepth), consumed_(consumed), places_(places) {}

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
           "number underflow: " + LiteralExcerpt(literal) + " is too small for a double");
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
    if (places_) {
      keyOffset_ = ValueStart();
      lastEnd_ = *consumed_;
    }
    if (!stack_.back().keys.insert(name).second) {
      // The parser has just read the key's closing quote.
      Fail(*consumed_ - 1, "duplicate key " + QuoteText(name) + " in one object");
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
  static std::string LiteralExcerpt(const string_t& literal) {
    return literal.size() <= 40 ? literal : literal.substr(0, 37) + "...";
  }

  [[noreturn]] void Fail(std::size_t offset, const std::string& reason) {
    throw ContentError(Place(text_, source_, offset) + ": " + reason);
  }

  // Where the value of the current event starts: past the separators after the previous event.
  // (A number's event comes after the parser has read one character beyond it, which is always
  // a separator, a closing bracket or white space.)
  std::size_t ValueStart() const {
    std::size_t at = lastEnd_;
    if (at == 0 && text_.starts_with("\xEF\xBB\xBF")) at = 3;
    while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\n' ||
                                 text_[at] == '\r' || text_[at] == ',' || text_[at] == ':'))
      ++at;
    return at;
  }

  // Records where the value being added starts; returns its node for a container.
  JsonPlaces::Node* Record(bool inObject) {
    if (!places_) return nullptr;
    const std::size_t offset = inObject ? keyOffset_ : ValueStart();
    lastEnd_ = *consumed_;
    if (placeStack_.empty()) {
      places_->root.offset = offset;
      return &places_->root;
    }
    auto& siblings = placeStack_.back()->children;
    siblings.push_back({offset, {}});
    return &siblings.back();
  }

  Json* Add(Json value) {
    const bool inObject = !stack_.empty() && stack_.back().container->is_object();
    lastPlace_ = Record(inObject);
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
    if (places_) placeStack_.push_back(lastPlace_);
    return true;
  }

  bool Close() {
    stack_.pop_back();
    if (places_) {
      placeStack_.pop_back();
      lastEnd_ = *consumed_;
    }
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

  // Places, when asked for: a node per value, the open containers' nodes (which stay put: a
  // parent's children do not change while a child is open), and where the last event ended.
  JsonPlaces::Data* places_;
  std::vector<JsonPlaces::Node*> placeStack_;
  JsonPlaces::Node* lastPlace_ = nullptr;
  std::size_t lastEnd_ = 0;
  std::size_t keyOffset_ = 0;
};

// A short rendering of a value for messages: its kind and, for scalars, its text.
std::string Describe(const Json& value) {
  if (value.is_object()) return "an object";
  if (value.is_array()) return "an array";
  if (value.is_null()) return "null";
  const std::string shown = Excerpt(value, 40);
  if (value.is_string()) return "text " + shown;
  return shown;
}

[[noreturn]] void Expected(std::string_view where, std::string_view what, const Json& found) {
  throw ContentError(PlaceOf(where) + ": expected " + std::string(what) + ", found " +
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

Json ParseJson(std::string_view text, std::string_view sourceName, int maxDepth,
               JsonPlaces* places) {
  std::size_t consumed = 0;
  JsonPlaces recorded;
  JsonPlaces::Data* data = places ? &JsonPlacesRecorder::DataOf(recorded) : nullptr;
  if (data) {
    data->lineStarts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') data->lineStarts.push_back(i + 1);
  }
  DomBuilder builder(text, sourceName, maxDepth, &consumed, data);
  const char* begin = text.data();
  CountingIterator first(begin, begin, &consumed);
  CountingIterator last(begin + text.size(), begin, &consumed);
  if (!Json::sax_parse(first, last, &builder)) {
    // parse_error throws; this is only reached if the parser stops without saying why.
    throw ContentError(std::string(sourceName) + ": malformed JSON");
  }
  if (places) *places = std::move(recorded);
  return builder.TakeRoot();
}

Json ReadJsonFile(const std::filesystem::path& path, int maxDepth, JsonPlaces* places) {
  const std::string name = ShortFileName(path.generic_string());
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
  return ParseJson(text, name, maxDepth, places);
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
    throw ContentError(PlaceOf(where) + ": missing member " + QuoteText(key));
  }
  return *it;
}

}  // namespace platform
