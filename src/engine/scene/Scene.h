#pragma once

#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore;
class PhysicsWorld;
class TweenSystem;

// Owns every object, runs the frame loop in a fixed order and carries the frame's services.
//
// Frame order: input (set by the caller) -> time -> pending Start hooks -> fixed steps (FixedUpdate hooks,
// physics, trigger hooks) -> Update hooks -> due delayed calls and routines -> tweens -> LateUpdate hooks
// -> deferred destroys (and a requested reload). Drawing is the caller's, after Step.
//
// Inside hooks, delayed calls, routines and trigger reactions (they run after the physics step, never inside
// it) these are safe: CreateObject, Instantiate, Destroy, Reload, the finds, Store, Physics and Tweens.
// Not safe there: Load and Step (they would destroy or re-enter the frame that is running the caller; ask for
// Reload instead), SetStore, and creating objects from inside a ForEachObject visitor.
class Scene {
public:
    using Builder = std::function<void(Scene&)>;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game runs in; set while a scene exists (the latest one made).
    static Scene* Active();

    // Builds the scene: everything made inside the builder gets its created and enabled hooks only once the
    // builder has finished, so the builder can wire fields first. Destroys what was there before, so never
    // from a hook (use Reload).
    void Load(Builder builder);
    // Destroys every object and runs the last builder again, at the end of this frame. Safe in hooks.
    void Reload() { reloadRequested_ = true; }
    bool IsLoading() const { return loading_; }

    // Safe in hooks: the new object's Awake and OnEnable run at once (unless loading), its Start before the
    // next Update pass, and its per-frame hooks from the next frame on.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A copy of original and its subtree, components included; runs the hooks at once if the copy is active.
    // Safe in hooks, like CreateObject.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 worldPosition, GameObject* parent = nullptr);
    // Marks the object (and its subtree) for destruction at the end of the frame. Safe in hooks, also on the
    // caller's own object: it stays usable until the frame ends, but its hooks no longer run.
    void Destroy(GameObject& object);
    // Takes the object out of play as Destroy does (gone for the rest of the frame), but at the end of the
    // frame hands it to keep(keeper, object) instead of destroying it, so a pool can use it again with the
    // same order of events as destroying it and making a new one. Safe in hooks.
    using Keep = void (*)(Component& keeper, GameObject& object);
    void Retire(GameObject& object, Component& keeper, Keep keep);

    GameObject* Resolve(std::uint32_t index, std::uint32_t generation) const;
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // Changes whenever a root comes or goes or gets a component, to a value no scene has had before, so
    // what is worked out from the roots can be kept until then.
    std::uint64_t RootsVersion() const { return rootsVersion_; }
    // Depth-first over every object, in tree order. The visitor may Destroy, but must not create objects.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    // The first active object with this tag, in tree order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    int ObjectCount() const { return liveObjects_; }

    // One frame of realDelta seconds of real time. Never from inside the scene's own hooks.
    void Step(float realDelta);

    Time time;
    InputState input;
    Random random;
    bool screenNeverSleeps = false; // the platform keeps the screen on while this is set
    // A rumble of the gamepads the game asked for in this frame; the app hands it on and clears it.
    struct Rumble {
        float strength = 0; // 0 to 1
        int milliseconds = 0;
    } rumble;
    LocalClock clock; // started and fed by the app

    // The local date and time now, to the whole second.
    LocalDateTime LocalNow() const { return clock.Now(); }

    PhysicsWorld& Physics() { return *physics_; }
    TweenSystem& Tweens() { return *tweens_; }
    // The app's store; it outlives scene reloads.
    KeyValueStore& Store() const { return *store_; }
    void SetStore(KeyValueStore* store) { store_ = store; }

private:
    friend class Component;
    friend class GameObject;

    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    // A method of a component, so keeping one needs no heap.
    struct DelayedCall {
        ObjectHandle owner;
        double due = 0;
        Component* target = nullptr;
        void (Component::*method)() = nullptr;
    };
    struct RoutineEntry {
        ObjectHandle owner;
        Component* component = nullptr;
        Routine routine;
        double wakeAt = 0;
        long frameStamp = 0;
        bool cancelled = false;
    };

    GameObject& NewObject(std::string name, GameObject* parent);
    void RootsChanged();
    GameObject& CopyTree(const GameObject& original, GameObject* parent);
    void Register(Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunHook(std::vector<Component*>& list, void (Component::*hook)());
    void RunDelayedCalls();
    void RunRoutines();
    void ArmRoutine(RoutineEntry& entry);
    void AddRoutine(Component& owner, Routine routine);
    void CancelRoutines(const Component& owner);
    void ScheduleCall(Component& owner, void (Component::*method)(), float delay);
    void DestroyPending();
    // What leaves at the end of the frame: destroyed, or handed to its keeper.
    struct Leaving {
        ObjectHandle object;
        ObjectHandle keeperObject;
        Component* keeper = nullptr;
        Keep keep = nullptr;
    };

    static void MarkDestroyed(GameObject& object, bool destroyed = true);
    void DestroyNow(GameObject& object);
    void ReleaseTree(GameObject& object);
    void DestroyAll();
    void CompactHookLists();

    // Members are destroyed bottom-up: objects go first, while physics and tweens still exist.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    KeyValueStore* store_ = nullptr;

    std::vector<ObjectSlot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<GameObject*> roots_;
    std::uint64_t rootsVersion_ = 0;
    int liveObjects_ = 0;

    std::vector<Component*> updaters_;
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStarts_;
    bool hookListsDirty_ = false;

    std::vector<DelayedCall> delayedCalls_;
    std::vector<DelayedCall> dueCalls_; // kept from frame to frame, so calls coming due do not allocate
    std::vector<RoutineEntry> routines_;
    std::vector<Leaving> destroyQueue_;
    std::vector<Leaving> leavingNow_; // the two trade places, so the queue keeps its room

    Builder builder_;
    bool loading_ = false;
    bool reloadRequested_ = false;
    double fixedAccumulator_ = 0;
};

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& object) {
        if (found == nullptr && (includeInactive || object.ActiveInHierarchy()))
            found = object.GetComponent<T>();
    });
    return found;
}

} // namespace engine
