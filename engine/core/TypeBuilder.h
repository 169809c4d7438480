#pragma once
// Describes a component type's fields and methods; used in each class's Describe().
//
//   static void Describe(engine::TypeBuilder<Runner>& t) {
//     t.Field("speed", &Runner::speed).Method("Jump", &Runner::Jump);
//   }
//   static void DescribeState(engine::TypeBuilder<Runner>& t) {
//     t.ReadOnly("fallSpeed", &Runner::fallSpeed);  // private state scripts may read
//   }
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/PoolAllocator.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistrar.h"

namespace engine {

namespace detail {
/// The object a subject stands for: the object itself, or the component's object.
template <typename S>
auto* SubjectObject(const S& s) {
  using O = std::remove_pointer_t<decltype(s.ownObject())>;
  if (s.ownObject()) return s.ownObject();
  return s.component() ? static_cast<O*>(&s.component()->object()) : static_cast<O*>(nullptr);
}

/// The T a subject holds: a component of type T, or the object or its transform; nullptr
/// when the subject holds no such thing.
template <typename T, typename S>
auto* SubjectAs(const S& s) {
  constexpr bool kConst = std::is_const_v<std::remove_pointer_t<decltype(s.component())>>;
  using Ptr = std::conditional_t<kConst, const T*, T*>;
  if constexpr (std::is_base_of_v<Component, T>) {
    return s.component() ? static_cast<Ptr>(s.component()) : static_cast<Ptr>(nullptr);
  } else if constexpr (std::is_same_v<T, Transform>) {
    auto* object = SubjectObject(s);
    return object ? static_cast<Ptr>(&object->transform()) : static_cast<Ptr>(nullptr);
  } else {
    static_assert(std::is_same_v<T, Object>, "described types are components, Object, Transform");
    return static_cast<Ptr>(SubjectObject(s));
  }
}

inline std::string NotThisKind() {
  return "is not on this kind of object";
}
}  // namespace detail

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// A field read and written directly.
  template <typename C, typename F>
  requires std::is_base_of_v<C, T> && Codable<F> TypeBuilder& Field(const char* name,
                                                                    F C::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<F>::Name();
    f.read = [member](ConstSubject s) {
      const T* t = detail::SubjectAs<T>(s);
      return t ? FieldCodec<F>::Write(t->*member) : nlohmann::json();
    };
    f.write = [member](Subject s, const nlohmann::json& j, const RefResolver& r) {
      T* t = detail::SubjectAs<T>(s);
      return t ? FieldCodec<F>::Read(j, t->*member, r) : detail::NotThisKind();
    };
    f.copy = [member](ConstSubject src, Subject dst, const RefRemap& remap) {
      const T* from = detail::SubjectAs<T>(src);
      T* to = detail::SubjectAs<T>(dst);
      if (from && to) FieldCodec<F>::Copy(from->*member, to->*member, remap);
    };
    Replace(std::move(f));
    return *this;
  }

  /// The component's own state, readable by scripts and dumps. Scenes and scripts cannot
  /// set it, and a copy of the component starts from the construction value, as state does.
  template <typename C, typename F>
  requires std::is_base_of_v<C, T> && Codable<F> TypeBuilder& ReadOnly(const char* name,
                                                                       F C::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<F>::Name();
    f.readOnly = true;
    f.read = [member](ConstSubject s) {
      const T* t = detail::SubjectAs<T>(s);
      return t ? FieldCodec<F>::Write(t->*member) : nlohmann::json();
    };
    f.write = [](Subject, const nlohmann::json&, const RefResolver&) {
      return std::string("is read-only: the component keeps it for itself");
    };
    f.copy = [](ConstSubject, Subject, const RefRemap&) {};
    Replace(std::move(f));
    return *this;
  }

