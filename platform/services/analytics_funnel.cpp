// The funnel: a small scanner for one JSON object per line (general JSON, but only the fields the
// funnel counts are kept), the per-level tallies and the folder walk.
#include "platform/services/analytics_funnel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "platform/base/log.h"

namespace platform {
namespace {

// The fields of one event line that the funnel reads. Views point into the line or into the
// builder's scratch text.
struct EventFields {
  // An empty view means that the key was missing or its string empty; for firstName, also that the
  // array did not begin with a string.
  std::string_view kind, status, name, firstName;
  std::optional<double> value;
};

// Reads one JSON value at `p`, keeping strings and numbers for the caller. Nesting is limited so
// that a hostile line cannot exhaust the stack.
class LineScanner {
 public:
  // Clearing the shared scratch text ends the life of views from the previous line, so a line's
  // fields must be used before the next scanner is made.
  LineScanner(std::string_view text, std::string& scratch) : s_(text), scratch_(scratch) {
    scratch_.clear();
  }

  // Accepts one object with nothing but white space after it. A wrong type under a known key, such
  // as a numeric status, rejects the whole line, and a repeated kind, status or name overwrites
  // the earlier one. Fields read before a failure stay filled, so out counts only when the result
  // is true.
  bool Event(EventFields& out) {
    SkipSpace();
    if (!Eat('{')) return false;
    SkipSpace();
    if (Eat('}')) return AtEnd();
    for (;;) {
      SkipSpace();
      std::string_view key;
      if (!String(key)) return false;
      SkipSpace();
      if (!Eat(':')) return false;
      SkipSpace();
      bool ok;
      if (key == "kind") {
        ok = String(out.kind);
      } else if (key == "status") {
        ok = String(out.status);
      } else if (key == "name") {
        ok = String(out.name);
      } else if (key == "value") {
        ok = ValueNumber(out.value);
      } else if (key == "names") {
        ok = FirstOfStrings(out.firstName);
      } else {
        ok = Skip(0);
      }
      if (!ok) return false;
      SkipSpace();
      if (Eat(',')) continue;
      if (Eat('}')) return AtEnd();
      return false;
    }
  }

 private:
  static constexpr int kMaxDepth = 32;

