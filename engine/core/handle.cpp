#include "core/handle.h"

namespace eng {

DeadHandle::DeadHandle()
    : std::logic_error("a handle was read after its object or component was destroyed") {}

namespace detail {

SlotId SlotTable::acquire(void* owner) {
  uint32_t index = firstFree_;
  if (index != 0) {
    firstFree_ = slots_[index].nextFree;
  } else {
    index = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.owner = owner;
  s.nextFree = 0;
  ++inUse_;
  return {index, s.generation};
}

void SlotTable::release(SlotId& id) {
  if (id.index == 0 || id.index >= slots_.size()) return;
  Slot& s = slots_[id.index];
  if (s.generation == id.generation) {
    s.owner = nullptr;
    // Generation 0 is never current, so a handle made before any slot existed stays null.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = firstFree_;
    firstFree_ = id.index;
    --inUse_;
  }
  id = {};
}

SlotTable& slots() {
  // Never destroyed: objects freed during static destruction still give their slots back.
  static SlotTable* table = new SlotTable;
  return *table;
}

}  // namespace detail

}  // namespace eng
