// The one instance of a kind that calls naming no owner reach: a static facade (Physics, the
// transform tweens, Camera::main()) or a component made without arguments. Whoever owns the
// instance installs it for as long as it lives (the engine installs its systems); a nested install
// (a test's second engine) hides the outer one until it goes.
#pragma once

namespace platform {

template <class T>
class Installed {
 public:
  // The installed instance, or null when none is.
  static T* get() { return current_; }

  // Installs `instance` for the guard's life; the one installed before comes back after it.
  class Scope {
   public:
    explicit Scope(T& instance) : previous_(current_) { current_ = &instance; }
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    T* previous_;
  };

 private:
  static inline T* current_ = nullptr;
};

}  // namespace platform
