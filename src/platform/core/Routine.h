#pragma once
// Waiting routines as C++20 coroutines:
//
//   Routine PlayScene() {
//     co_await Wait(mPlaySceneInSeconds);      // scaled seconds
//     SceneManager::LoadScene(mNextScene);
//   }
//   StartCoroutine(PlayScene());
//
// A routine runs up to its first co_await when started and is resumed by the
// frame loop after the scheduled calls. It stops when its object is deactivated
// or destroyed. A coroutine that is a member function may use `this` freely:
// it can never outlive its component.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/BlockPool.h"

namespace rb {

using RoutineHandle = uint64_t;

struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, Until };
  Kind kind = Kind::None;
  float seconds = 0.0f;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    // Routine frames come and go as enemies idle and fire: they are kept for
    // reuse rather than freed.
    static void* operator new(size_t size) { return block_pool::Allocate(size); }
    static void operator delete(void* frame) { block_pool::Free(frame); }

    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs the routine up to its next co_await (or its end).
  void Resume() {
    if (handle_ && !handle_.done()) {
      handle_.promise().wait = {};
      handle_.resume();
    }
  }
  RoutineWait& wait() { return handle_.promise().wait; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (stands still at time scale 0).
inline detail::WaitAwaiter Wait(float seconds) { return {{RoutineWait::Kind::ScaledSeconds, seconds, {}}}; }
// Waits real (unscaled) seconds.
inline detail::WaitAwaiter WaitRealtime(float seconds) { return {{RoutineWait::Kind::RealSeconds, seconds, {}}}; }
// Resumes in the next frame, also while the game is paused.
inline detail::WaitAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0.0f, {}}}; }
// Resumes in the first frame in which the condition holds.
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
  return {{RoutineWait::Kind::Until, 0.0f, std::move(condition)}};
}

}  // namespace rb
