#pragma once
// Weak references to engine objects: a slot index plus a generation. A slot's
// generation changes when its object is destroyed, so every Ref to it reads null
// at once, while the memory itself is freed later at a safe point of the frame.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rb {

class Object;

class HandleTable {
 public:
  struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
  };

  static HandleTable& Get();

  Handle Register(Object* object);
  // Turns every handle to this slot null; the slot is reused later.
  void Invalidate(Handle handle);
  Object* Resolve(Handle handle) const {
    if (handle.generation == 0 || handle.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[handle.index];
    return s.generation == handle.generation ? s.object : nullptr;
  }

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// Base of everything a Ref can point to: game objects and components.
class Object {
 public:
  Object() : handle_(HandleTable::Get().Register(this)) {}
  virtual ~Object() { ReleaseHandle(); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  HandleTable::Handle handle() const { return handle_; }
  // True until the object is destroyed (even before its memory is freed).
  bool alive() const { return HandleTable::Get().Resolve(handle_) == this; }

 protected:
  void ReleaseHandle() {
    if (handle_.generation != 0) HandleTable::Get().Invalidate(handle_);
    handle_.generation = 0;
  }

 private:
  HandleTable::Handle handle_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) {
    if (object) handle_ = object->handle();
  }
  Ref(T& object) : handle_(object.handle()) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.handle()) {}

  T* get() const { return static_cast<T*>(HandleTable::Get().Resolve(handle_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  HandleTable::Handle handle() const { return handle_; }

  bool operator==(const Ref& o) const {
    return handle_.index == o.handle_.index && handle_.generation == o.handle_.generation;
  }
  // Two null refs are equal whatever they once pointed to.
  bool SameAs(const T* object) const { return get() == object; }

 private:
  HandleTable::Handle handle_;
};

}  // namespace rb
