#pragma once
// Position, rotation and scale of an object, local to its parent.
//
// World values follow the parent chain; a child caches its world matrix (a root's is its
// local one, made when asked). A change marks the object and its descendants stale and bumps
// their version so that systems (physics, drawing) can notice moves.
// Euler angles are degrees, applied as z, then x, then y (roll, pitch, yaw).
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>

namespace engine {

class Object;
template <typename T>
class TypeBuilder;

class Transform {
 public:
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  /// What scenes and scripts reach under "Transform" (scripts write `OBJECT.transform.x`):
  /// position, localPosition, eulerAngles, localEulerAngles, localScale.
  static void Describe(TypeBuilder<Transform>& t);

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  /// Not turned, to the bit (w = 1, +0 elsewhere): whatever is made from the rotation then
  /// needs no product with it.
  bool unturned() const {
    static constexpr glm::quat kUnturned{1.0f, 0.0f, 0.0f, 0.0f};
    return std::memcmp(&localRotation_, &kUnturned, sizeof kUnturned) == 0;
  }
  // Inline: fifty spinners and a runner set these every frame, and a call that passes the
  // value through memory costs more than the work.
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkStale();
  }
  void SetLocalRotation(const glm::quat& q) {
    // Stored first, then looked at: the value need not be kept aside across the rare call.
    localRotation_ = q;
    if (!(std::abs(NormSquared(q) - 1.0f) <= kUnitSlack)) NormaliseRotation();
    MarkStale();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkStale();
  }
  glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  /// Rotates by Euler degrees about the object's own axes.
  void Rotate(const glm::vec3& degrees);
  /// Turns the forward axis toward a world point, keeping `worldUp` as up.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  /// Changes whenever this object's world placement may have changed (wrapping round after
  /// four billion changes: compared for a change, never for order).
  uint32_t version() const { return version_; }

  static glm::quat QuatFromEuler(const glm::vec3& degrees);
  static glm::vec3 EulerFromQuat(const glm::quat& q);
  /// Rotation whose forward axis points along `forward` with `up` as up; identity for zero.
  static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

 private:
  friend class Object;
  friend class SceneBuilder;
  // Only an object makes its transform, as a member: the owner is found from the address.
  Transform() = default;
  Object& owner() const;
  // Products of unit turns stay this close to unit length; only a real drift is normalised.
  // A turn's own rounding adds up frame after frame: at four units of rounding a spinner was
  // normalised every thirteenth frame, at eight half as often (still within a millionth).
  static constexpr float kUnitSlack = 8.0f * std::numeric_limits<float>::epsilon();
  /// glm::dot(q, q) to the bit, as (w² + x²) + (y² + z²), in two lane additions instead of a
  /// scalar sum: spinning objects set a rotation every frame.
  static float NormSquared(const glm::quat& q) {
    using Lanes = float __attribute__((vector_size(16)));
    static_assert(sizeof(glm::quat) == sizeof(Lanes));
    Lanes v;
    std::memcpy(&v, &q, sizeof v);  // stored x, y, z, w
    v *= v;
    v += __builtin_shufflevector(v, v, 3, 2, 1, 0);
    return v[0] + v[1];
  }
  /// Out of line, so that the common case above needs no stack of its own.
  void NormaliseRotation();
  // Inline for the setters above; most objects of a level have no child and no watcher.
  void MarkStale() {
    stale_ = true;
    ++version_;
    if (hasDependents_) TellDependents();
  }
  void TellDependents();
  glm::mat4 LocalMatrix() const;

  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localPosition_{0.0f};
  glm::vec3 localScale_{1.0f};
  mutable bool stale_ = true;
  bool hasDependents_ = false;  ///< has had a child or a watcher, which a move must reach
  uint32_t version_ = 0;        // beside the flag: a level holds tens of thousands of transforms
  /// Only children keep one: most objects of a level are roots without children.
  mutable std::unique_ptr<glm::mat4> world_;
};

}  // namespace engine
