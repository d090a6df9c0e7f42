/*
 * Owns the scene's objects in reusable slots and drives their lifecycle. Step advances the clock,
 * then runs starts, fixed steps with physics, updates, delayed calls, routines, tweens and late
 * updates, in that order. Destroy and Retire only mark an object and queue it; the queue is worked
 * off after the hooks, and a requested reload comes last. The hook lists hold plain pointers, so a
 * released component's entries are set to null and squeezed out later, which keeps the indexes of
 * a running loop valid. Handles find an object through its slot's generation.
 */
#include "engine/scene/Scene.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>

namespace engine {
namespace {

Scene* gActiveScene = nullptr;
// Room kept from the start, so that calls, routines and objects leaving in play do not allocate up to these
// many.
constexpr std::size_t kKeptCalls = 32;
constexpr std::size_t kKeptRoutines = 16;
constexpr std::size_t kKeptLeaving = 32;

// Overwrites instead of erasing, so a loop going through the list by index neither skips nor
// repeats an entry. The cast only matches the element type; the component is not changed.
void NullOut(std::vector<Component*>& list, const Component* component) {
    std::replace(list.begin(), list.end(), const_cast<Component*>(component),
                 static_cast<Component*>(nullptr));
}

// Null comes first because the lists may hold emptied entries. An object waiting in the destroy
// queue still exists and may still be active, hence the separate IsDestroyed test.
bool CanRun(const Component* c) {
    return c != nullptr && c->Enabled() && !c->gameObject().IsDestroyed() &&
           c->gameObject().ActiveInHierarchy();
}

} // namespace

Scene::Scene() : physics_(std::make_unique<PhysicsWorld>()), tweens_(std::make_unique<TweenSystem>()) {
    gActiveScene = this;
    RootsChanged();
    delayedCalls_.reserve(kKeptCalls);
    dueCalls_.reserve(kKeptCalls);
    routines_.reserve(kKeptRoutines);
    destroyQueue_.reserve(kKeptLeaving);
    leavingNow_.reserve(kKeptLeaving);
    detail::ReadyRoutineFrames();
}

Scene::~Scene() {
    DestroyAll();
    // A scene made later has taken over as the active one, and its entry must survive this
    // destructor.
    if (gActiveScene == this) gActiveScene = nullptr;
}

// The counter is shared by all scenes, so equal versions mean the same scene with the same roots.
// If one scene gets 1 and a second gets 2, the next change in the first gives it 3.
void Scene::RootsChanged() {
    static std::uint64_t lastVersion = 0;
    rootsVersion_ = ++lastVersion;
}

Scene* Scene::Active() {
    return gActiveScene;
}

void Scene::Load(Builder builder) {
    DestroyAll();
    builder_ = std::move(builder);
    // While this is set, Register and SetActive hold back their hooks. Awake therefore first runs
    // when the whole tree stands and can find objects built after its own.
    loading_ = true;
    builder_(*this);
    loading_ = false;
    // A copy, as hooks may add or move roots. An object they pass to Destroy is only queued until
    // DestroyPending below, so its pointer here stays valid.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        if (root->ActiveInHierarchy()) Activate(*root);
    }
    DestroyPending();
}

GameObject& Scene::NewObject(std::string name, GameObject* parent) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken only after the slot list may have grown, which would move the entries. The new handle
    // carries the slot's present generation, so handles to an earlier object in the slot do not
    // match it.
    ObjectSlot& slot = slots_[index];
    slot.object =
        std::make_unique<GameObject>(*this, std::move(name), ObjectHandle(this, index, slot.generation));
    GameObject& object = *slot.object;
    object.parent_ = parent;
    (parent != nullptr ? parent->children_ : roots_).push_back(&object);
    // A new object starts out flagged active, which is wrong under an inactive parent until this
    // call.
    object.RefreshActiveInHierarchy();
    if (parent == nullptr) RootsChanged();
    ++liveObjects_;
    return object;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    return NewObject(std::move(name), parent);
}

