#pragma once

#include <cstdint>

namespace engine {

class GameObject;
class Scene;

// A reference to a scene object that resolves to null once the object has been destroyed.
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(const Scene* scene, std::uint32_t index, std::uint32_t generation)
        : scene_(scene), index_(index), generation_(generation) {}

    GameObject* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectHandle&) const = default;

private:
    friend class Scene;
    const Scene* scene_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A reference to a component of a scene object; absent once the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(ObjectHandle object, T* component) : object_(object), component_(component) {}

    T* Get() const { return object_.Get() != nullptr ? component_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectHandle Object() const { return object_; }
    void Reset() { *this = Ref(); }

private:
    ObjectHandle object_;
    T* component_ = nullptr;
};

} // namespace engine
