#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <cstdint>

namespace engine {

class Collider2D;
class GameObject;
class Scene;
class Transform;
struct Time;
struct InputState;
class Random;

// Which hooks a component class overrides; only those are called each frame.
enum HookMask : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookFixedUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

// Base of every behaviour on a scene object. Copying a component copies its settings, not its place.
class Component {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Lifecycle hooks, called by the scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnDestroy() {}

protected:
    Component() = default;
    Component(const Component& other) : enabled_(other.enabled_) {}

    const Time& time() const;
    const InputState& input() const;
    Random& random() const;

    // Calls fn on this component after delay seconds of game time; dropped if this component is destroyed.
    template <class T> void Invoke(void (T::*fn)(), float delay) {
        ScheduleCall(static_cast<Method>(fn), delay);
    }
    // Starts a waiting routine owned by this component; it ends when the object is deactivated or destroyed.
    void StartRoutine(Routine routine);
    void Destroy(GameObject& object) const;

    template <class T> T* GetComponent() const;

private:
    friend class GameObject;
    friend class Scene;

    using Method = void (Component::*)();
    void ScheduleCall(Method method, float delay);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not yet
    std::uint32_t hooks_ = 0;
};

} // namespace engine
