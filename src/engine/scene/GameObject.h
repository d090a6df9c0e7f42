#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// A small number for each concrete component class, handed out on first use.
std::uint32_t NextComponentClassId();
template <class T> std::uint32_t ComponentClassId() {
    static const std::uint32_t id = NextComponentClassId();
    return id;
}

// Whether the concrete class classId (of which c is one) is a T. dynamic_cast answers once per pair of
// classes; later lookups read the answer, so GetComponent costs an array read per component. The answers
// sit in a fixed table, so that no lookup allocates; a class beyond it is asked every time.
inline constexpr std::uint32_t kRememberedClasses = 512;
template <class T> bool IsA(std::uint32_t classId, const Component* c) {
    enum : std::int8_t { kNotAsked = 0, kNo = 1, kYes = 2 };
    static std::array<std::int8_t, kRememberedClasses> answers{};
    if (classId >= answers.size()) return dynamic_cast<const T*>(c) != nullptr;
    std::int8_t& answer = answers[classId];
    if (answer == kNotAsked) answer = dynamic_cast<const T*>(c) != nullptr ? kYes : kNo;
    return answer == kYes;
}

template <class T> T* As(std::uint32_t classId, Component* c) {
    return IsA<T>(classId, c) ? static_cast<T*>(c) : nullptr;
}

} // namespace detail

// A node of the scene tree: name, tag, active flag, transform, ordered children and components.
// Objects are made and owned by their Scene; hold them by ObjectHandle or Ref where they may be destroyed.
class GameObject {
public:
    GameObject(Scene& scene, std::string name, ObjectHandle handle);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    // Asked many times a frame, so kept up to date as objects are shown, hidden and moved.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    ObjectHandle Handle() const { return handle_; }
    bool IsDestroyed() const { return destroyed_; }

    GameObject* Parent() const { return parent_; }
    // Re-parents the object; with worldPositionStays its world position is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* Child(int index) const;
    const std::vector<GameObject*>& Children() const { return children_; }
    // Room for this many children, so that adding them up to that many does not allocate.
    void ReserveChildren(int count) { children_.reserve(static_cast<std::size_t>(count)); }
    // The path from the root, "Canvas/SettingWindow/Btn_CloseSelf".
    std::string Path() const;

    template <class T, class... Args> T& AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // The same, found as a loop goes, so nothing is allocated; no component may be added meanwhile.
    template <class T> class ComponentRange;
    template <class T> ComponentRange<T> Components() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    template <class T> Ref<T> RefTo() const { return Ref<T>(handle_, GetComponent<T>()); }

    // Delivers a trigger-entered hook to every enabled component, if the object is active.
    void SendTriggerEnter(Collider2D& other);

private:
    friend class Scene;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    struct Slot {
        std::unique_ptr<Component> component;
        Cloner clone;
        std::uint32_t classId;
    };

    void AttachComponent(std::unique_ptr<Component> component, Cloner clone, std::uint32_t classId,
                         std::uint32_t hooks);
    template <class T> static constexpr std::uint32_t HooksOf();

    Scene* scene_;
    std::string name_;
    std::string tag_;
    ObjectHandle handle_;
    Transform transform_;
    // Works out again whether this object and every parent are active, and so for its subtree where that
    // changed.
    void RefreshActiveInHierarchy();

    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<Slot> components_;
};

template <class T> constexpr std::uint32_t GameObject::HooksOf() {
    std::uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        hooks |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    return hooks;
}

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Cloner clone = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        clone = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    AttachComponent(std::move(component), clone, detail::ComponentClassId<T>(), HooksOf<T>());
    return ref;
}

template <class T> T* GameObject::GetComponent() const {
    for (const Slot& slot : components_) {
        if (T* found = detail::As<T>(slot.classId, slot.component.get())) return found;
    }
    return nullptr;
}

template <class T> class GameObject::ComponentRange {
public:
    class Iterator {
    public:
        Iterator(const Slot* at, const Slot* end) : at_(at), end_(end) { SkipOthers(); }
        T* operator*() const { return static_cast<T*>(at_->component.get()); }
        Iterator& operator++() {
            ++at_;
            SkipOthers();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at_ != other.at_; }

    private:
        void SkipOthers() {
            while (at_ != end_ && !detail::IsA<T>(at_->classId, at_->component.get()))
                ++at_;
        }
        const Slot* at_;
        const Slot* end_;
    };

    explicit ComponentRange(const std::vector<Slot>& slots)
        : begin_(slots.data()), end_(slots.data() + slots.size()) {}
    Iterator begin() const { return {begin_, end_}; }
    Iterator end() const { return {end_, end_}; }

private:
    const Slot* begin_;
    const Slot* end_;
};

template <class T> GameObject::ComponentRange<T> GameObject::Components() const {
    return ComponentRange<T>(components_);
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const Slot& slot : components_) {
        if (T* c = detail::As<T>(slot.classId, slot.component.get())) found.push_back(c);
    }
    return found;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const GameObject* child : children_) {
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

} // namespace engine
