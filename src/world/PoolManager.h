#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Singleton.h"

#include <deque>
#include <map>
#include <string>

namespace engine {
class GameObject;
}

namespace skyhop {

// Keyed first-in-first-out queues of hidden, reusable objects: platforms, enemies and coins.
class PoolManager : public engine::Singleton<PoolManager> {
public:
    void Init();
    engine::GameObject& GetObj(const std::string& type, const engine::GameObject& prefab);
    void ObjEnqueue(const std::string& type, engine::GameObject& obj);

private:
    std::map<std::string, std::deque<engine::ObjectHandle>> PoolDictionary;
};

} // namespace skyhop
