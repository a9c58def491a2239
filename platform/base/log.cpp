// Line numbering, stderr echo and delivery to subscribers over a snapshot of the list.
#include "platform/base/log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

// Held through shared_ptr by both the list and any delivery snapshot, so erasing an entry from the
// list does not destroy a listener that is still running.
struct Subscriber {
  uint64_t id = 0;
  LogListener listener;
  bool removed = false;
};

struct LogState {
  std::vector<std::shared_ptr<Subscriber>> subscribers;
  uint64_t nextId = 1;
  int64_t lineCount = 0;
  bool echo = true;
  // Snapshots of the subscribers, one per nesting of Write (a listener may write a line), kept
  // with room for every subscriber, so that delivering a line allocates nothing.
  std::vector<std::vector<std::shared_ptr<Subscriber>>> snapshots;
  size_t depth = 0;
};

// Never destroyed, so lines written and handles released during static destruction still
// find it.
LogState& State() {
  static LogState* state = new LogState();
  return *state;
}

void Unsubscribe(uint64_t id) {
  auto& subscribers = State().subscribers;
  for (auto it = subscribers.begin(); it != subscribers.end(); ++it) {
    if ((*it)->id == id) {
      // A delivery in progress may hold this entry in its snapshot: the flag tells it to skip.
      (*it)->removed = true;
      // Erasing in place keeps the remaining entries in subscription order, which is also the
      // delivery order.
      subscribers.erase(it);
      return;
    }
  }
}

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  // Reached only by a value cast from outside the enumerators.
  return "Unknown";
}

// The source is left with id 0, so its destructor does not end the subscription that has moved
// here.
LogSubscription::LogSubscription(LogSubscription&& other) noexcept
    : id_(std::exchange(other.id_, 0)) {}

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
  if (this != &other) {
    // Ends the subscription held so far before taking over the other; without the self-check, a
    // self-move would unsubscribe its own listener.
    Reset();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

LogSubscription::~LogSubscription() {
  Reset();
}

void LogSubscription::Reset() {
  // The id is zeroed before the call, so a repeated Reset or the later destructor does nothing.
  if (id_ != 0) Unsubscribe(std::exchange(id_, 0));
}

void Log::Write(LogType type, std::string_view text) {
  LogState& state = State();
  LogLine line{type, std::string(text), ++state.lineCount};
  if (state.echo) {
    if (type == LogType::Log) {
      std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    } else {
      const std::string_view name = LogTypeName(type);
      std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                   static_cast<int>(text.size()), text.data());
    }
  }
  if (state.subscribers.empty()) return;
  // Listeners may subscribe or unsubscribe (themselves or others) while being called. A nested
  // Write may add a snapshot, moving this one: it is read by index.
  const size_t depth = state.depth;
  if (state.snapshots.size() <= depth) state.snapshots.emplace_back();
  state.snapshots[depth].assign(state.subscribers.begin(), state.subscribers.end());
  struct Leave {
    LogState& state;
    size_t depth;
    ~Leave() {
      state.snapshots[depth].clear();
      state.depth = depth;
    }
  } leave{state, depth};
  state.depth = depth + 1;
  for (size_t i = 0; i < state.snapshots[depth].size(); ++i) {
    const std::shared_ptr<Subscriber> subscriber = state.snapshots[depth][i];
    if (!subscriber->removed) subscriber->listener(line);
  }
}

LogSubscription Log::Subscribe(LogListener listener) {
  LogState& state = State();
  auto subscriber = std::make_shared<Subscriber>();
  subscriber->id = state.nextId++;
  subscriber->listener = std::move(listener);
  state.subscribers.push_back(subscriber);
  // Snapshots read by index, so one being delivered over may move.
  for (auto& snapshot : state.snapshots) snapshot.reserve(state.subscribers.capacity());
  return LogSubscription(subscriber->id);
}

void Log::SetEcho(bool echo) {
  State().echo = echo;
}
bool Log::echo() {
  return State().echo;
}
int64_t Log::lastNumber() {
  return State().lineCount;
}

LogCapture::LogCapture(bool muteEcho) : previousEcho_(Log::echo()) {
  if (muteEcho) Log::SetEcho(false);
  subscription_ = Log::Subscribe([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
  // Unsubscribes first, as the listener appends to this object's lines_.
  subscription_.Reset();
  Log::SetEcho(previousEcho_);
}

// Case-sensitive; an empty text matches any line of the type.
bool LogCapture::Contains(LogType type, std::string_view text) const {
  for (const LogLine& line : lines_) {
    if (line.type == type && line.message.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::Count(LogType type) const {
  int count = 0;
  for (const LogLine& line : lines_) count += line.type == type ? 1 : 0;
  return count;
}

}  // namespace platform