// Copies the object and then its children, depth first. The caller must have loading_ set, or
// Awake would run on a half-built copy. The copied components keep their enabled setting but start
// unawoken, so they get an Awake and Start of their own.
GameObject& Scene::CopyTree(const GameObject& original, GameObject* parent) {
    GameObject& copy = NewObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    copy.RefreshActiveInHierarchy();
    copy.transform_.CopyLocal(original.transform_);
    for (const GameObject::Slot& slot : original.components_) {
        if (slot.clone == nullptr) {
            throw std::logic_error("cannot copy " + original.Path() +
                                   ": one of its components is not copyable");
        }
        copy.AttachComponent(slot.clone(*slot.component), slot.clone, slot.classId, slot.component->hooks_);
    }
    for (const GameObject* child : original.children_)
        CopyTree(*child, &copy);
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    return Instantiate(original, original.transform().Position(), parent);
}

GameObject& Scene::Instantiate(const GameObject& original, Vec3 worldPosition, GameObject* parent) {
    // Hooks wait until the copy is complete and in position, so Awake sees the final place. Inside
    // a Load the old value is true, and activation is left to the Load.
    const bool wasLoading = loading_;
    loading_ = true;
    GameObject& copy = CopyTree(original, parent);
    copy.transform().SetPosition(worldPosition);
    loading_ = wasLoading;
    if (!loading_ && copy.ActiveInHierarchy()) Activate(copy);
    return copy;
}

void Scene::Register(Component& component) {
    if (component.hooks_ & kHookUpdate) updaters_.push_back(&component);
    if (component.hooks_ & kHookFixedUpdate) fixedUpdaters_.push_back(&component);
    if (component.hooks_ & kHookLateUpdate) lateUpdaters_.push_back(&component);
    // The component is listed even when its hooks must wait; RunHook passes over it until it has
    // started. On an active object outside loading, Awake runs before AddComponent returns, so
    // settings made on the returned reference come after it.
    if (loading_ || !component.gameObject().ActiveInHierarchy()) return;
    // Set before the call, so that an activation caused by Awake itself does not run it twice.
    component.awoken_ = true;
    component.Awake();
    if (component.enabled_ && component.gameObject().ActiveInHierarchy()) EnableComponent(component);
}

// Wakes and enables one component at a time, the object's own before its children's. A hook may
// hide the object, so its state is asked again before each step. Components already enabled by a
// nested call are passed over.
void Scene::Activate(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i].component;
        if (!object.ActiveInHierarchy()) return;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (!object.ActiveInHierarchy()) return;
        if (c.enabled_ && !c.enableCalled_) EnableComponent(c);
    }
    // By index, without a copy: a hook may add children (they are handled here too) or move them away.
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.ActiveInHierarchy()) return;
        GameObject* child = object.children_[i];
        if (child->activeSelf_) Activate(*child);
    }
}

void Scene::Deactivate(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i].component;
        // Routines end here, while delayed calls stay, as those depend only on the object's
        // existence. started_ is kept too, so showing the object again does not repeat Start.
        CancelRoutines(c);
        if (c.enableCalled_) DisableComponent(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject* child = object.children_[i];
        if (child->activeSelf_) Deactivate(*child);
    }
}

void Scene::EnableComponent(Component& component) {
    if (!component.awoken_) {
        component.awoken_ = true;
        component.Awake();
    }
    // Asked after Awake, which may have disabled the component, hidden its object or already led
    // to OnEnable.
    if (component.enableCalled_ || !component.enabled_ || !component.gameObject().ActiveInHierarchy()) return;
    component.enableCalled_ = true;
    component.OnEnable();
    // A component switched off and on again before its first Start is still queued, and must not
    // be queued twice.
    if (!component.started_ &&
        std::find(pendingStarts_.begin(), pendingStarts_.end(), &component) == pendingStarts_.end()) {
        pendingStarts_.push_back(&component);
    }
}

