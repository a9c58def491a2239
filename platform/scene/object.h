// Base of everything the engine owns and hands out (scene objects, components, assets), and the
// weak handle that code keeps across frames instead of a raw pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace platform {

class Object;

namespace detail {
// Shared between an object and its handles; cleared when the object is deleted.
struct Anchor {
  Object* object = nullptr;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Every object made with new lives in the object arena (object_arena.h). Over-aligned types
  // get the plain aligned allocation.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;
  static void* operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
  }
  // The unsized form: compilers without sized deallocation (clang by default) declare no sized
  // global one.
  static void operator delete(void* memory, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(memory, align);
  }

  // Unique for the run, never reused.
  uint64_t GetInstanceID() const { return instanceId_; }

  // True once Destroy was asked for; the object still answers lookups until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  // How many objects were deleted so far in the run. A loop over many handles that finds it
  // unchanged since its last pass knows that every handle it then found live still is, and may
  // use their targets without reading the handles again.
  static uint64_t deletedCount();

 private:
  friend class BehaviourRegistry;  // marks destruction requests
  template <class T>
  friend class Handle;

  std::shared_ptr<detail::Anchor> anchor_;
  uint64_t instanceId_;
  bool destroyRequested_ = false;
};

// A weak reference: reads as empty (nullptr) once its target has been deleted. Copying is cheap and
// never allocates.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT: implicit on purpose, handles stand in for pointers
    if (target) {
      anchor_ = static_cast<const Object*>(target)->anchor_;
      ptr_ = target;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.get()) {}  // NOLINT

  // The target, or nullptr once it is gone.
  T* get() const { return anchor_ && anchor_->object ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Asks the processor to start fetching what get() reads, for a loop over many handles that
  // would otherwise wait on each one in turn. Changes nothing.
  void Prefetch() const { __builtin_prefetch(anchor_.get()); }

  void Reset() {
    anchor_.reset();
    ptr_ = nullptr;
  }
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  std::shared_ptr<detail::Anchor> anchor_;
  T* ptr_ = nullptr;
};

}  // namespace platform
