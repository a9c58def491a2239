// The engine's log: numbered lines of five kinds, echoed to stderr and delivered to every
// subscriber. Single-threaded: call only from the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Values are fixed: the inspector's log view and saved logs rely on them.
enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log" or "Exception".
std::string_view LogTypeName(LogType type);

struct LogLine {
  LogType type = LogType::Log;
  std::string message;  // the caller's text, with its "[Subsystem] " prefix if it gave one
  int64_t number = 0;   // 1 for the first line of the run, then one more per line
};

using LogListener = std::function<void(const LogLine&)>;

// Keeps a listener subscribed while it lives; destroying or resetting it unsubscribes.
// Movable, not copyable; safe to destroy at any time, also while a line is being delivered.
class LogSubscription {
 public:
  LogSubscription() = default;
  LogSubscription(LogSubscription&& other) noexcept;
  LogSubscription& operator=(LogSubscription&& other) noexcept;
  LogSubscription(const LogSubscription&) = delete;
  LogSubscription& operator=(const LogSubscription&) = delete;
  ~LogSubscription();

  void Reset();  // unsubscribes now; the listener gets no further line
  bool active() const { return id_ != 0; }

 private:
  friend class Log;
  explicit LogSubscription(uint64_t id) : id_(id) {}
  uint64_t id_ = 0;
};

class Log {
 public:
  static void Message(std::string_view text) { Write(LogType::Log, text); }
  static void Warning(std::string_view text) { Write(LogType::Warning, text); }
  static void Error(std::string_view text) { Write(LogType::Error, text); }
  static void Assert(std::string_view text) { Write(LogType::Assert, text); }
  static void Exception(std::string_view text) { Write(LogType::Exception, text); }

  // Numbers the line, echoes it (unless muted) and hands it to every listener subscribed
  // when the call began, in subscription order. A listener unsubscribed during delivery
  // is skipped; one subscribed during delivery gets only later lines.
  static void Write(LogType type, std::string_view text);

  // The listener is called for every later line until the returned handle goes away.
  [[nodiscard]] static LogSubscription Subscribe(LogListener listener);

  // Whether lines are also written to stderr (on by default).
  static void SetEcho(bool echo);
  static bool echo();

  // Number of the last line written; 0 before the first.
  static int64_t lastNumber();
};

// Test helper: records every line written while it lives and mutes the stderr echo
// (restoring the previous setting on destruction) unless asked not to.
class LogCapture {
 public:
  explicit LogCapture(bool muteEcho = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  // Whether some line of this type has a message containing `text`.
  bool Contains(LogType type, std::string_view text) const;
  int Count(LogType type) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  bool previousEcho_;
  LogSubscription subscription_;
};

}  // namespace platform
