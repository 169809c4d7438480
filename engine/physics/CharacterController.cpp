#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SafeCall.h"
#include "engine/physics/CharacterMotion.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Horizontal(const glm::vec3& v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

bool CharacterController::ApplyShape() {
  if (appliedHeight_ == height && appliedRadius_ == radius && appliedCenter_ == center)
    return false;
  appliedHeight_ = height;
  appliedRadius_ = radius;
  appliedCenter_ = center;
  centerZero_ = appliedCenter_ == glm::vec3(0.0f);
  placed_.valid = false;
  return true;
}

bool CharacterController::HasContactListener() {
  // An object's components are only ever added to (a component's type never changes), so the
  // answer stands while their count does.
  const auto& components = object().components();
  if (listenerCountedAt_ == components.size()) return hasListener_;
  hasListener_ = false;
  for (const auto& c : components)
    if (c->type().hooks & kHookControllerHit) {
      hasListener_ = true;
      break;
    }
  listenerCountedAt_ = components.size();
  return hasListener_;
}

void CharacterController::OnJoining() {
  ApplyShape();
  stepFrom_ = WorldCenter();
}

void CharacterController::OnTransformChanged() {
  // Placed by other code (a respawn): the trigger test starts afresh from here.
  if (!moving_) stepFrom_ = WorldCenter();
}

const CharacterController::Placed& CharacterController::PlaceAgain() const {
  const Object& o = object();
  const Transform& t = o.transform();
  const bool root = !o.parent();
  if (placed_.valid && placed_.rootMade && root &&
      std::memcmp(&t.localScale(), &placed_.rootScale, sizeof(glm::vec3)) == 0) {
    // A root moved or turned, its scale kept: the same size, only the centre is new (the
    // numbers a capsule made afresh would have).
    const glm::vec3 c = centerZero_ ? t.localPosition() : t.TransformPoint(appliedCenter_);
    const glm::vec3 up(0.0f, placed_.halfSegment, 0.0f);
    placed_.version = t.version();
    placed_.center = c;
    placed_.shape.PlaceSegment(c - up, c + up);
    return placed_;
  }
  const glm::vec3 scale = glm::abs(t.lossyScale());
  const float h = std::max(appliedHeight_ * scale.y, 0.0f);
  const float r = std::clamp(appliedRadius_ * std::max(scale.x, scale.z), 0.0f, h * 0.5f);
  const float halfSegment = h * 0.5f - r;
  const glm::vec3 c = t.TransformPoint(appliedCenter_);
  const glm::vec3 up(0.0f, halfSegment, 0.0f);
  placed_.valid = true;
  placed_.version = t.version();
  placed_.rootMade = root;
  placed_.rootScale = t.localScale();
  placed_.center = c;
  placed_.halfSegment = halfSegment;
  placed_.radius = r;
  placed_.shape = Shape::Capsule(c - up, c + up, r);
  return placed_;
}

Shape CharacterController::ComputeShape() const {
  return placed().shape;
}

void CharacterController::GatherObstacles(const glm::vec3& origin, const glm::vec3& motion,
                                          float halfSegment, float r, Scratch& scratch) {
  // Everything the move could reach, a step up included.
  const glm::vec3 extent(r, halfSegment + r, r);
  const glm::vec3 margin(std::max(stepOffset, 0.0f) + 0.01f);
  const Bounds reach{glm::min(origin, origin + motion) - extent - margin,
                     glm::max(origin, origin + motion) + extent + margin};
  scratch.near.clear();
  scratch.obstacles.clear();
  scratch.contacts.clear();
  PhysicsWorld& w = *world();
  w.Overlapping(reach, scratch.near);
  for (Collider* c : scratch.near) {
    // Every collider found takes part in this world: its layer bit is the world's (inline).
    if (c == this || c->isTrigger || !(w.LayerBitOf(c->object().layer()) & collisionMask)) continue;
    bool mine = false;  // colliders on this object or its children move with it
    for (const Object* o = &c->object(); o && !mine; o = o->parent()) mine = o == &object();
    if (mine) continue;
    // Made in place and moved there, as Translated(-origin) would: a shape is 96 bytes. A box
    // has no segment to move.
    struct Made {  // the shape made straight into the list's place, not copied there
      Collider* c;
      operator CharacterMotion::Obstacle() const { return {c, shapeOf(*c), {}, false}; }
    };
    Shape& shape = scratch.obstacles.emplace_back(Made{c}).shape;
    shape.center -= origin;
    if (shape.kind == Shape::Kind::Capsule) {
      shape.a -= origin;
      shape.b -= origin;
    }
  }
}

