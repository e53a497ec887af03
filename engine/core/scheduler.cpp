/*
 * Runs routines cooperatively, with one record for each: root owns the outermost coroutine frame,
 * leaf is the innermost one to resume. start and resume pass a record to run, which publishes it
 * in current_ while the coroutine executes, so that an awaitable can store its leaf and wait there
 * through suspendCurrent. Later passes of resume test that wait with ready. Ended or stopped
 * records lose their frames at once but stay in the list until cleanup.
 */
#include "core/scheduler.h"

#include <algorithm>
#include <exception>

#include "core/engine.h"
#include "core/log.h"

namespace eng {

Scheduler::Record* Scheduler::current_ = nullptr;

// Rethrows the active exception to learn its type, then returns normally. The coroutine therefore
// goes on to its final suspend, and a routine awaiting it continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error(std::string("routine failed: ") + e.what());
  } catch (...) {
    log::error("routine failed with an unknown exception");
  }
}

namespace detail {
void suspendCurrent(std::coroutine_handle<> leaf, RoutineWait wait) {
  auto* r = Scheduler::current_;
  if (!r) {
    log::error("a routine waited outside the scheduler; start it with startRoutine");
    return;
  }
  r->leaf = leaf;
  r->wait = std::move(wait);
}
double gameTime() { return Engine::current().clock().time; }
double realTime() { return Engine::current().clock().realTime; }
uint64_t frameNumber() { return Engine::current().clock().frame; }
}  // namespace detail

// An ended routine or an empty handle does not suspend the caller: ids start at 1, so id 0 matches
// no record.
bool RoutineHandle::await_ready() const noexcept {
  return !Engine::current().routines().alive(*this);
}
void RoutineHandle::await_suspend(std::coroutine_handle<> h) const {
  const RoutineHandle self = *this;
  detail::suspendCurrent(h, {RoutineWait::Kind::Until, 0, 0,
                             [self] { return !Engine::current().routines().alive(self); }});
}

Scheduler::~Scheduler() { stopAll(); }

// Runs the routine at once up to its first wait, and returns an empty handle if it ended there.
// The reference stays good when the routine starts others, because records_ may move its pointers
// but not the records.
RoutineHandle Scheduler::start(Component* owner, Routine r) {
  if (!r.valid() || r.done()) return {};
  auto rec = std::make_unique<Record>();
  rec->id = nextId_++;
  rec->owner = owner;
  rec->leaf = r.handle();
  rec->root = std::move(r);
  Record& ref = *rec;
  records_.push_back(std::move(rec));
  run(ref);
  return ref.finished ? RoutineHandle{} : RoutineHandle{ref.id};
}

// The previous record is restored because a routine may start another, which nests run. The old
// wait is cleared before resuming, as the coroutine writes its next one during that call.
void Scheduler::run(Record& r) {
  Record* saved = current_;
  current_ = &r;
  r.running = true;
  r.wait = {};
  r.leaf.resume();
  r.running = false;
  current_ = saved;
  if (r.root.done() || r.cancelled) kill(r);
}

// A frame must not be destroyed while it executes, so a routine that stops itself is only marked
// here, and run calls kill again after it suspends.
void Scheduler::kill(Record& r) {
  if (r.running) {
    r.cancelled = true;  // the frame goes once the routine suspends
    return;
  }
  r.finished = true;
  r.wait = {};
  r.leaf = {};
  // Destroying the root frame destroys any routine it is awaiting.
  Routine dying = std::move(r.root);
}

void Scheduler::stop(RoutineHandle h) {
  for (auto& r : records_)
    if (r->id == h.id && !r->finished) kill(*r);
}

void Scheduler::stopOwnedBy(const Component* owner) {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i]->owner == owner && !records_[i]->finished) kill(*records_[i]);
}

void Scheduler::stopAll() {
  for (size_t i = 0; i < records_.size(); ++i)
    if (!records_[i]->finished) kill(*records_[i]);
}

// A cancelled routine counts as ended even while it still runs, which lets those waiting on its
// handle go on.
bool Scheduler::alive(RoutineHandle h) const {
  for (auto& r : records_)
    if (r->id == h.id) return !r->finished && !r->cancelled;
  return false;
}

size_t Scheduler::count() const {
  return size_t(
      std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->finished; }));
}

bool Scheduler::ready(const Record& r, const Clock& clock, bool endOfFrame) const {
  using K = RoutineWait::Kind;
  if (r.finished || r.running || r.cancelled) return false;
  if (endOfFrame) return r.wait.kind == K::EndOfFrame && r.wait.frame <= clock.frame;
  switch (r.wait.kind) {
    case K::None: return true;
    // The margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1, yet a wait
    // until 1 ends on the tenth.
    case K::GameTime: return clock.time + 1e-9 >= r.wait.until;
    case K::RealTime: return clock.realTime + 1e-9 >= r.wait.until;
    case K::Frame: return clock.frame >= r.wait.frame;
    case K::EndOfFrame: return false;
    case K::Until: return r.wait.condition && r.wait.condition();
  }
  return false;
}

std::optional<double> Scheduler::nextWakeUp(const Clock& clock) const {
  using K = RoutineWait::Kind;
  std::optional<double> soon;
  for (const auto& p : records_) {
    const Record& r = *p;
    if (r.finished || r.cancelled) continue;
    switch (r.wait.kind) {
      // Remaining game time is turned into real seconds: until 10 at time 7 with scale 0.5 gives
      // 6.
      case K::GameTime:
        // Stopped game time wakes nothing; the change of scale comes with some input.
        if (clock.timeScale > 0)
          soon = earliest(soon, std::max(0.0, (r.wait.until - clock.time) / clock.timeScale));
        break;
      case K::RealTime: soon = earliest(soon, std::max(0.0, r.wait.until - clock.realTime)); break;
      case K::None:
      case K::Frame:
      case K::EndOfFrame:
      case K::Until: return 0.0;  // a condition can only be asked frame by frame
    }
  }
  return soon;
}

void Scheduler::resume(const Clock& clock, bool endOfFrame) {
  // The count is fixed first: routines started during this pass have already run to their first
  // wait, and are not resumed again in it.
  const size_t n = records_.size();
  for (size_t i = 0; i < n; ++i) {
    Record& r = *records_[i];
    if (ready(r, clock, endOfFrame)) run(r);
  }
}

// Erasing shifts the positions that resume walks by, so this belongs between passes, not inside a
// routine.
void Scheduler::cleanup() {
  std::erase_if(records_, [](auto& r) { return r->finished && !r->running; });
}

}  // namespace eng
