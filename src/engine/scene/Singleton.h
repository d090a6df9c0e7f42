#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Wiring.h"

namespace engine {

// Base of the game's managers. The first object created registers as Instance; a later one destroys its
// own object. A destroyed instance counts as absent, so after a scene reload a new one can register.
template <class T> class Singleton : public Component {
public:
    static T* Instance() { return instance_.Get(); }
    // The instance the scene set-up made; without one, stops naming the asker and what to add.
    static T& Required(const Component& asker) { return Wired(Instance(), asker.gameObject()); }
    static bool IsInitinalized() { return Instance() != nullptr && !Instance()->gameObject().IsDestroyed(); }

    // Deriving classes that extend it call this first.
    void Awake() override {
        if (IsInitinalized()) {
            Destroy(gameObject());
            return;
        }
        instance_ = Ref<T>(gameObject().Handle(), static_cast<T*>(this));
    }

    void OnDestroy() override {
        if (instance_.Get() == this) instance_.Reset();
    }

protected:
    Singleton() = default;
    Singleton(const Singleton& other) = default;

private:
    static inline Ref<T> instance_;
};

} // namespace engine
