#pragma once

#include "engine/Math.h"

#include <cstdint>

namespace engine {

class GameObject;
class Scene;

// Position, rotation about the view axis (degrees) and scale of an object, relative to its parent.
// The world values are worked out from the parents' at the first read after this object or one of its
// parents changed, and kept until the next change, so reading them costs nothing in between.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    // Read every frame by many, so the kept value is read inline.
    Vec3 Position() const { return (kept_ & kPosition) != 0 ? position_ : WorkOutPosition(); }
    void SetPosition(Vec3 world);
    float Rotation() const { return (kept_ & kRotation) != 0 ? rotation_ : WorkOutRotation(); }
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const { return (kept_ & kScale) != 0 ? lossyScale_ : WorkOutLossyScale(); }

    // Maps a point from this object's local space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Copies the local values of another transform (used when an object is copied).
    void CopyLocal(const Transform& other);

private:
    friend class GameObject;
    friend class Scene;

    enum Kept : std::uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kAll = 7 };

    const Transform* ParentTransform() const;
    // A root that neither turns nor scales, as the groups that hold the platforms and enemies: for a child of
    // one, world and local positions differ by the root's position alone.
    bool IsPlainRoot() const;
    // Kept out of line, so that the reads above stay small enough to be inlined wherever they are used.
    [[gnu::noinline]] Vec3 WorkOutPosition() const;
    [[gnu::noinline]] float WorkOutRotation() const;
    [[gnu::noinline]] Vec3 WorkOutLossyScale() const;
    // Some kept world values are out of date: `here` of this object's and `below` of every object under it
    // (a new parent makes all of them so).
    void WorldChanged(std::uint8_t here = kAll, std::uint8_t below = kAll);
    // Marks a world value worked out; the parents' no longer count as all out of date.
    void Keep(Kept value) const;

    GameObject* owner_;
    Vec3 localPosition_;
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};

    mutable Vec3 position_;
    mutable float rotation_ = 0;
    mutable Vec3 lossyScale_;
    mutable std::uint8_t kept_ = 0; // the Kept values that are up to date
    // Nothing is kept here or anywhere below, so a change need not walk the children again.
    mutable bool nothingKeptBelow_ = true;
};

} // namespace engine
