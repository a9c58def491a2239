#include "platform/scene/routine.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/scene/routine_runner.h"
#include "platform/scene/scene.h"

#if defined(__SANITIZE_ADDRESS__)
#define THRONG_FRAME_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define THRONG_FRAME_POISONING 1
#endif
#endif
#ifdef THRONG_FRAME_POISONING
#include <sanitizer/asan_interface.h>
#endif

namespace platform {

// ---- Frames -------------------------------------------------------------------------------------
// Blocks of 64, 128, ... 2048 bytes, each with a header naming its size class; a freed block goes
// on its class's list and the next frame of that size takes it. Blocks are never given back (the
// lists hold as many as ran at once). Under the address sanitizer a waiting block is poisoned, so
// that a use of a destroyed frame is still reported.
namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;
constexpr std::size_t kHeader = alignof(std::max_align_t);  // keeps the frame aligned
constexpr std::size_t kLarge = kClasses;  // the class of a frame taken from the heap as it is
// Blocks put on every list up to this class the first time a frame is made: a scene's first
// routines of each size reuse them (block holds, effects, pulses) instead of allocating later.
constexpr std::size_t kPrefilledClasses = 16;
constexpr int kPrefilled = 8;

struct FreeBlock {
  FreeBlock* next;
};

struct FramePool {
  FreeBlock* free[kClasses] = {};
  std::size_t waiting[kClasses] = {};  // blocks on each list
  bool prefilled = false;
};

FramePool& Pool() {
  static FramePool pool;
  return pool;
}

std::size_t ClassOf(std::size_t size) {
  const std::size_t c = (size + kHeader + kGrain - 1) / kGrain;
  return c == 0 ? 0 : c - 1;
}
std::size_t BlockSize(std::size_t c) {
  return (c + 1) * kGrain;
}

void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef THRONG_FRAME_POISONING
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(block) + sizeof(FreeBlock),
                            size - sizeof(FreeBlock));
#endif
}
void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef THRONG_FRAME_POISONING
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

void Park(std::size_t c, void* block) {
  FramePool& pool = Pool();
  auto* b = static_cast<FreeBlock*>(block);
  b->next = pool.free[c];
  pool.free[c] = b;
  ++pool.waiting[c];
  Poison(block, BlockSize(c));
}

void AddBlocks(std::size_t c, int count) {
  for (int i = 0; i < count; ++i) Park(c, ::operator new(BlockSize(c)));
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  FramePool& pool = Pool();
  if (!pool.prefilled) {
    pool.prefilled = true;
    for (std::size_t c = 0; c < kPrefilledClasses; ++c) AddBlocks(c, kPrefilled);
  }
  const std::size_t c = ClassOf(size);
  char* block;
  if (c >= kClasses) {
    block = static_cast<char*>(::operator new(size + kHeader));
  } else if (FreeBlock* b = pool.free[c]) {
    Unpoison(b, BlockSize(c));
    pool.free[c] = b->next;
    --pool.waiting[c];
    block = reinterpret_cast<char*>(b);
  } else {
    block = static_cast<char*>(::operator new(BlockSize(c)));
  }
  *reinterpret_cast<std::size_t*>(block) = c < kClasses ? c : kLarge;
  return block + kHeader;
}

void Routine::promise_type::operator delete(void* frame, std::size_t) noexcept {
  char* block = static_cast<char*>(frame) - kHeader;
  const std::size_t c = *reinterpret_cast<std::size_t*>(block);
  if (c >= kClasses) {
    ::operator delete(block);
    return;
  }
  Park(c, block);
}

void Routine::ReserveFrames(int count) const {
  if (!handle_ || count <= 0) return;
  const char* block = static_cast<const char*>(handle_.address()) - kHeader;
  const std::size_t c = *reinterpret_cast<const std::size_t*>(block);
  if (c >= kClasses) return;
  // On top of the blocks put aside for the other routines of this size, which count on them.
  const std::size_t wanted =
      static_cast<std::size_t>(count) + (c < kPrefilledClasses ? kPrefilled : 0);
  const std::size_t waiting = Pool().waiting[c];
  if (waiting < wanted) AddBlocks(c, static_cast<int>(wanted - waiting));
}

// ---- Routines -----------------------------------------------------------------------------------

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

void RoutineRunner::Reserve(size_t count) {
  const size_t total = live_ + count;
  entries_.reserve(total + count);
  freeSlots_.reserve(total + count);
  // A timer queue keeps outdated records until it holds twice as many as there are routines (or
  // 64, see PruneTimers), and every routine may wait once more before the next pass.
  gameTimers_.reserve(3 * total + 64);
  realTimers_.reserve(3 * total + 64);
  polled_.reserve(total);
  candidates_.reserve(total);
  stoppedIds_.reserve(total);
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
  if (host.routineHead_ >= 0)
    entries_[static_cast<uint32_t>(host.routineHead_)].hostPrev = static_cast<int32_t>(slot);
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
