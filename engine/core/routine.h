#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the engine between
// frames. A routine reads as straight-line code:
//
//   Routine Splash::open() {
//     co_await WaitSeconds{1};
//     engine().scenes().load("Inicio");
//   }
//
// Awaitables: WaitSeconds (game time), WaitRealSeconds, NextFrame, EndOfFrame,
// WaitUntil (a condition checked every frame), another Routine (runs it to its end),
// a RoutineHandle (waits for a routine started elsewhere), and anything with a
// done() test through WaitUntil (scene loads, web requests, tweens).
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class Component;

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        if (auto c = h.promise().continuation) return c;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool valid() const { return bool(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle handle() const { return h_; }
  Handle release() { return std::exchange(h_, {}); }

  // Awaiting a routine runs it inside the awaiting one until it ends.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
    h_.promise().continuation = awaiting;
    return h_;
  }
  void await_resume() noexcept {}

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
  // Waits until that routine has ended or been stopped.
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// What a suspended routine is waiting for.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, Frame, EndOfFrame, Until } kind = Kind::None;
  double until = 0;
  uint64_t frame = 0;
  std::function<bool()> condition;
};

namespace detail {
// Records what the running routine waits for; called from await_suspend.
void suspendCurrent(std::coroutine_handle<> leaf, RoutineWait wait);
double gameTime();
double realTime();
uint64_t frameNumber();
}  // namespace detail

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::suspendCurrent(h, {RoutineWait::Kind::GameTime, detail::gameTime() + seconds, 0, {}});
  }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::suspendCurrent(h, {RoutineWait::Kind::RealTime, detail::realTime() + seconds, 0, {}});
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::suspendCurrent(h, {RoutineWait::Kind::Frame, 0, detail::frameNumber() + 1, {}});
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::suspendCurrent(h, {RoutineWait::Kind::EndOfFrame, 0, detail::frameNumber(), {}});
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(std::coroutine_handle<> h) const {
    detail::suspendCurrent(h, {RoutineWait::Kind::Until, 0, 0, condition});
  }
  void await_resume() const noexcept {}
};

// Anything with done(): co_await until(op) (scene loads, requests, tweens).
template <class P>
WaitUntil until(P op) {
  return WaitUntil{[op] { return op->done(); }};
}

}  // namespace eng
