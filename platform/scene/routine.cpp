/*
 * Runs coroutines step by step for behaviours. Starting one moves its frame into the runner's list
 * and runs the first step at once; a co_await that suspends stores a wait record in the promise,
 * and ResumeReady resumes the entries whose wait is over. Stopping or finishing only marks an
 * entry, and Compact destroys its frame later. The promise must know its runner before the first
 * step, because timed waits read the clock through it.
 */
#include "platform/scene/routine.h"

#include <algorithm>
#include <exception>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/scene/routine_runner.h"
#include "platform/scene/scene.h"

namespace platform {

// Rethrows the current exception to log its text. Returning normally takes the coroutine to its
// final suspend point, so a routine that throws counts as done and the exception doesn't reach the
// caller of resume.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Exception("Routine stopped by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace detail {
void SuspendWith(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait) {
  RoutineRunner* runner = h.promise().runner;
  wait.suspendFrame = runner ? runner->clock().frameCount() : 0;
  h.promise().wait = std::move(wait);
}
}  // namespace detail

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  detail::SuspendWith(h, std::move(w));
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::GameSeconds;
  // The end is an absolute time: at time 2.0 a wait of 0.5 stores 2.5. Zero seconds still wait for
  // the next frame, because Ready checks the frame number first.
  w.until = h.promise().runner->clock().time() + static_cast<double>(seconds);
  detail::SuspendWith(h, std::move(w));
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealSeconds;
  w.until = h.promise().runner->clock().unscaledTime() + static_cast<double>(seconds);
  detail::SuspendWith(h, std::move(w));
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Condition;
  w.condition = condition;
  detail::SuspendWith(h, std::move(w));
}

bool WaitForRoutine::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  // Returning false continues the coroutine without suspending it. An empty handle takes this path
  // too, as ids start at 1.
  if (!h.promise().runner->IsRunning(routine)) return false;
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  w.routineId = routine.id;
  detail::SuspendWith(h, std::move(w));
  return true;
}

RoutineRunner::~RoutineRunner() {
  for (Entry& e : entries_)
    if (e.frame) e.frame.destroy();
}

RoutineHandle RoutineRunner::Start(Behaviour& host, Routine routine) {
  auto frame = routine.Release();
  if (!frame) return {};
  const uint64_t id = nextId_++;
  frame.promise().runner = this;
  entries_.push_back({frame, Handle<Behaviour>(&host), &host, id, false, false});
  // Counted before the first step, so that a StopAll called inside that step doesn't leave early
  // and miss this entry.
  ++host.routineCount_;
  Resume(entries_.size() - 1);
  // Ended and stopped entries are dropped in the next ResumeReady, so that starting or stopping
  // many routines costs no repeated walks over the list.
  return RoutineHandle{id};
}

RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) {
  for (Entry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

const RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) const {
  for (const Entry& e : entries_)
    if (e.id == id) return &e;
  return nullptr;
}

// Only marks the entry: a routine may stop itself, and its frame can't be destroyed while it runs.
void RoutineRunner::Stop(RoutineHandle routine) {
  if (Entry* e = Find(routine.id)) e->stopped = true;
}

void RoutineRunner::StopAll(const Behaviour& host) {
  if (host.routineCount_ == 0) return;
  for (Entry& e : entries_)
    if (e.hostKey == &host) e.stopped = true;
}

bool RoutineRunner::IsRunning(RoutineHandle routine) const {
  const Entry* e = Find(routine.id);
  return e && !e->stopped && e->frame && !e->frame.done();
}

size_t RoutineRunner::runningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return !e.stopped && e.frame && !e.frame.done();
  }));
}

// The frame check comes first, so a condition isn't called in the frame where its wait began: a
// routine suspended in frame 10 is looked at from frame 11 on.
bool RoutineRunner::Ready(const Entry& e) const {
  const RoutineWait& w = e.frame.promise().wait;
  if (clock_.frameCount() <= w.suspendFrame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::GameSeconds:
      return clock_.time() + kTimeEpsilon >= w.until;
    case RoutineWait::Kind::RealSeconds:
      return clock_.unscaledTime() + kTimeEpsilon >= w.until;
    case RoutineWait::Kind::Condition:
      return w.condition();
    // A waiter listed after the awaited routine can resume in the same pass that ends it; one
    // listed before it has to wait for the next pass.
    case RoutineWait::Kind::Routine:
      return !IsRunning(RoutineHandle{w.routineId});
  }
  return true;
}

void RoutineRunner::Resume(size_t index) {
  // Entries may be appended while the step runs, so the entry is found again afterwards by id.
  const uint64_t id = entries_[index].id;
  auto frame = entries_[index].frame;
  entries_[index].running = true;
  ++depth_;
  frame.resume();
  --depth_;
  Entry* e = Find(id);
  e->running = false;
  if (frame.done()) e->stopped = true;
}

void RoutineRunner::ResumeReady() {
  // Routines started during this pass wait for the next frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    // The host is checked before Ready, so a condition that captured the host isn't called once
    // the host is deleted.
    if (e.stopped || !e.host) {
      e.stopped = true;
      continue;
    }
    if (!Ready(e)) continue;
    Resume(i);
  }
  Compact();
}

// Moves the kept entries forward in order, so routines go on resuming in the order they were
// started. With A, B, C and B stopped, C moves to slot 1 and the tail is erased. An entry in the
// middle of a step stays, since destroying a coroutine that isn't suspended is undefined.
void RoutineRunner::Compact() {
  auto keep = entries_.begin();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((it->stopped || !it->host) && !it->running) {
      it->frame.destroy();
      if (Behaviour* host = it->host.get()) --host->routineCount_;
      continue;
    }
    if (keep != it) *keep = std::move(*it);
    ++keep;
  }
  entries_.erase(keep, entries_.end());
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  // On refusal the routine argument is destroyed with its frame, and no part of its body has run.
  if (!gameObject().activeInHierarchy()) {
    Log::Warning("Coroutine couldn't be started because the game object '" + name() +
                 "' is inactive!");
    return {};
  }
  return gameObject().scenes().routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle routine) {
  gameObject().scenes().routines().Stop(routine);
}

void Behaviour::StopAllCoroutines() {
  gameObject().scenes().routines().StopAll(*this);
}

}  // namespace platform
