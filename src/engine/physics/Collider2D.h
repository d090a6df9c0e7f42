#pragma once

#include "engine/Math.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;

namespace engine {

// A collider's shape in its body's units, already scaled; the physics world builds the Box2D shape from it.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 halfSize;    // a box's
    float radius = 0; // a circle's
    Vec2 offset;
};

// A trigger shape of its object. It rides on the object's Rigidbody2D when there is one, otherwise on a
// static body of its own that follows the transform. The shape is made when the collider is enabled (or
// resized), scaled by the object's absolute world scale at that moment, and removed when it is disabled.
// Remaking a shape that overlaps another counts as a new entry at the next step.
class Collider2D : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Whether the shape is in the simulation now: made, on an enabled body.
    bool IsSimulated() const;

protected:
    Collider2D() = default;
    // Copies the settings; the copy makes its own shape.
    Collider2D(const Collider2D& other) : Component(other) {}

    // This collider's shape, its sizes multiplied by scale.
    virtual ColliderShape Shape(Vec2 scale) const = 0;
    // Makes the shape again with the current settings, if it is made.
    void RemakeShape();

private:
    friend class Rigidbody2D;

    void MakeShape();
    void MakeShapeOn(b2Body& body);
    void RemoveShape();
    // Moves a shape made on a body of its own onto the object's Rigidbody2D.
    void MoveOntoRigidbody();

    // Box2D's, only ever touched inside the physics folder.
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;
    bool held_ = false; // by a Rigidbody2D out of the world, to be made when it comes back
};

// A box of size (width, height) centred at offset from the object, both in the object's units.
class BoxCollider2D : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    // Both sides must be positive.
    void SetSize(Vec2 size);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

protected:
    ColliderShape Shape(Vec2 scale) const override;

private:
    Vec2 size_{1, 1};
    Vec2 offset_;
};

// A circle centred at offset from the object; the larger of the two scale factors scales its radius.
class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return radius_; }
    // Must be positive.
    void SetRadius(float radius);
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

protected:
    ColliderShape Shape(Vec2 scale) const override;

private:
    float radius_ = 0.5f;
    Vec2 offset_;
};

} // namespace engine
