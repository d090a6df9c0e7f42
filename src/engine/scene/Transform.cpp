/*
 * Converts between the local values, the only ones stored, and world values, worked out at each
 * call by walking up the parents. Going out, a point is scaled, rotated and moved at each level;
 * the way back undoes this in reverse, from the root down. As nothing is cached, children follow a
 * moved parent without an update.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace engine {

const Transform* Transform::ParentTransform() const {
    const GameObject* parent = owner_->Parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

// Without rotation, local x 1 at scale 2 and position 5 gives 7, which the parent then maps
// further.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = localPosition_;
    const Vec2 scaled = Rotate({local.x * localScale_.x, local.y * localScale_.y}, localRotation_);
    p = {p.x + scaled.x, p.y + scaled.y, p.z + local.z * localScale_.z};
    const Transform* parent = ParentTransform();
    return parent != nullptr ? parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* parent = ParentTransform();
    const Vec3 inParent = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    const Vec3 d = inParent - localPosition_;
    const Vec2 unrotated = Rotate({d.x, d.y}, -localRotation_);
    // A scale of 0 flattens the axis, so no inverse exists; 0 stands in for it.
    auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(d.z, localScale_.z)};
}

Vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = ParentTransform();
    localPosition_ = parent != nullptr ? parent->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return (parent != nullptr ? parent->Rotation() : 0.0f) + localRotation_;
}

// Under a parent at 30 degrees, a world rotation of 90 stores 60.
void Transform::SetRotation(float worldDegrees) {
    const Transform* parent = ParentTransform();
    localRotation_ = worldDegrees - (parent != nullptr ? parent->Rotation() : 0.0f);
}

// Multiplies axis by axis and takes no account of rotations in between.
Vec3 Transform::LossyScale() const {
    const Transform* parent = ParentTransform();
    if (parent == nullptr) return localScale_;
    const Vec3 p = parent->LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::CopyLocal(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
}

} // namespace engine
