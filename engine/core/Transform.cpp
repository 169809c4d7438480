#include "engine/core/Transform.h"

#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace engine {
namespace {

const TypeRegistrar<Transform> kTransformType{"Transform"};

// Euler order: z first, then x, then y, all about world axes (q = qy * qx * qz), before the
// final normalisation. Axes without a turn are left out (a spin about one axis needs one
// sine, not three); the result is the same as the full product. Things spinning at one
// rate ask for the same turn every frame, so the last turn is kept.
inline glm::quat EulerTurn(const glm::vec3& degrees) {
  thread_local glm::vec3 lastDegrees(0.0f);
  thread_local glm::quat lastTurn(1.0f, 0.0f, 0.0f, 0.0f);
  if (degrees == lastDegrees) return lastTurn;
  const glm::vec3 r = glm::radians(degrees);
  glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
  if (r.y != 0.0f) q = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  if (r.x != 0.0f) q = q * glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  if (r.z != 0.0f) q = q * glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  lastDegrees = degrees;
  lastTurn = q;
  return q;
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

void Transform::Describe(TypeBuilder<Transform>& t) {
  using V = glm::vec3;
  t.Property<V>(
       "position", [](const Transform& x) { return x.position(); },
       [](Transform& x, const V& v) { x.SetPosition(v); })
      .Property<V>(
          "localPosition", [](const Transform& x) { return x.localPosition(); },
          [](Transform& x, const V& v) { x.SetLocalPosition(v); })
      .Property<V>(
          "eulerAngles", [](const Transform& x) { return x.eulerAngles(); },
          [](Transform& x, const V& v) { x.SetEulerAngles(v); })
      .Property<V>(
          "localEulerAngles", [](const Transform& x) { return x.localEulerAngles(); },
          [](Transform& x, const V& v) { x.SetLocalEulerAngles(v); })
      .Property<V>(
          "localScale", [](const Transform& x) { return x.localScale(); },
          [](Transform& x, const V& v) { x.SetLocalScale(v); });
}

Object& Transform::owner() const {
  // Every transform is the `transform_` member of an object, so the object starts a fixed
  // distance before it; the object is not standard-layout, which the compilers we build
  // with accept for offsetof as long as it has no virtual base.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  constexpr size_t kOffset = offsetof(Object, transform_);
#pragma GCC diagnostic pop
  auto* self = reinterpret_cast<char*>(const_cast<Transform*>(this));
  return *reinterpret_cast<Object*>(self - kOffset);
}

void Transform::TellDependents() {
  Object& owner = this->owner();
  if (owner.children_)
    for (const auto& child : *owner.children_) child->transform_.MarkStale();
  if (owner.watchers_) owner.NotifyTransformChanged();  // most objects have no watcher
}

glm::mat4 Transform::LocalMatrix() const {
  // Most objects of a level are never turned; the general product gives exactly this then
  // (unit diagonal, +0 elsewhere, times the scale, keeping the zeros' signs).
  if (unturned()) {
    const glm::vec3& s = localScale_;
    return glm::mat4(s.x, 0.0f * s.x, 0.0f * s.x, 0.0f, 0.0f * s.y, s.y, 0.0f * s.y, 0.0f,
                     0.0f * s.z, 0.0f * s.z, s.z, 0.0f, localPosition_.x, localPosition_.y,
                     localPosition_.z, 1.0f);
  }
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  glm::mat4 m(r[0][0] * localScale_.x, r[0][1] * localScale_.x, r[0][2] * localScale_.x, 0.0f,
              r[1][0] * localScale_.y, r[1][1] * localScale_.y, r[1][2] * localScale_.y, 0.0f,
              r[2][0] * localScale_.z, r[2][1] * localScale_.z, r[2][2] * localScale_.z, 0.0f,
              localPosition_.x, localPosition_.y, localPosition_.z, 1.0f);
  return m;
}

glm::mat4 Transform::localToWorld() const {
  const Object* parent = owner().parent();
  if (!parent) return LocalMatrix();
  if (!world_) world_ = std::make_unique<glm::mat4>();
  if (stale_) {
    *world_ = parent->transform().localToWorld() * LocalMatrix();
    stale_ = false;
  }
  return *world_;
}

void Transform::NormaliseRotation() {
  localRotation_ = glm::normalize(localRotation_);
}

glm::vec3 Transform::position() const {
  if (!owner().parent()) return localPosition_;
  return glm::vec3(localToWorld()[3]);
}

glm::quat Transform::rotation() const {
  if (!owner().parent()) return localRotation_;
  return owner().parent()->transform().rotation() * localRotation_;
}

glm::vec3 Transform::lossyScale() const {
  if (!owner().parent()) return localScale_;
  return owner().parent()->transform().lossyScale() * localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
  if (!owner().parent()) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(
      glm::vec3(owner().parent()->transform().worldToLocal() * glm::vec4(world, 1.0f)));
}

void Transform::SetRotation(const glm::quat& world) {
  if (!owner().parent()) {
    SetLocalRotation(world);
    return;
  }
  SetLocalRotation(glm::inverse(owner().parent()->transform().rotation()) * world);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  // A root's own centre, asked for every step by movers, needs no matrix at all.
  if (!owner().parent() && local == glm::vec3(0.0f)) return localPosition_;
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(LookRotation(dir, worldUp));
}

glm::quat Transform::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // looking straight up/down
  if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
  return glm::normalize(EulerTurn(degrees));
}

// Spinning decorations call this every frame: one normalisation, of the product.
void Transform::Rotate(const glm::vec3& degrees) {
  SetLocalRotation(localRotation_ * EulerTurn(degrees));
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto R = [&](int row, int col) { return m[col][row]; };
  const float sx = glm::clamp(-R(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(R(0, 2), R(2, 2));
    z = std::atan2(R(1, 0), R(1, 1));
  } else {
    y = std::atan2(-R(2, 0), R(0, 0));
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
