#pragma once

#include "engine/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Singleton.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace skyhop {

// Keyed first-in-first-out queues of hidden, reusable objects: platforms, enemies, coins, items and webs.
// Copies made ahead of need (Warm) stand in for the copies a miss would make, so a run in steady play does
// not touch the heap.
class PoolManager : public engine::Singleton<PoolManager> {
public:
    void Init();
    // Makes count hidden copies of the prefab below the pool, for misses under the key to take in the order
    // made. Nothing of the copies runs until they are taken, as if they were made then.
    void Warm(const std::string& type, const engine::GameObject& prefab, int count);
    // A waiting object shown again, or else a copy of the prefab, shown, as a root.
    engine::GameObject& GetObj(const std::string& type, const engine::GameObject& prefab);
    // The same keyed by the prefab's name, placed as a copy of it would be: below parent, at worldPosition,
    // with the prefab's own rotation and scale.
    engine::GameObject& GetPlaced(const engine::GameObject& prefab, engine::Vec3 worldPosition,
                                  engine::GameObject* parent);
    void ObjEnqueue(const std::string& type, engine::GameObject& obj);
    // Takes an object taken by GetPlaced out of play; at the end of the frame it is hidden and kept below the
    // pool, out of the tree it hung in.
    void PutAway(engine::GameObject& obj);

private:
    // A first-in-first-out queue on one block that grows only when full.
    class HandleQueue {
    public:
        bool Empty() const { return count_ == 0; }
        void Push(engine::ObjectHandle handle);
        // Room for count handles beyond those queued.
        void Reserve(std::size_t count);
        engine::ObjectHandle Pop();
        // Forgets the handles and keeps the block.
        void Clear();
        template <class Visit> void ForEach(Visit visit) const {
            for (std::size_t i = 0; i < count_; ++i)
                visit(slots_[(head_ + i) % slots_.size()]);
        }

    private:
        void Grow(std::size_t size);

        std::vector<engine::ObjectHandle> slots_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };
    struct Pool {
        HandleQueue waiting;
        HandleQueue spares;
    };

    static engine::GameObject* TakeFrom(HandleQueue& queue);
    static void TakeBack(engine::Component& pool, engine::GameObject& obj);
    engine::GameObject& Copy(Pool& pool, const engine::GameObject& prefab, engine::Vec3 worldPosition,
                             engine::GameObject* parent);
    void Forget(HandleQueue& queue);

    std::map<std::string, Pool> PoolDictionary;
};

} // namespace skyhop
