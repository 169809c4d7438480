/*
 * Turns field values into JSON and back and copies them between components, with the codec chosen
 * by field type at compile time. Read returns an empty string on success or a message saying what
 * was expected, and the codecs here leave the destination untouched when they refuse the data.
 * Composite codecs build on simpler ones: enums on their underlying integer, rotations on a vector
 * of three, lists on the codec of their items. References also need a RefResolver to find the
 * object while reading and a RefRemap to say what a copy points to.
 */
#pragma once
// How each kind of field is written in scene data and copied between components.
//
// A subsystem that adds a field type (a curve, a clip) specialises FieldCodec for it:
//   static std::string Name();
//   static nlohmann::json Write(const T&);
//   static std::string Read(const nlohmann::json&, T&, const RefResolver&);  // error or ""
//   static void Copy(const T& src, T& dst, const RefRemap&);
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

/// A JSON number as a float. Past the float range it is an infinity, said plainly: the
/// plain conversion of such a double is undefined behaviour.
inline float JsonFloat(const nlohmann::json& j) {
  // get throws on JSON that is not a number, so the codecs test is_number before they call this.
  const double d = j.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  // For example 1e39 is past the largest float and gives infinity, while 1e38 goes on to the plain
  // cast.
  if (d > kMax) return std::numeric_limits<float>::infinity();
  if (d < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

class Object;

namespace detail {
// Deduced object types keep these dependent, so this header needs no complete Object.
template <typename T, typename O>
T* ComponentOn(O& object) {
  // The `template` keyword is needed because the type of `object` is still open here; without it
  // `<` would be read as less-than.
  return object.template GetComponent<T>();
}
template <typename O>
const auto& ComponentsOf(O& object) {
  return object.components();
}
template <typename O>
std::string NameOf(O& object) {
  return object.name();
}
}  // namespace detail

// Declared without a body, so using a field type that has no codec fails to compile. Enable is the
// slot where the specialisations below put their enable_if tests.
template <typename T, typename Enable = void>
struct FieldCodec;

/// Plain values are copied by assignment.
template <typename T>
struct PlainCopy {
  // The remap is ignored, so a type that holds references needs its own Copy, or its copies would
  // still point at the original's objects.
  static void Copy(const T& src, T& dst, const RefRemap&) { dst = src; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
  static std::string Name() { return "bool"; }
  static nlohmann::json Write(bool v) { return v; }
  static std::string Read(const nlohmann::json& j, bool& v, const RefResolver&) {
    if (!j.is_boolean()) return "expected true or false";
    v = j.get<bool>();
    return {};
  }
};

// Serves the integer types other than bool. The value is checked against the range of T before it
// is narrowed, so a number that does not fit is refused instead of wrapped.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
  static std::string Name() { return std::is_signed_v<T> ? "int" : "unsigned int"; }
  static nlohmann::json Write(T v) { return v; }
  static std::string Read(const nlohmann::json& j, T& v, const RefResolver&) {
    if (j.is_number_integer()) {
      const auto wide = j.get<long long>();
      // An unsigned value past the signed 64-bit range would not survive in `wide`, so unsigned
      // JSON is compared as unsigned first. 300 for an 8-bit unsigned field is above 255 and stops
      // here.
      if (j.is_number_unsigned() &&
          j.get<unsigned long long>() >
              static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        return "integer out of range";
      // Catches values below the minimum, such as -1 for an unsigned field, and positive values
      // stored as signed. `wide > 0` must come before the unsigned comparison, where a negative
      // number would look huge.
      if (wide < static_cast<long long>(std::numeric_limits<T>::min()) ||
          (wide > 0 && static_cast<unsigned long long>(wide) >
                           static_cast<unsigned long long>(std::numeric_limits<T>::max())))
        return "integer out of range";
      v = static_cast<T>(wide);
      return {};
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // A number with a decimal point is accepted when it is whole: 3.0 reads as 3, while 3.5
      // falls through to the message below. The range is tested before the cast because casting a
      // double that does not fit is undefined behaviour.
      if (std::floor(d) == d && d >= static_cast<double>(std::numeric_limits<T>::min()) &&
          d <= static_cast<double>(std::numeric_limits<T>::max())) {
        v = static_cast<T>(d);
        return {};
      }
    }
    return "expected a whole number";
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
  static std::string Name() { return std::is_same_v<T, float> ? "float" : "double"; }
  static nlohmann::json Write(T v) { return v; }
  static std::string Read(const nlohmann::json& j, T& v, const RefResolver&) {
    if (!j.is_number()) return "expected a number";
    if constexpr (std::is_same_v<T, float>)
      v = JsonFloat(j);
    else
      v = j.get<T>();
    return {};
  }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
  using Under = std::underlying_type_t<T>;
  static std::string Name() { return "enum"; }
  static nlohmann::json Write(T v) { return static_cast<Under>(v); }
  static std::string Read(const nlohmann::json& j, T& v, const RefResolver& r) {
    // Read into a separate integer of the underlying type, whose codec does the type and range
    // checks; v is set only when they pass.
    Under u{};
    auto err = FieldCodec<Under>::Read(j, u, r);
    if (err.empty()) v = static_cast<T>(u);
    return err;
  }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
  static std::string Name() { return "string"; }
  static nlohmann::json Write(const std::string& v) { return v; }
  static std::string Read(const nlohmann::json& j, std::string& v, const RefResolver&) {
    if (!j.is_string()) return "expected a text in double quotes";
    v = j.get<std::string>();
    return {};
  }
};

/// Vectors are arrays of N numbers.
template <int N, typename V>
struct VectorCodec : PlainCopy<V> {
  static std::string Name() { return "vector" + std::to_string(N); }
  static nlohmann::json Write(const V& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static std::string Read(const nlohmann::json& j, V& v, const RefResolver&) {
    if (!j.is_array() || j.size() != static_cast<size_t>(N))
      return "expected an array of " + std::to_string(N) + " numbers";
    // Filled aside and assigned at the end, so a bad third item does not leave v with two new
    // numbers and an old one.
    V out{};
    for (int i = 0; i < N; ++i) {
      if (!j[static_cast<size_t>(i)].is_number())
        return "expected an array of " + std::to_string(N) + " numbers";
      out[i] = JsonFloat(j[static_cast<size_t>(i)]);
    }
    v = out;
    return {};
  }
};
template <>
struct FieldCodec<glm::vec2> : VectorCodec<2, glm::vec2> {};
template <>
struct FieldCodec<glm::vec3> : VectorCodec<3, glm::vec3> {};
template <>
struct FieldCodec<glm::vec4> : VectorCodec<4, glm::vec4> {};

/// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> : PlainCopy<glm::quat> {
  static std::string Name() { return "rotation"; }
  // Only the JSON form passes through Euler angles; Copy assigns the quaternion itself and loses
  // nothing to the conversion.
  static nlohmann::json Write(const glm::quat& q) {
    return FieldCodec<glm::vec3>::Write(Transform::EulerFromQuat(q));
  }
  static std::string Read(const nlohmann::json& j, glm::quat& q, const RefResolver& r) {
    glm::vec3 e{};
    // The vector codec checks the shape, so a malformed rotation is reported as "expected an array
    // of 3 numbers".
    auto err = FieldCodec<glm::vec3>::Read(j, e, r);
    if (err.empty()) q = Transform::QuatFromEuler(e);
    return err;
  }
};

/// References are {"ref": "<id>"} in scene files, or null.
nlohmann::json WriteObjectReference(const Object* object);

template <>
struct FieldCodec<ObjectRef> {
  static std::string Name() { return "object"; }
  static nlohmann::json Write(const ObjectRef& v) { return WriteObjectReference(v.get()); }
  static std::string Read(const nlohmann::json& j, ObjectRef& v, const RefResolver& r) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    std::string error;
    auto object = r.Resolve(j, error);
    // A failed look-up is a null object with the reason in `error`; v keeps its former target.
    if (!object) return error;
    v = object;
    return {};
  }
  static void Copy(const ObjectRef& src, ObjectRef& dst, const RefRemap& remap) {
    // The remap picks the target, so a reference inside a copied group can follow the copy.
    dst = remap.Map(src.lock());
  }
};

template <typename T>
struct FieldCodec<Ref<T>> {
  static std::string Name() { return std::string("reference to ") + T::StaticTypeName(); }
  static nlohmann::json Write(const Ref<T>& v) {
    // Only the owning object is written, without saying which component; Read finds the component
    // again by its type. An empty reference becomes JSON null.
    return WriteObjectReference(v ? &v->object() : nullptr);
  }
  static std::string Read(const nlohmann::json& j, Ref<T>& v, const RefResolver& r) {
    if (j.is_null()) {
      v = nullptr;
      return {};
    }
    std::string error;
    auto object = r.Resolve(j, error);
    if (!object) return error;
    T* component = detail::ComponentOn<T>(*object);
    // The object may exist and still lack the component, which gets its own message naming both.
    if (!component)
      return "object '" + detail::NameOf(*object) + "' has no " + T::StaticType().name;
    v = component;
    return {};
  }
  static void Copy(const Ref<T>& src, Ref<T>& dst, const RefRemap& remap) {
    T* original = src.get();
    if (!original) {
      dst = nullptr;
      return;
    }
    auto mapped = remap.Map(original->object().shared_from_this());
    // The remap gave back the same object, so the target was not copied and the new reference
    // shares it.
    if (mapped.get() == &original->object()) {
      dst = src;
      return;
    }
    // The same component position on the copied object.
    const auto& from = original->object().components();
    // Matching by position rather than by type keeps a reference to the second of two equal
    // components on the second one. The static cast relies on the copy holding its components in
    // the same order as the original.
    const auto& to = detail::ComponentsOf(*mapped);
    for (size_t i = 0; i < from.size(); ++i) {
      if (from[i].get() == original && i < to.size()) {
        dst = std::static_pointer_cast<T>(to[i]);
        return;
      }
    }
    // The copied object has no component at that position, so the reference is emptied rather than
    // left on the original.
    dst = nullptr;
  }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
  static std::string Name() { return "list of " + FieldCodec<T>::Name(); }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  static std::string Read(const nlohmann::json& j, std::vector<T>& v, const RefResolver& r) {
    if (!j.is_array()) return "expected a list";
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      auto err = FieldCodec<T>::Read(j[i], out[i], r);
      // The position is put before the item's message, and nested lists add one each: "item 2:
      // item 0: expected a number".
      if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
    }
    v = std::move(out);
    return {};
  }
  static void Copy(const std::vector<T>& src, std::vector<T>& dst, const RefRemap& remap) {
    // Old items in dst are overwritten or dropped. Each item goes through its own codec, so
    // references inside a list are remapped too.
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], remap);
  }
};

// True for types with a FieldCodec specialisation; for others the template is incomplete and
// Name() cannot be named.
template <typename T>
concept Codable = requires {
  FieldCodec<T>::Name();
};

}  // namespace engine
