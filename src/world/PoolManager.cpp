#include "world/PoolManager.h"

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace skyhop {

void PoolManager::Init() {
    // The last run's leftovers are hidden and referenced by nothing else; remove them instead of leaking
    // them.
    for (const auto& [type, queue] : PoolDictionary) {
        for (const engine::ObjectHandle& handle : queue) {
            engine::GameObject* waiting = handle.Get();
            if (waiting != nullptr && !waiting->IsDestroyed() && !waiting->ActiveSelf()) Destroy(*waiting);
        }
    }
    PoolDictionary.clear();
}

engine::GameObject& PoolManager::GetObj(const std::string& type, const engine::GameObject& prefab) {
    std::deque<engine::ObjectHandle>& queue = PoolDictionary[type];
    while (!queue.empty()) {
        engine::GameObject* waiting = queue.front().Get();
        queue.pop_front();
        if (waiting == nullptr || waiting->IsDestroyed()) continue;
        waiting->SetActive(true);
        return *waiting;
    }
    // The templates are kept hidden in the scene, so the copy is shown here.
    engine::GameObject& made = scene().Instantiate(prefab);
    made.SetActive(true);
    return made;
}

void PoolManager::ObjEnqueue(const std::string& type, engine::GameObject& obj) {
    obj.SetActive(false);
    const auto entry = PoolDictionary.find(type);
    if (entry == PoolDictionary.end()) {
        engine::Log("No pool for the key " + type + ": the object stays hidden");
        return;
    }
    entry->second.push_back(obj.Handle());
}

} // namespace skyhop