void Scene::DisableComponent(Component& component) {
    if (!component.enableCalled_) return;
    component.enableCalled_ = false;
    component.OnDisable();
}

void Scene::Step(float realDelta) {
    // A negative delta counts as 0 and a long stall is cut to the maximum. With a time scale of
    // 0.5, a delta of 0.02 below that maximum gives a deltaTime of 0.01.
    time.unscaledDeltaTime = std::clamp(realDelta, 0.0f, Time::kMaxDeltaTime);
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += time.unscaledDeltaTime;
    ++time.frameCount;

    RunPendingStarts();
    RunFixedSteps();
    // Components added during the fixed steps get their Start here and so can take part in this
    // frame's Update.
    RunPendingStarts();
    RunHook(updaters_, &Component::Update);
    // At time scale 0 even routines waiting for a frame or a condition stand still. Tweens are
    // still updated, as they also receive the unscaled delta.
    if (time.timeScale != 0) {
        RunDelayedCalls();
        RunRoutines();
    }
    tweens_->Update(time.deltaTime, time.unscaledDeltaTime);
    RunHook(lateUpdaters_, &Component::LateUpdate);
    DestroyPending();
    if (reloadRequested_) {
        // Cleared first, so a reload requested while loading is kept for the next frame. Load
        // takes its builder by value, so it can be handed the member it then overwrites.
        reloadRequested_ = false;
        Load(builder_);
    }
    CompactHookLists();
}

void Scene::RunPendingStarts() {
    // Components that are not active yet keep waiting; new ones may join while this runs.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        if (c == nullptr || c->started_) {
            pendingStarts_[i] = nullptr;
            continue;
        }
        if (!CanRun(c)) continue;
        // Set before the call, so a Start that switches its component off and on does not queue it
        // again.
        c->started_ = true;
        pendingStarts_[i] = nullptr;
        c->Start();
    }
    std::erase(pendingStarts_, nullptr);
}

void Scene::RunFixedSteps() {
    const float frameDelta = time.deltaTime;
    // Time left over carries into the next frame. With a fixed step of 0.02 and 0.005 left, a
    // frame of 0.05 makes 0.055: two steps run and about 0.015 remains. Hooks read the fixed step
    // as deltaTime meanwhile.
    fixedAccumulator_ += frameDelta;
    time.deltaTime = time.fixedDeltaTime;
    while (fixedAccumulator_ >= time.fixedDeltaTime) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        RunHook(fixedUpdaters_, &Component::FixedUpdate);
        physics_->Step(time.fixedDeltaTime);
    }
    time.deltaTime = frameDelta;
}

void Scene::RunHook(std::vector<Component*>& list, void (Component::*hook)()) {
    // Index by index: a hook may add components, which may grow the list.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c != nullptr && c->started_ && CanRun(c)) (c->*hook)();
    }
}

void Scene::ScheduleCall(Component& owner, void (Component::*method)(), float delay) {
    delayedCalls_.push_back({owner.gameObject().Handle(), time.time + delay, &owner, method});
}

void Scene::RunDelayedCalls() {
    // Due calls are moved out first, since a called method may schedule more and grow
    // delayedCalls_. Such a new call waits for a later frame, even with a delay of 0.
    dueCalls_.clear();
    for (auto it = delayedCalls_.begin(); it != delayedCalls_.end();) {
        if (it->due <= time.time) {
            dueCalls_.push_back(*it);
            it = delayedCalls_.erase(it);
        } else {
            ++it;
        }
    }
    // By due time, ties in the order scheduled: an insertion sort, as std::stable_sort takes a buffer from
    // the heap and a frame has only a few calls due.
    const auto earlier = [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; };
    // Due times 3, 1, 2 become 1, 3, 2 and then 1, 2, 3. upper_bound puts an equal time after
    // those already placed, which keeps the order of ties.
    for (auto it = dueCalls_.begin(); it != dueCalls_.end(); ++it)
        std::rotate(std::upper_bound(dueCalls_.begin(), it, *it, earlier), it, std::next(it));
    for (const DelayedCall& call : dueCalls_) {
        if (call.owner.Get() != nullptr) (call.target->*call.method)();
    }
}

