#pragma once
// Runs routines: resumes each when what it waits for has come.
#include <memory>
#include <optional>
#include <vector>

#include "core/routine.h"

namespace eng {

class Component;
struct Clock;

class Scheduler {
 public:
  ~Scheduler();
  RoutineHandle start(Component* owner, Routine r);
  void stop(RoutineHandle h);
  void stopOwnedBy(const Component* owner);
  void stopAll();
  bool alive(RoutineHandle h) const;
  size_t count() const;

  // Resumes every routine whose wait is over; endOfFrame selects that phase.
  void resume(const Clock& clock, bool endOfFrame);
  // Real seconds until a routine may go on: 0 for one waiting for a frame or a
  // condition, nullopt when none waits (or only on stopped game time).
  std::optional<double> nextWakeUp(const Clock& clock) const;
  void cleanup();

 private:
  struct Record {
    uint64_t id = 0;
    const Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
  };
  void run(Record& r);
  void kill(Record& r);
  bool ready(const Record& r, const Clock& clock, bool endOfFrame) const;
  friend void detail::suspendCurrent(std::coroutine_handle<>, RoutineWait);

  std::vector<std::unique_ptr<Record>> records_;
  uint64_t nextId_ = 1;
  static Record* current_;
};

}  // namespace eng