  bool AtEnd() {
    SkipSpace();
    return i_ == s_.size();
  }
  void SkipSpace() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
      ++i_;
  }
  bool Eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Moves on only after a full match, so callers can try several words in turn.
  bool Literal(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  // The lead byte takes the highest bits and each following byte six more: 0x20AC becomes E2 82
  // AC. String combines surrogate pairs first, so code stays at or below 0x10FFFF and four bytes
  // are enough.
  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool Hex4(uint32_t& code) {
    if (i_ + 4 > s_.size()) return false;
    code = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s_[i_++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<uint32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  // A string; without escapes the view points into the line, with them into the scratch text
  // (which is only appended to, so earlier views stay valid: it is reserved to the line's size).
  bool String(std::string_view& out) {
    if (!Eat('"')) return false;
    size_t start = i_;
    while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\\') {
      if (static_cast<unsigned char>(s_[i_]) < 0x20) return false;
      ++i_;
    }
    if (i_ >= s_.size()) return false;
    if (s_[i_] == '"') {
      out = s_.substr(start, i_ - start);
      ++i_;
      return true;
    }
    if (scratch_.capacity() < s_.size() * 2) scratch_.reserve(s_.size() * 2);
    size_t from = scratch_.size();
    scratch_.append(s_.substr(start, i_ - start));
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        scratch_ += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      char e = s_[i_++];
      switch (e) {
        case '"': scratch_ += '"'; break;
        case '\\': scratch_ += '\\'; break;
        case '/': scratch_ += '/'; break;
        case 'b': scratch_ += '\b'; break;
        case 'f': scratch_ += '\f'; break;
        case 'n': scratch_ += '\n'; break;
        case 'r': scratch_ += '\r'; break;
        case 't': scratch_ += '\t'; break;
        case 'u': {
          uint32_t code;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {  // a surrogate pair
            uint32_t low;
            if (!Literal("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
          }
          AppendUtf8(scratch_, code);
          break;
        }
        default:
          return false;
      }
    }
    if (!Eat('"')) return false;
    out = std::string_view(scratch_).substr(from);
    return true;
  }

  bool Number(double& out) {
    size_t start = i_;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    // A digit is required here because from_chars would also accept inf and nan.
    if (i_ >= s_.size() || !(s_[i_] >= '0' && s_[i_] <= '9')) return false;
    while (i_ < s_.size() && ((s_[i_] >= '0' && s_[i_] <= '9') || s_[i_] == '.' ||
                              s_[i_] == 'e' || s_[i_] == 'E' || s_[i_] == '+' || s_[i_] == '-'))
      ++i_;
    // The loop gathers any run of number characters, and from_chars decides whether it is one
    // number. For 1-2 it stops after the 1, so end differs and the value is rejected; 1e999 fails
    // as out of range.
    auto [end, ec] = std::from_chars(s_.data() + start, s_.data() + i_, out);
    return ec == std::errc() && end == s_.data() + i_;
  }

  // A number or null.
  bool ValueNumber(std::optional<double>& out) {
    if (Literal("null")) {
      out.reset();
      return true;
    }
    double v;
    if (!Number(v)) return false;
    out = v;
    return true;
  }

  // An array whose first element, when it is a string, is kept.
  bool FirstOfStrings(std::string_view& first) {
    // Later elements are checked but not kept. When the first one is not a string, the view stays
    // as it was, and AddLine counts a progression event without a name towards no level.
    if (!Eat('[')) return false;
    SkipSpace();
    if (Eat(']')) return true;
    bool isFirst = true;
    for (;;) {
      SkipSpace();
      if (isFirst && i_ < s_.size() && s_[i_] == '"') {
        if (!String(first)) return false;
      } else if (!Skip(1)) {
        return false;
      }
      isFirst = false;
      SkipSpace();
      if (Eat(',')) continue;
      return Eat(']');
    }
  }

  // Checks a value of any type and discards it. A value directly in the event object has depth 0,
  // so 33 nested arrays pass and 34 are rejected.
  bool Skip(int depth) {
    if (depth > kMaxDepth || i_ >= s_.size()) return false;
    char c = s_[i_];
    if (c == '"') {
      std::string_view ignored;
      return String(ignored);
    }
    if (c == '{' || c == '[') {
      char close = c == '{' ? '}' : ']';
      ++i_;
      SkipSpace();
      if (Eat(close)) return true;
      for (;;) {
        SkipSpace();
        if (c == '{') {
          std::string_view key;
          if (!String(key)) return false;
          SkipSpace();
          if (!Eat(':')) return false;
          SkipSpace();
        }
        if (!Skip(depth + 1)) return false;
        SkipSpace();
        if (Eat(',')) continue;
        return Eat(close);
      }
    }
    if (Literal("true") || Literal("false") || Literal("null")) return true;
    double ignored;
    return Number(ignored);
  }

  std::string_view s_;
  std::string& scratch_;
  size_t i_ = 0;
};

constexpr std::string_view kTimePrefix = "Time:";

}  // namespace

// Compares digit runs as numbers, so "Level 2" comes before "Level 10". The runs are not converted
// to integers: once leading zeros are dropped, the longer run is the larger and equal lengths
// compare as text, so long runs cannot overflow.
bool LevelNameLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    bool da = a[i] >= '0' && a[i] <= '9', db = b[j] >= '0' && b[j] <= '9';
    if (da && db) {
      size_t ei = i, ej = j;
      while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') ++ei;
      while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') ++ej;
      std::string_view na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      while (na.size() > 1 && na.front() == '0') na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0') nb.remove_prefix(1);
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // At least one name is used up here, and the one with less left comes first: "Level" before
  // "Level 1".
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // same order for the same numbers: fall back to the text
}

// Call this before adding a player's lines; AddLine uses player_ to tell a player's first start of
// a level from repeats.
void FunnelBuilder::BeginPlayer() { ++player_; }

FunnelBuilder::Level& FunnelBuilder::LevelNamed(std::string_view name) {
  auto it = levels_.find(name);
  if (it == levels_.end()) it = levels_.emplace(std::string(name), Level{}).first;
  return it->second;
}

// Returns false only for a line that is not a valid event with a kind. Blank lines return true
// uncounted, and events of other kinds add to events_ alone.
bool FunnelBuilder::AddLine(std::string_view line) {
  if (line.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  EventFields f;
  LineScanner scanner(line, scratch_);
  if (!scanner.Event(f) || f.kind.empty()) {
    ++skipped_;
    return false;
  }
  ++events_;
  if (f.kind == "progression") {
    if (f.firstName.empty()) return true;
    Level& level = LevelNamed(f.firstName);
    if (f.status == "Start") {
      ++level.starts;
      // Remembering the last player is enough as long as each player's lines arrive together: two
      // starts by one player give starts 2 and players 1.
      if (level.startedBy != player_) {
        level.startedBy = player_;
        ++level.players;
      }
    } else if (f.status == "Complete") {
      ++level.completions;
    } else if (f.status == "Fail") {
      ++level.failures;
    }
  } else if (f.kind == "design" && f.name.substr(0, kTimePrefix.size()) == kTimePrefix &&
             f.value && std::isfinite(*f.value) && *f.value >= 0) {
    // The rest of the name is the level, so "Time:Level 3" joins the tally of progression events
    // for "Level 3".
    Level& level = LevelNamed(f.name.substr(kTimePrefix.size()));
    // Times are kept as counts per tenth of a second: 12.34 falls in bin 123. The cap has to come
    // before the cast, because 2.0e9 fits in int32_t and a larger double may not.
    double tenths = std::nearbyint(*f.value * 10.0);
    if (tenths > 2.0e9) tenths = 2.0e9;  // past 6 years of play: one overflow bin
    ++level.tenthsCount[static_cast<int32_t>(tenths)];
  }
  return true;
}

FunnelReport FunnelBuilder::Finish() const {
  FunnelReport report;
  report.players = player_ + 1;
  report.events = events_;
  report.skippedLines = skipped_;
  for (const auto& entry : levels_) {
    const Level& level = entry.second;  // a plain reference: lambdas cannot capture bindings
    FunnelLevel row;
    row.name = entry.first;
    row.starts = level.starts;
    row.completions = level.completions;
    row.failures = level.failures;
    row.players = level.players;
    int64_t total = 0;
    for (const auto& [tenths, count] : level.tenthsCount) total += count;
    if (total > 0) {
      // The middle value, or the mean of the two middle values for an even count.
      auto valueAt = [&](int64_t rank) {
        // Walks the bins upwards until the running count passes rank. With two times in bin 100
        // and one in bin 120, ranks 0 and 1 give 100 and rank 2 gives 120.
        int64_t seen = 0;
        for (const auto& [tenths, count] : level.tenthsCount) {
          seen += count;
          if (seen > rank) return tenths;
        }
        return level.tenthsCount.rbegin()->first;
      };
      // Ranks start at 0: five times give rank 2 twice, four times give ranks 1 and 2.
      int64_t lo = valueAt((total - 1) / 2), hi = valueAt(total / 2);
      // Dividing by 20 both averages the two bins and turns tenths into seconds: 100 and 120 give
      // 11.0.
      row.medianSeconds = (static_cast<double>(lo) + static_cast<double>(hi)) / 20.0;
    }
    report.levels.push_back(std::move(row));
  }
  std::stable_sort(report.levels.begin(), report.levels.end(),
                   [](const FunnelLevel& a, const FunnelLevel& b) {
                     return LevelNameLess(a.name, b.name);
                   });
  return report;
}

std::vector<std::filesystem::path> FunnelPlayerFiles(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  // A root with its own file counts as a single player's folder, and the folders under it are not
  // searched.
  if (fs::is_regular_file(root / "analytics.jsonl", ec)) {
    files.push_back(root / "analytics.jsonl");
    return files;
  }
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    // An error from these checks on one entry is overwritten by increment before the loop tests
    // ec, so it does not end the walk.
    if (!it->is_directory(ec)) continue;
    if (fs::is_regular_file(it->path() / "analytics.jsonl", ec)) {
      files.push_back(it->path() / "analytics.jsonl");
      it.disable_recursion_pending();
    }
  }
  // Directory order is unspecified; sorting makes the reading order, and with it the order of
  // warnings, repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// A missing folder, a lack of files or a failed read sets error and gives no report at all, while
// a bad line is only logged and skipped.
std::optional<FunnelReport> ReadFunnel(const std::filesystem::path& root, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    error = "no data folder at '" + root.string() + "'";
    return std::nullopt;
  }
  std::vector<std::filesystem::path> files = FunnelPlayerFiles(root);
  if (files.empty()) {
    error = "no analytics.jsonl in '" + root.string() + "' or the folders under it";
    return std::nullopt;
  }
  FunnelBuilder builder;
  std::string line;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      error = "cannot read '" + file.string() + "'";
      return std::nullopt;
    }
    // Called once the file is open and before any line is read, so an empty file still counts as a
    // player.
    builder.BeginPlayer();
    int64_t number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (!builder.AddLine(line)) {
        Log::Warning(file.string() + ":" + std::to_string(number) +
                     ": not an analytics event, line skipped");
      }
    }
    // The loop ends both at the end of the file and on a read error; bad() singles out the error.
    if (in.bad()) {
      error = "reading '" + file.string() + "' failed after line " + std::to_string(number);
      return std::nullopt;
    }
  }
  return builder.Finish();
}

}  // namespace platform