void Scene::AddRoutine(Component& owner, Routine routine) {
    // The routine has already run up to its first wait. If it ended there, or its owner is
    // inactive, it is dropped and its frame released.
    if (routine.Done() || !owner.gameObject().ActiveInHierarchy()) return;
    RoutineEntry entry{owner.gameObject().Handle(), &owner, std::move(routine)};
    ArmRoutine(entry);
    routines_.push_back(std::move(entry));
}

void Scene::ArmRoutine(RoutineEntry& entry) {
    const Routine::promise_type& promise = entry.routine.Promise();
    // Counted from now, so a wait of 2 armed at time 10 ends in the first frame whose time is at
    // least 12.
    if (promise.wait == Routine::WaitKind::Seconds) entry.wakeAt = time.time + promise.seconds;
    if (promise.wait == Routine::WaitKind::Frame) entry.frameStamp = time.frameCount;
}

void Scene::RunRoutines() {
    // Routines started by a resumed one join the end and are looked at in this same pass. Entries
    // are erased only after the loop, so indexes hold and no coroutine is destroyed while it runs.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry& entry = routines_[i];
        if (entry.cancelled || entry.owner.Get() == nullptr) {
            entry.cancelled = true;
            continue;
        }
        const Routine::promise_type& promise = entry.routine.Promise();
        bool ready = false;
        switch (promise.wait) {
        case Routine::WaitKind::Seconds:
            ready = time.time >= entry.wakeAt;
            break;
        case Routine::WaitKind::Frame:
            // A routine armed in frame 7 goes on in frame 8 at the earliest, even if it was
            // started before this pass.
            ready = time.frameCount > entry.frameStamp;
            break;
        case Routine::WaitKind::Until:
            ready = promise.until();
            break;
        case Routine::WaitKind::None:
            ready = true;
            break;
        }
        if (!ready) continue;
        entry.routine.Resume();
        // The routine may have started others, so the vector may have moved.
        RoutineEntry& after = routines_[i];
        if (after.routine.Done()) {
            after.cancelled = true;
        } else if (!after.cancelled) {
            ArmRoutine(after);
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.cancelled; });
}

// Only marks the entries, because the caller may be inside one of these routines; RunRoutines does
// not arm a marked one again.
void Scene::CancelRoutines(const Component& owner) {
    for (RoutineEntry& entry : routines_) {
        if (entry.component == &owner) entry.cancelled = true;
    }
}

void Scene::MarkDestroyed(GameObject& object, bool destroyed) {
    object.destroyed_ = destroyed;
    for (GameObject* child : object.children_)
        MarkDestroyed(*child, destroyed);
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // The whole subtree is marked at once, so its frame hooks stop now, although handles still
    // resolve until the queue is worked off.
    MarkDestroyed(object);
    destroyQueue_.push_back({object.Handle(), {}, nullptr, nullptr});
}

// Takes the object out of play like Destroy, but hands it to keep instead of freeing it, provided
// the keeper still exists when the queue is worked off.
void Scene::Retire(GameObject& object, Component& keeper, Keep keep) {
    if (object.destroyed_) return;
    MarkDestroyed(object);
    destroyQueue_.push_back({object.Handle(), keeper.gameObject().Handle(), &keeper, keep});
}

void Scene::DestroyPending() {
    while (!destroyQueue_.empty()) {
        leavingNow_.clear();
        // Hooks run below may queue more objects; these land in the other list and are handled in
        // the next round. Swapping lets both lists keep their room.
        std::swap(leavingNow_, destroyQueue_);
        for (const Leaving& leaving : leavingNow_) {
            GameObject* object = leaving.object.Get();
            if (object == nullptr) continue;
            const GameObject* keeper = leaving.keeperObject.Get();
            if (leaving.keep == nullptr || keeper == nullptr || keeper->IsDestroyed()) {
                DestroyNow(*object);
                continue;
            }
            // The mark goes before the callback, which thus receives an object that counts as
            // living again.
            MarkDestroyed(*object, false);
            leaving.keep(*leaving.keeper, *object);
        }
    }
}

