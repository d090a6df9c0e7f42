#include "world/PoolManager.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <utility>

namespace skyhop {
namespace {

constexpr std::size_t kFirstQueueBlock = 16;

// Shows a hidden object where a copy of the prefab would be made: under parent, with the prefab's local
// values, then at worldPosition, in the order Instantiate sets them.
void PlaceAsCopy(engine::GameObject& object, const engine::GameObject& prefab, engine::Vec3 worldPosition,
                 engine::GameObject* parent) {
    object.SetParent(parent, false);
    object.transform().CopyLocal(prefab.transform());
    object.transform().SetPosition(worldPosition);
    object.SetActive(true);
}

} // namespace

void PoolManager::HandleQueue::Push(engine::ObjectHandle handle) {
    if (count_ == slots_.size()) Grow(std::max(kFirstQueueBlock, 2 * slots_.size()));
    slots_[(head_ + count_) % slots_.size()] = handle;
    ++count_;
}

void PoolManager::HandleQueue::Reserve(std::size_t count) {
    if (count_ + count > slots_.size()) Grow(count_ + count);
}

void PoolManager::HandleQueue::Grow(std::size_t size) {
    std::vector<engine::ObjectHandle> larger(size);
    for (std::size_t i = 0; i < count_; ++i)
        larger[i] = slots_[(head_ + i) % slots_.size()];
    slots_ = std::move(larger);
    head_ = 0;
}

engine::ObjectHandle PoolManager::HandleQueue::Pop() {
    const engine::ObjectHandle front = slots_[head_];
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return front;
}

void PoolManager::HandleQueue::Clear() {
    head_ = 0;
    count_ = 0;
}

void PoolManager::Init() {
    // The last run's leftovers are hidden and referenced by nothing else; remove them instead of leaking
    // them. The queues keep their blocks for the next run.
    for (auto& [type, pool] : PoolDictionary) {
        Forget(pool.waiting);
        Forget(pool.spares);
    }
}

void PoolManager::Forget(HandleQueue& queue) {
    queue.ForEach([this](const engine::ObjectHandle& handle) {
        engine::GameObject* waiting = handle.Get();
        if (waiting != nullptr && !waiting->IsDestroyed() && !waiting->ActiveSelf()) Destroy(*waiting);
    });
    queue.Clear();
}

void PoolManager::Warm(const std::string& type, const engine::GameObject& prefab, int count) {
    Pool& pool = PoolDictionary[type];
    gameObject().ReserveChildren(gameObject().ChildCount() + count);
    pool.spares.Reserve(count);
    // Every copy may wait in the queue at once.
    pool.waiting.Reserve(count);
    for (int i = 0; i < count; ++i) {
        // The templates are kept hidden, so the copy is hidden too and wakes only when taken.
        engine::GameObject& spare = scene().Instantiate(prefab, &gameObject());
        pool.spares.Push(spare.Handle());
    }
}

engine::GameObject* PoolManager::TakeFrom(HandleQueue& queue) {
    while (!queue.Empty()) {
        engine::GameObject* waiting = queue.Pop().Get();
        if (waiting != nullptr && !waiting->IsDestroyed()) return waiting;
    }
    return nullptr;
}

engine::GameObject& PoolManager::Copy(Pool& pool, const engine::GameObject& prefab,
                                      engine::Vec3 worldPosition, engine::GameObject* parent) {
    if (engine::GameObject* spare = TakeFrom(pool.spares)) {
        PlaceAsCopy(*spare, prefab, worldPosition, parent);
        return *spare;
    }
    engine::GameObject& made = scene().Instantiate(prefab, worldPosition, parent);
    made.SetActive(true);
    return made;
}

engine::GameObject& PoolManager::GetObj(const std::string& type, const engine::GameObject& prefab) {
    Pool& pool = PoolDictionary[type];
    if (engine::GameObject* waiting = TakeFrom(pool.waiting)) {
        waiting->SetActive(true);
        return *waiting;
    }
    return Copy(pool, prefab, prefab.transform().Position(), nullptr);
}

engine::GameObject& PoolManager::GetPlaced(const engine::GameObject& prefab, engine::Vec3 worldPosition,
                                           engine::GameObject* parent) {
    Pool& pool = PoolDictionary[prefab.Name()];
    if (engine::GameObject* waiting = TakeFrom(pool.waiting)) {
        PlaceAsCopy(*waiting, prefab, worldPosition, parent);
        return *waiting;
    }
    return Copy(pool, prefab, worldPosition, parent);
}

void PoolManager::ObjEnqueue(const std::string& type, engine::GameObject& obj) {
    obj.SetActive(false);
    const auto entry = PoolDictionary.find(type);
    if (entry == PoolDictionary.end()) {
        engine::Warn("No pool for the key " + type + ": the object stays hidden");
        return;
    }
    entry->second.waiting.Push(obj.Handle());
}

void PoolManager::PutAway(engine::GameObject& obj) {
    // At the end of the frame, where a destroyed object would leave, so the physics world sees its shapes go
    // in the same order as before pooling.
    scene().Retire(obj, *this, &PoolManager::TakeBack);
}

void PoolManager::TakeBack(engine::Component& pool, engine::GameObject& obj) {
    PoolManager& self = static_cast<PoolManager&>(pool);
    obj.SetActive(false);
    obj.SetParent(&self.gameObject(), false);
    self.PoolDictionary[obj.Name()].waiting.Push(obj.Handle());
}

} // namespace skyhop
