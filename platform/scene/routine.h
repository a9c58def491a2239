// Routines: timed sequences written as C++20 coroutines and run by the engine on a behaviour.
//
//   Routine Blink() {
//     co_await WaitForSeconds{0.5f};   // game time
//     co_await NextFrame{};
//     co_await WaitUntil{[this] { return ready; }};
//   }
//   StartCoroutine(Blink());
//
// The coroutine frame is owned by the routine list of the behaviour's scene model once started.
// Arguments are copied into the frame; pass values or handles, never references to locals of the
// caller.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {

class RoutineRunner;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, NextFrame, GameSeconds, RealSeconds, Condition, Routine };
  Kind kind = Kind::None;
  double until = 0;          // clock value at which the wait ends
  int64_t suspendFrame = 0;  // a routine never resumes in the frame it suspended in
  std::function<bool()> condition;
  uint64_t routineId = 0;  // for Kind::Routine
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineRunner* runner = nullptr;  // set when started; its clock times the waits
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    // Frames come from blocks kept for reuse, by size in steps of 64 bytes (larger frames from
    // the heap): starting a routine allocates only when no block of its size is free.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  // Makes sure at least `count` blocks of this routine's frame size wait for reuse, besides those
  // put aside for every size at the first routine, so that as many more such routines can later
  // start without allocating, and other routines of that size still find theirs. Nothing for an
  // empty routine or a frame too large to keep.
  void ReserveFrames(int count) const;
  // Hands the coroutine frame over to the caller (a routine list).
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  std::coroutine_handle<promise_type> handle_;
};

// Identifies a started routine; stays valid (and harmless) after the routine ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
// Fills in the promise's wait; the routine list reads it each frame.
void SuspendWith(std::coroutine_handle<Routine::promise_type> h, RoutineWait wait);
}  // namespace detail

// --- Things a routine can co_await ---
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;  // checked once per frame, from the next frame on
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};
// Waits until another started routine has ended (finished or stopped).
struct WaitForRoutine {
  RoutineHandle routine;
  bool await_ready() const noexcept { return false; }
  // Goes on at once (no suspension) when the routine has already ended.
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

}  // namespace platform
