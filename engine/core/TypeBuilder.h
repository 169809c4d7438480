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
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistrar.h"

namespace engine {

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
    f.read = [member](const Component& c) {
      return FieldCodec<F>::Write(static_cast<const T&>(c).*member);
    };
    f.write = [member](Component& c, const nlohmann::json& j, const RefResolver& r) {
      return FieldCodec<F>::Read(j, static_cast<T&>(c).*member, r);
    };
    f.copy = [member](const Component& src, Component& dst, const RefRemap& remap) {
      FieldCodec<F>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, remap);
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
    f.read = [member](const Component& c) {
      return FieldCodec<F>::Write(static_cast<const T&>(c).*member);
    };
    f.write = [](Component&, const nlohmann::json&, const RefResolver&) {
      return std::string("is read-only: the component keeps it for itself");
    };
    f.copy = [](const Component&, Component&, const RefRemap&) {};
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
    f.read = [get](const Component& c) {
      return FieldCodec<F>::Write(get(static_cast<const T&>(c)));
    };
    f.write = [set](Component& c, const nlohmann::json& j, const RefResolver& r) {
      F value{};
      auto err = FieldCodec<F>::Read(j, value, r);
      if (err.empty()) set(static_cast<T&>(c), value);
      return err;
    };
    f.copy = [get, set](const Component& src, Component& dst, const RefRemap&) {
      set(static_cast<T&>(dst), get(static_cast<const T&>(src)));
    };
    Replace(std::move(f));
    return *this;
  }

  /// A method callable by name with no argument.
  template <typename C, typename R>
  requires std::is_base_of_v<C, T> TypeBuilder& Method(const char* name, R (C::*method)()) {
    MethodInfo m;
    m.name = name;
    m.arity = 0;
    m.call = [method](Component& c, const nlohmann::json*, const RefResolver*) -> std::string {
      (static_cast<T&>(c).*method)();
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
    m.call = [method](Component& c, const nlohmann::json* j, const RefResolver* r) -> std::string {
      Arg value{};
      if (j && !j->is_null()) {
        if (!r) return "this method needs a resolver for its argument";
        auto err = FieldCodec<Arg>::Read(*j, value, *r);
        if (!err.empty()) return "argument: " + err;
      }
      (static_cast<T&>(c).*method)(value);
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
    if constexpr (!std::is_abstract_v<T>) {
      built->create = [] { return std::shared_ptr<Component>(std::make_shared<T>()); };
    }
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>)
      built->hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>)
      built->hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnAppPause), void (Component::*)(bool)>)
      built->hooks |= kHookAppPause;
    if constexpr (!std::is_same_v<decltype(&T::OnStart), void (Component::*)()>)
      built->hooks |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::OnControllerHit),
                                  void (Component::*)(const ControllerHit&)>)
      built->hooks |= kHookControllerHit;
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

}  // namespace engine