  /// A value reached through a getter and a setter.
  template <typename F>
  requires Codable<F> TypeBuilder& Property(const char* name, std::function<F(const T&)> get,
                                            std::function<void(T&, const F&)> set) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<F>::Name();
    f.read = [get](ConstSubject s) {
      const T* t = detail::SubjectAs<T>(s);
      return t ? FieldCodec<F>::Write(get(*t)) : nlohmann::json();
    };
    f.write = [set](Subject s, const nlohmann::json& j, const RefResolver& r) {
      T* t = detail::SubjectAs<T>(s);
      if (!t) return detail::NotThisKind();
      F value{};
      auto err = FieldCodec<F>::Read(j, value, r);
      if (err.empty()) set(*t, value);
      return err;
    };
    f.copy = [get, set](ConstSubject src, Subject dst, const RefRemap&) {
      const T* from = detail::SubjectAs<T>(src);
      T* to = detail::SubjectAs<T>(dst);
      if (from && to) set(*to, get(*from));
    };
    Replace(std::move(f));
    return *this;
  }

  /// A value reached through a getter only: readable by scripts and dumps, never set.
  template <typename F>
  requires Codable<F> TypeBuilder& ReadOnly(const char* name, std::function<F(const T&)> get) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<F>::Name();
    f.readOnly = true;
    f.read = [get](ConstSubject s) {
      const T* t = detail::SubjectAs<T>(s);
      return t ? FieldCodec<F>::Write(get(*t)) : nlohmann::json();
    };
    f.write = [](Subject, const nlohmann::json&, const RefResolver&) {
      return std::string("is read-only: it follows from other values");
    };
    f.copy = [](ConstSubject, Subject, const RefRemap&) {};
    Replace(std::move(f));
    return *this;
  }

  /// A method callable by name with no argument.
  template <typename C, typename R>
  requires std::is_base_of_v<C, T> TypeBuilder& Method(const char* name, R (C::*method)()) {
    MethodInfo m;
    m.name = name;
    m.arity = 0;
    m.call = [method](Subject s, const nlohmann::json*, const RefResolver*) -> std::string {
      T* t = detail::SubjectAs<T>(s);
      if (!t) return detail::NotThisKind();
      (t->*method)();
      return {};
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  /// A method callable by name with one argument, given as scene data.
  template <typename C, typename R, typename A>
  requires std::is_base_of_v<C, T> && Codable<std::remove_cvref_t<A>> TypeBuilder& Method(
      const char* name, R (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    MethodInfo m;
    m.name = name;
    m.arity = 1;
    m.argTypeName = FieldCodec<Arg>::Name();
    m.call = [method](Subject s, const nlohmann::json* j, const RefResolver* r) -> std::string {
      T* t = detail::SubjectAs<T>(s);
      if (!t) return detail::NotThisKind();
      Arg value{};
      if (j && !j->is_null()) {
        if (!r) return "this method needs a resolver for its argument";
        auto err = FieldCodec<Arg>::Read(*j, value, *r);
        if (!err.empty()) return "argument: " + err;
      }
      (t->*method)(value);
      return {};
    };
    m.checkArgument = [](const nlohmann::json& j, const RefResolver& r) -> std::string {
      Arg value{};
      return j.is_null() ? std::string() : FieldCodec<Arg>::Read(j, value, r);
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  /// Takes over the fields and methods a base class describes.
  template <typename B>
  requires std::is_base_of_v<B, T> TypeBuilder& Base() {
    TypeBuilder<B> base(info_);
    B::Describe(base);
    return *this;
  }

 private:
  void Replace(FieldInfo f) {
    for (auto& existing : info_.fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return;
      }
    info_.fields.push_back(std::move(f));
  }

  TypeInfo& info_;
};

template <typename T>
TypeInfo& TypeRegistrar<T>::Build(const char* name) {
  static TypeInfo* info = [name] {
    auto* built = new TypeInfo();  // lives for the whole process, as the registry does
    built->name = name;
    if constexpr (std::is_base_of_v<Component, T>) {
      if constexpr (!std::is_abstract_v<T>) {
        built->create = [] { return std::shared_ptr<Component>(MakePooled<T>()); };
      }
      built->on = [built](Object& object) -> std::optional<Subject> {
        if (Component* c = object.GetComponent(*built)) return Subject(*c);
        return std::nullopt;
      };
      AddHooks(*built);
    } else {
      // The object's own descriptions: every object has them, none is made from data.
      built->on = [](Object& object) -> std::optional<Subject> { return Subject(object); };
    }
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
      TypeBuilder<T> builder(*built);
      T::Describe(builder);
    }
    // Read-only state may be described beside the declaration, apart from the scene fields.
    if constexpr (requires(TypeBuilder<T> & b) { T::DescribeState(b); }) {
      TypeBuilder<T> builder(*built);
      T::DescribeState(builder);
    }
    return built;
  }();
  return *info;
}

template <typename T>
void TypeRegistrar<T>::AddHooks(TypeInfo& info) {
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
    info.hooks |= kHookUpdate;
  if constexpr (requires { UpdateRun{&T::UpdateRun}; }) {
    // A run of a class with subclasses would step them with the class's own step.
    static_assert(std::is_final_v<T>, "a class that steps its own runs must be final");
    info.updateRun = &T::UpdateRun;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
    info.hooks |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnAppPause), void (Component::*)(bool)>)
    info.hooks |= kHookAppPause;
  if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>)
    info.hooks |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::OnControllerHit),
                                void (Component::*)(const ControllerHit&)>)
    info.hooks |= kHookControllerHit;
}

}  // namespace engine
