#include "platform/scene/routine.h"

#include <algorithm>
#include <exception>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/scene/routine_runner.h"
#include "platform/scene/scene.h"

namespace platform {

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

namespace {
uint32_t SlotOf(uint64_t id) {
  return static_cast<uint32_t>(id & 0xFFFFFFFFu);
}
bool Timed(RoutineWait::Kind kind) {
  return kind == RoutineWait::Kind::GameSeconds || kind == RoutineWait::Kind::RealSeconds;
}
}  // namespace

RoutineHandle RoutineRunner::Start(Behaviour& host, Routine routine) {
  auto frame = routine.Release();
  if (!frame) return {};
  frame.promise().runner = this;
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[slot];
  e.frame = frame;
  e.host = Handle<Behaviour>(&host);
  e.id = (nextSerial_++ << 32) | slot;
  e.wake = 0;
  e.stopped = false;
  e.running = false;
  // Linked in front of the host's other routines.
  e.hostPrev = -1;
  e.hostNext = host.routineHead_;
  if (host.routineHead_ >= 0) entries_[static_cast<uint32_t>(host.routineHead_)].hostPrev =
                                  static_cast<int32_t>(slot);
  host.routineHead_ = static_cast<int32_t>(slot);
  ++live_;
  const uint64_t id = e.id;
  Resume(slot);
  // Ended and stopped routines are destroyed in the next ResumeReady, so that starting or
  // stopping many routines costs no repeated walks over the list.
  return RoutineHandle{id};
}

RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) {
  const uint32_t slot = SlotOf(id);
  if (id == 0 || slot >= entries_.size() || entries_[slot].id != id || !entries_[slot].frame)
    return nullptr;
  return &entries_[slot];
}

const RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) const {
  const uint32_t slot = SlotOf(id);
  if (id == 0 || slot >= entries_.size() || entries_[slot].id != id || !entries_[slot].frame)
    return nullptr;
  return &entries_[slot];
}

bool RoutineRunner::Current(uint64_t id, uint32_t wake) const {
  const Entry* e = Find(id);
  return e && e->wake == wake && !e->stopped;
}

void RoutineRunner::MarkStopped(Entry& e) {
  if (e.stopped) return;
  e.stopped = true;
  stoppedIds_.push_back(e.id);
}

void RoutineRunner::Stop(RoutineHandle routine) {
  if (Entry* e = Find(routine.id)) MarkStopped(*e);
}

void RoutineRunner::StopAll(const Behaviour& host) {
  for (int32_t slot = host.routineHead_; slot >= 0;) {
    Entry& e = entries_[static_cast<uint32_t>(slot)];
    MarkStopped(e);
    slot = e.hostNext;
  }
}

bool RoutineRunner::IsRunning(RoutineHandle routine) const {
  const Entry* e = Find(routine.id);
  return e && !e->stopped && e->host && !e->frame.done();
}

size_t RoutineRunner::runningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.frame && !e.stopped && e.host && !e.frame.done();
  }));
}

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
    case RoutineWait::Kind::Routine:
      return !IsRunning(RoutineHandle{w.routineId});
  }
  return true;
}

void RoutineRunner::PushTimer(std::vector<Timer>& queue, const Entry& e) {
  queue.push_back({e.frame.promise().wait.until, e.id, e.wake});
  std::push_heap(queue.begin(), queue.end(), TimerLater{});
}

void RoutineRunner::Enqueue(Entry& e) {
  ++e.wake;
  switch (e.frame.promise().wait.kind) {
    case RoutineWait::Kind::GameSeconds:
      PushTimer(gameTimers_, e);
      break;
    case RoutineWait::Kind::RealSeconds:
      PushTimer(realTimers_, e);
      break;
    default:
      polled_.push_back({e.id, e.wake});
      break;
  }
}

void RoutineRunner::Resume(uint32_t slot) {
  // Entries may be appended while the step runs (entries_ may move), so the slot is read again
  // afterwards.
  auto frame = entries_[slot].frame;
  entries_[slot].running = true;
  frame.resume();
  Entry& e = entries_[slot];
  e.running = false;
  if (frame.done())
    MarkStopped(e);
  else if (!e.stopped)
    Enqueue(e);
}

void RoutineRunner::Free(uint32_t slot) {
  Entry& e = entries_[slot];
  e.frame.destroy();
  e.frame = {};
  if (e.hostPrev >= 0) {
    entries_[static_cast<uint32_t>(e.hostPrev)].hostNext = e.hostNext;
  } else if (Behaviour* host = e.host.get()) {
    host->routineHead_ = e.hostNext;
  }
  if (e.hostNext >= 0) entries_[static_cast<uint32_t>(e.hostNext)].hostPrev = e.hostPrev;
  e.host.Reset();
  e.hostPrev = e.hostNext = -1;
  e.id = 0;
  freeSlots_.push_back(slot);
  --live_;
}

// Drops the records of waits that are over or of routines that are gone, once they outnumber the
// live ones (each routine has at most one current record).
void RoutineRunner::PruneTimers(std::vector<Timer>& queue) {
  if (queue.size() < 64 || queue.size() < 2 * live_) return;
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [&](const Timer& t) { return !Current(t.id, t.wake); }),
              queue.end());
  std::make_heap(queue.begin(), queue.end(), TimerLater{});
}

void RoutineRunner::ResumeReady() {
  // This frame's candidates: every routine waiting for a frame or a condition, and the timed ones
  // now due. Routines started or suspended during this pass wait for the next frame.
  candidates_.clear();
  candidates_.swap(polled_);
  const double gameNow = clock_.time() + kTimeEpsilon;
  const double realNow = clock_.unscaledTime() + kTimeEpsilon;
  for (auto* queue : {&gameTimers_, &realTimers_}) {
    const double now = queue == &gameTimers_ ? gameNow : realNow;
    while (!queue->empty() && now >= queue->front().until) {
      std::pop_heap(queue->begin(), queue->end(), TimerLater{});
      const Timer t = queue->back();
      queue->pop_back();
      if (Current(t.id, t.wake)) candidates_.push_back({t.id, t.wake});
    }
  }
  // The order in which they were started, as if every routine were looked at in turn.
  std::sort(candidates_.begin(), candidates_.end(),
            [](const Candidate& a, const Candidate& b) { return a.id < b.id; });
  for (const Candidate& c : candidates_) {
    Entry* e = Find(c.id);
    if (!e || e->wake != c.wake || e->stopped) continue;
    if (!e->host) {
      MarkStopped(*e);
      continue;
    }
    if (!Ready(*e)) {
      // Still waiting: back to its queue under the same record.
      const RoutineWait::Kind kind = e->frame.promise().wait.kind;
      if (Timed(kind))
        PushTimer(kind == RoutineWait::Kind::GameSeconds ? gameTimers_ : realTimers_, *e);
      else
        polled_.push_back(c);
      continue;
    }
    Resume(SlotOf(c.id));
  }
  candidates_.clear();
  // Stopped and ended routines are destroyed now (a frame whose step is running stays listed).
  size_t kept = 0;
  for (size_t i = 0; i < stoppedIds_.size(); ++i) {
    Entry* e = Find(stoppedIds_[i]);
    if (!e) continue;
    if (e->running) {
      stoppedIds_[kept++] = stoppedIds_[i];
      continue;
    }
    Free(SlotOf(stoppedIds_[i]));
  }
  stoppedIds_.resize(kept);
  PruneTimers(gameTimers_);
  PruneTimers(realTimers_);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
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