void Scene::DestroyNow(GameObject& object) {
    // OnDisable comes first, then OnDestroy from parent to children while the tree is still linked
    // and handles resolve. Unlinking and freeing follow only when all hooks have run.
    if (object.ActiveInHierarchy()) Deactivate(object);
    std::function<void(GameObject&)> notify = [&](GameObject& o) {
        o.destroyed_ = true;
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i].component;
            // A component that was never awoken, as on an object that was never active, gets no
            // OnDestroy.
            if (c.awoken_) c.OnDestroy();
        }
        const std::vector<GameObject*> children = o.children_;
        for (GameObject* child : children)
            notify(*child);
    };
    notify(object);
    if (object.parent_ == nullptr) RootsChanged();
    auto& siblings = object.parent_ != nullptr ? object.parent_->children_ : roots_;
    std::erase(siblings, &object);
    object.parent_ = nullptr;
    object.RefreshActiveInHierarchy();
    object.transform_.WorldChanged();
    ReleaseTree(object);
}

void Scene::ReleaseTree(GameObject& object) {
    // Children go first, as this loop reads the object's own child list.
    for (GameObject* child : object.children_)
        ReleaseTree(*child);
    for (const GameObject::Slot& slot : object.components_) {
        const Component* c = slot.component.get();
        if (c->hooks_ & kHookUpdate) NullOut(updaters_, c);
        if (c->hooks_ & kHookFixedUpdate) NullOut(fixedUpdaters_, c);
        if (c->hooks_ & kHookLateUpdate) NullOut(lateUpdaters_, c);
        NullOut(pendingStarts_, c);
        CancelRoutines(*c);
    }
    hookListsDirty_ = true;
    const ObjectHandle handle = object.Handle();
    ObjectSlot& slot = slots_[handle.index_];
    // From here on old handles resolve to null, even when the slot is used again: a handle with
    // generation 2 no longer matches a slot at 3.
    ++slot.generation;
    freeSlots_.push_back(handle.index_);
    --liveObjects_;
    slot.object.reset();
}

void Scene::DestroyAll() {
    // OnDestroy may create new roots, so this repeats until none is left. The search compares
    // pointers without following them, as a root in the copied list may already be gone.
    while (!roots_.empty()) {
        const std::vector<GameObject*> roots = roots_;
        for (GameObject* root : roots) {
            if (std::find(roots_.begin(), roots_.end(), root) != roots_.end()) DestroyNow(*root);
        }
        DestroyPending();
    }
    delayedCalls_.clear();
    tweens_->Clear();
    routines_.clear();
    destroyQueue_.clear();
    CompactHookLists();
}

// Erasing shifts the entries, so this must not run while RunHook is going through a list.
void Scene::CompactHookLists() {
    if (!hookListsDirty_) return;
    std::erase(updaters_, nullptr);
    std::erase(fixedUpdaters_, nullptr);
    std::erase(lateUpdaters_, nullptr);
    hookListsDirty_ = false;
}

GameObject* Scene::Resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const ObjectSlot& slot = slots_[index];
    return slot.generation == generation ? slot.object.get() : nullptr;
}

// Visits parents before children, in tree order. It walks the live lists, so visit must not add,
// remove or move objects.
void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (GameObject* child : o.children_)
            walk(*child);
    };
    for (GameObject* root : roots_)
        walk(*root);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        // The walk does not stop at a match, so the null test is what keeps the first one in tree
        // order.
        if (found == nullptr && o.CompareTag(tag) && o.ActiveInHierarchy()) found = &o;
    });
    return found;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag) && o.ActiveInHierarchy()) found.push_back(&o);
    });
    return found;
}

} // namespace engine
