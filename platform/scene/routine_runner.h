// The engine's list of running routines. Each entry owns one coroutine frame and knows its host
// behaviour; a routine whose host is gone never resumes. Frames of stopped and ended routines are
// destroyed at the end of a pass, never while a routine step runs.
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
  // Stops every routine of `host`; costs the number of routines it hosts.
  void StopAll(const Behaviour& host);
  bool IsRunning(RoutineHandle routine) const;
  size_t runningCount() const;

  // Resumes every routine whose wait is over, in the order they were started; called once per
  // frame after the per-frame calls. Timed waits sit in queues ordered by their end, so a frame
  // looks only at the routines that are due and at those waiting for a frame or a condition.
  void ResumeReady();

  Clock& clock() { return clock_; }

  // Room for `count` routines more than run now, so that they can be started, wait, stop and end
  // without the list allocating (their frames: Routine::ReserveFrames). A routine's slot is free
  // again only from the next pass, so there are slots for as many again started in the frames in
  // which others end.
  void Reserve(size_t count);

 private:
  // A routine's id holds its start number (high half, which orders resumption) and its slot in
  // entries_ (low half), so that looking one up costs nothing.
  struct Entry {
    std::coroutine_handle<Routine::promise_type> frame;  // null: the slot is free
    Handle<Behaviour> host;
    uint64_t id = 0;
    uint32_t wake = 0;      // counts the waits, so that a queued record of an older one is ignored
    int32_t hostPrev = -1;  // the host's routines, linked through their slots
    int32_t hostNext = -1;
    bool stopped = false;
    bool running = false;
  };
  // A timed wait in one of the two queues (a heap on `until`).
  struct Timer {
    double until;
    uint64_t id;
    uint32_t wake;
  };
  struct TimerLater {
    bool operator()(const Timer& a, const Timer& b) const { return a.until > b.until; }
  };
  // A routine to look at this frame.
  struct Candidate {
    uint64_t id;
    uint32_t wake;
  };

  bool Ready(const Entry& e) const;
  void Resume(uint32_t slot);
  // Files a suspended routine under what it waits for.
  void Enqueue(Entry& e);
  void MarkStopped(Entry& e);
  void Free(uint32_t slot);
  void PushTimer(std::vector<Timer>& queue, const Entry& e);
  void PruneTimers(std::vector<Timer>& queue);
  bool Current(uint64_t id, uint32_t wake) const;
  Entry* Find(uint64_t id);
  const Entry* Find(uint64_t id) const;

  Clock& clock_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Timer> gameTimers_, realTimers_;
  std::vector<Candidate> polled_;      // waiting for a frame, a condition or another routine
  std::vector<Candidate> candidates_;  // this frame's, reused
  std::vector<uint64_t> stoppedIds_;   // frames to destroy at the end of the next pass
  uint64_t nextSerial_ = 1;
  size_t live_ = 0;  // slots holding a frame
};

}  // namespace platform