void CharacterController::TryStepUp(const CharacterMotion& solver, const glm::vec3& start,
                                    const glm::vec3& motion, glm::vec3& p, CollisionFlags& flags,
                                    std::vector<CharacterMotion::Contact>& contacts) const {
  // Up by the step offset, across, and down again; kept only if it got farther and landed.
  glm::vec3 q = start;
  std::vector<CharacterMotion::Contact> stepContacts;
  solver.Slide(q, glm::vec3(0.0f, stepOffset, 0.0f), stepContacts);
  const float climbed = q.y - start.y;
  CollisionFlags stepFlags = solver.Slide(q, glm::vec3(motion.x, 0.0f, motion.z), stepContacts);
  stepFlags |= solver.Slide(q, glm::vec3(0.0f, std::min(motion.y, 0.0f) - climbed, 0.0f),
                            stepContacts, 1);  // straight down: land on the ledge's edge
  glm::vec3 ground(0.0f);
  if (!(Horizontal(q - start) > Horizontal(p - start) + 1e-4f && solver.Grounded(q, &ground) &&
        solver.Walkable(ground)))
    return;
  p = q;
  flags |= stepFlags;
  for (const auto& c : stepContacts) {
    const bool seen = std::any_of(contacts.begin(), contacts.end(),
                                  [&](const auto& k) { return k.collider == c.collider; });
    if (!seen) contacts.push_back(c);
  }
}

void CharacterController::ReportContacts(const std::vector<CharacterMotion::Contact>& contacts,
                                         const glm::vec3& origin, const glm::vec3& motion) {
  // Gather first: handlers may hide or remove the colliders touched.
  const float length = glm::length(motion);
  const glm::vec3 direction = length > 0.0f ? motion / length : glm::vec3(0.0f);
  std::vector<std::pair<std::weak_ptr<Component>, ControllerHit>> hits;
  hits.reserve(contacts.size());
  for (const auto& c : contacts) {
    ControllerHit hit;
    hit.controller = this;
    hit.collider = c.collider;
    hit.object = &c.collider->object();
    hit.point = origin + c.point;
    hit.normal = c.normal;
    hit.moveDirection = direction;
    hit.moveLength = length;
    hits.emplace_back(c.collider->weak_from_this(), hit);
  }
  for (const auto& [collider, hit] : hits) {
    if (collider.expired()) continue;
    const auto components = object().components();
    for (const auto& component : components)
      if (component->isActiveAndEnabled())
        SafeCall(*component, "controller hit", [&] { component->OnControllerHit(hit); });
  }
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
  const float dt = object().runtime().time().deltaTime;
  if (!registered() || !(dt > 0.0f) || !Finite(motion)) {
    velocity_ = glm::vec3(0.0f);
    return CollisionFlags::None;
  }
  // A contact handler may unload the scene: the controller then lives on until the guards
  // below, which touch it, are done (so this is made before them).
  std::shared_ptr<Component> keep;
  if (ApplyShape()) MarkChanged();
  world()->Flush();

  const Placed& at = placed();
  const float halfSegment = at.halfSegment;
  const float r = at.radius;
  const glm::vec3 origin = at.center;
  std::optional<Scratch> fresh;
  Scratch& scratch = scratchHeld_ ? fresh.emplace() : scratch_;
  struct Hold {
    bool& held;
    bool was;
    ~Hold() { held = was; }
  } hold{scratchHeld_, scratchHeld_};
  scratchHeld_ = true;
  GatherObstacles(origin, motion, halfSegment, r, scratch);
  std::vector<CharacterMotion::Contact>& contacts = scratch.contacts;

  // The cosine is a library call: made again only when the limit changes.
  if (!(cosSlopeFor_ == slopeLimit)) {
    cosSlope_ = CharacterMotion::CosSlopeLimit(slopeLimit);
    cosSlopeFor_ = slopeLimit;
  }
  const CharacterMotion solver(scratch.obstacles, halfSegment, r, cosSlope_);
  glm::vec3 p(0.0f);
  solver.Depenetrate(p);
  const bool startGrounded = solver.Grounded(p);
  const glm::vec3 start = p;
  CollisionFlags flags = solver.Slide(p, motion, contacts);
  // Blocked while standing: a ledge up to the step offset is climbed.
  if (stepOffset > 0.0f && startGrounded && motion.y <= 0.0f &&
      Horizontal(motion) - Horizontal(p - start) > 1e-4f)
    TryStepUp(solver, start, motion, p, flags, contacts);

  grounded_ = solver.Grounded(p);
  flags_ = flags;
  velocity_ = p / dt;
  if (p != glm::vec3(0.0f)) {
    moving_ = true;
    Transform& t = transform();
    if (object().parent())
      t.SetPosition(t.position() + p);
    else
      t.SetLocalPosition(t.localPosition() + p);  // a root's position is its local one
    moving_ = false;
  }
  if (!contacts.empty() && HasContactListener()) {
    keep = shared_from_this();
    ReportContacts(contacts, origin, motion);
  }
  return flags;
}

}  // namespace engine
