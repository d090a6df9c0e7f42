#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// Bit for bit, so that setting 0 over -0 still counts as a change.
bool Same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool Same(Vec3 a, Vec3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

} // namespace

const Transform* Transform::ParentTransform() const {
    const GameObject* parent = owner_->Parent();
    return parent != nullptr ? &parent->transform() : nullptr;
}

inline bool Transform::IsPlainRoot() const {
    return owner_->Parent() == nullptr && localRotation_ == 0 && localScale_ == Vec3{1, 1, 1};
}

void Transform::WorldChanged(std::uint8_t here, std::uint8_t below) {
    if (nothingKeptBelow_) return;
    kept_ &= static_cast<std::uint8_t>(~here);
    const std::vector<GameObject*>& children = owner_->Children();
    for (GameObject* child : children)
        child->transform().WorldChanged(below, below);
    if (here == kAll && below == kAll) nothingKeptBelow_ = true;
    if (kept_ == 0 && children.empty()) nothingKeptBelow_ = true;
}

void Transform::Keep(Kept value) const {
    kept_ |= value;
    for (const Transform* t = this; t != nullptr && t->nothingKeptBelow_; t = t->ParentTransform())
        t->nothingKeptBelow_ = false;
}

// An object's own rotation and scale do not depend on its position, nor its position on its rotation and
// scale; those below it depend on all three. Setting the value already held (a layout pass, a body at rest)
// keeps what was worked out.
void Transform::SetLocalPosition(Vec3 p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    WorldChanged(kPosition, kPosition);
}

void Transform::SetLocalRotation(float degrees) {
    if (Same(degrees, localRotation_)) return;
    localRotation_ = degrees;
    WorldChanged(kRotation, kPosition | kRotation);
}

void Transform::SetLocalScale(Vec3 s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    WorldChanged(kScale, kPosition | kScale);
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
    // Less 0, turned by 0 and divided by 1, every value comes out as it went in: skip the divisions for the
    // plain holders most moved objects sit under.
    if (Same(localPosition_, Vec3{}) && localRotation_ == 0 && localScale_ == Vec3{1, 1, 1}) return inParent;
    const Vec3 d = inParent - localPosition_;
    const Vec2 unrotated = Rotate({d.x, d.y}, -localRotation_);
    auto divide = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
            divide(d.z, localScale_.z)};
}

Vec3 Transform::WorkOutPosition() const {
    const Transform* parent = ParentTransform();
    position_ = parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
    Keep(kPosition);
    return position_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* parent = ParentTransform();
    if (parent == nullptr || !parent->IsPlainRoot()) {
        SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(world) : world);
        return;
    }
    // Every frame for each mover: the sums InverseTransformPoint and TransformPoint do for such a parent,
    // and the world value kept at once; below a leaf there is nothing to tell of the change.
    const Vec3 local = world - parent->localPosition_;
    if (owner_->Children().empty()) {
        localPosition_ = local;
    } else {
        SetLocalPosition(local);
    }
    position_ = parent->localPosition_ + localPosition_;
    Keep(kPosition);
}

float Transform::WorkOutRotation() const {
    const Transform* parent = ParentTransform();
    rotation_ = (parent != nullptr ? parent->Rotation() : 0.0f) + localRotation_;
    Keep(kRotation);
    return rotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* parent = ParentTransform();
    SetLocalRotation(worldDegrees - (parent != nullptr ? parent->Rotation() : 0.0f));
}

Vec3 Transform::WorkOutLossyScale() const {
    const Transform* parent = ParentTransform();
    if (parent == nullptr) {
        lossyScale_ = localScale_;
    } else {
        const Vec3 p = parent->LossyScale();
        lossyScale_ = {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
    }
    Keep(kScale);
    return lossyScale_;
}

void Transform::CopyLocal(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    WorldChanged();
}

} // namespace engine
