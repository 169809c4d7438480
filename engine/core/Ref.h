#pragma once
// Weak references to objects and components, as scene fields hold them.
//
// A reference to a removed object reads as empty. Calling through an empty reference is a
// bug of the caller: operator-> throws EmptyReference, which the runtime catches around
// every component step and logs with the component's name, so the game goes on.
//
// Reading one asks only whether its target is still held (a load) and gives the pointer kept
// beside it: taking a share of the target and dropping it again, as locking would, costs two
// atomic updates on every read, and the pointer a read gives is not held either way.
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Object;
class Component;

class EmptyReference : public std::logic_error {
 public:
  explicit EmptyReference(const std::string& what) : std::logic_error(what) {}
};

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}                      // NOLINT: reads like a null pointer
  ObjectRef(const std::shared_ptr<Object>& object)  // NOLINT
      : object_(object), raw_(object.get()) {}
  ObjectRef(Object* object);  // NOLINT

  Object* get() const { return object_.expired() ? nullptr : raw_; }
  Object* operator->() const;
  Object& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& other) const { return get() == other.get(); }
  std::shared_ptr<Object> lock() const { return object_.lock(); }

 private:
  std::weak_ptr<Object> object_;
  Object* raw_ = nullptr;  ///< what object_ holds, while it holds anything
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                                                                // NOLINT
  Ref(const std::shared_ptr<T>& component) : ptr_(component), raw_(component.get()) {}  // NOLINT
  Ref(T* component) {                                                                   // NOLINT
    if (component) {
      ptr_ = std::static_pointer_cast<T>(component->shared_from_this());
      raw_ = component;
    }
  }

  T* get() const { return ptr_.expired() ? nullptr : raw_; }
  T* operator->() const {
    T* p = get();
    if (!p) throw EmptyReference("empty component reference");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }

 private:
  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;  ///< what ptr_ holds, while it holds anything
};

}  // namespace engine
