// The engine's list of running routines. Each entry owns one coroutine frame and knows its host
// behaviour; a routine whose host is gone never resumes.
#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {

class Behaviour;
class Clock;

// Waits end when the clock is within kTimeEpsilon of their end, so that a wait of 0.1 s ends after
// exactly five 0.02 s frames although 0.02 is not exact in binary.
inline constexpr double kTimeEpsilon = 1e-5;

class RoutineRunner {
 public:
  explicit RoutineRunner(Clock& clock) : clock_(clock) {}
  ~RoutineRunner();

  // Runs the first step now; the routine is kept only if it suspended.
  RoutineHandle Start(Behaviour& host, Routine routine);
  void Stop(RoutineHandle routine);
  void StopAll(const Behaviour& host);
  bool IsRunning(RoutineHandle routine) const;
  size_t runningCount() const;

  // Resumes every routine whose wait is over; called once per frame after the per-frame calls.
  void ResumeReady();

  Clock& clock() { return clock_; }

 private:
  struct Entry {
    std::coroutine_handle<Routine::promise_type> frame;
    Handle<Behaviour> host;
    const Behaviour* hostKey;
    uint64_t id;
    bool stopped;
    bool running;
  };
  bool Ready(const Entry& e) const;
  void Resume(size_t index);
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;
  void Compact();

  Clock& clock_;
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while a routine step runs; frames are destroyed only at depth 0
};

}  // namespace platform
