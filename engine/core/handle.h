#pragma once
// Handles: the one way to hold a scene object or component that may be destroyed —
// in a reflected field, in a routine across a co_await, in a lambda that runs later.
//
//   eng::Handle<eng::GameObject> painel = objectPtr()->child("Painel");
//   co_await eng::WaitSeconds{2};
//   if (auto* p = painel.get()) p->setActive(false);  // null once it is destroyed
//
//   eng::Handle<eng::ui::Text> rotulo;     // a component: same idiom
//   required(r, "rotulo", rotulo);         // reflected, and the scene must fill it
//   rotulo->text = "Hi";                   // checked: throws DeadHandle if it is gone
//
// A handle is a slot index and a generation (8 bytes, a plain value). Every GameObject
// and Component owns a slot of one table while it lives. The slot is given back when
// its owner is destroyed — as soon as Engine::destroy is asked for (the memory goes at
// the end of the frame) or its scene is torn down — and again at the latest when it is
// freed; the slot's generation then moves on, so an old handle never matches again.
// Reading a dead handle is a checked null, never a dangling pointer.
//
// Reads:
//   get()        the target, or nullptr when it is gone. After a co_await, and in anything
//                that runs later (a lambda, a listener), read with get() and check: the
//                target may have gone while the code waited.
//   -> and *     for references that must be there: a required field read outside a wait
//                (the reader has checked it), an object the code has just made. A dead
//                handle throws DeadHandle; inside a routine that ends the routine with
//                "routine failed: ..." in the log, never a use of freed memory.
//   bool         whether the target is alive.
// Handles compare by identity (two handles to one target are equal; every dead handle
// equals the empty one). A Handle<Derived> converts to a Handle<Base>.
//
// The table is not locked: make, read and drop handles on the engine's thread.
#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace eng {

class GameObject;
class Component;

// Thrown when -> or * reads a handle whose target is gone.
class DeadHandle : public std::logic_error {
 public:
  DeadHandle();
};

namespace detail {

struct SlotId {
  uint32_t index = 0;  // 0: no slot
  uint32_t generation = 0;
  bool operator==(const SlotId&) const = default;
};

// The owners' slots. Slot 0 is never handed out, so an empty handle reads null.
class SlotTable {
 public:
  SlotId acquire(void* owner);
  // Gives the slot back (no-op for an empty id) and empties id.
  void release(SlotId& id);
  void* find(SlotId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.owner : nullptr;
  }
  size_t inUse() const { return inUse_; }

 private:
  struct Slot {
    void* owner = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
  };
  std::vector<Slot> slots_{1};
  uint32_t firstFree_ = 0;
  size_t inUse_ = 0;
};

SlotTable& slots();

// What a handle's slot points at: the GameObject itself, or a Component (the base every
// component handle is cast from).
template <class T>
struct HandleBase {
  using type = Component;
};
template <>
struct HandleBase<GameObject> {
  using type = GameObject;
};
template <>
struct HandleBase<const GameObject> {
  using type = const GameObject;
};

}  // namespace detail

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  // A handle to p (an empty one for nullptr or a destroyed target).
  Handle(T* p) {
    if (p) id_ = slotOf(p);
  }
  template <class U>
    requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
  Handle(const Handle<U>& other) : Handle(other.get()) {}

  // The target, or nullptr once it is gone.
  T* get() const {
    using Base = typename detail::HandleBase<T>::type;
    return static_cast<T*>(static_cast<Base*>(detail::slots().find(id_)));
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  void reset() { id_ = {}; }

 private:
  template <class P>
  static detail::SlotId slotOf(P* p) {
    return p->handleSlot();
  }
  T* checked() const {
    if (T* p = get()) return p;
    throw DeadHandle();
  }
  detail::SlotId id_;
};

}  // namespace eng
