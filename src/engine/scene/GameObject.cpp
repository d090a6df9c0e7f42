/*
 * Keeps the parent and child links and the cached active flags in step, and passes what changed on
 * to the Scene. Showing, hiding or moving an object first refreshes the flags of its subtree, then
 * compares its own state before and after. Scene::Activate or Deactivate is called only if that
 * differs and no loading is going on. An attached component goes to Scene::Register, which may run
 * its first hooks before the call returns.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

std::uint32_t detail::NextComponentClassId() {
    static std::uint32_t next = 0;
    return next++;
}

GameObject* ObjectHandle::Get() const {
    return scene_ != nullptr ? scene_->Resolve(index_, generation_) : nullptr;
}

GameObject::GameObject(Scene& scene, std::string name, ObjectHandle handle)
    : scene_(&scene), name_(std::move(name)), handle_(handle), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    // A child's flag depends on its own setting and on this one, so when this one is unchanged the
    // subtree below needs no visit.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    for (GameObject* child : children_)
        child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    const bool isActive = ActiveInHierarchy();
    // Showing a child of a hidden parent changes activeSelf_ but not the effective state, so no
    // hook runs until the parent is shown.
    if (scene_->IsLoading() || wasActive == isActive) return;
    if (isActive) {
        scene_->Activate(*this);
    } else {
        scene_->Deactivate(*this);
    }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    const Vec3 world = transform_.Position();
    const float worldRotation = transform_.Rotation();
    const bool wasActive = ActiveInHierarchy();

    if (parent_ == nullptr || parent == nullptr) scene_->RootsChanged();
    auto& oldSiblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), this), oldSiblings.end());
    parent_ = parent;
    (parent_ != nullptr ? parent_->children_ : scene_->roots_).push_back(this);
    RefreshActiveInHierarchy();
    transform_.WorldChanged();

    if (worldPositionStays) {
        transform_.SetPosition(world);
        transform_.SetRotation(worldRotation);
    }
    const bool isActive = ActiveInHierarchy();
    if (scene_->IsLoading() || wasActive == isActive) return;
    if (isActive) {
        scene_->Activate(*this);
    } else {
        scene_->Deactivate(*this);
    }
}

GameObject* GameObject::Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

std::string GameObject::Path() const {
    return parent_ != nullptr ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SendTriggerEnter(Collider2D& other) {
    if (!ActiveInHierarchy()) return;
    // By index, as a handler may add components and so move the slots; the components themselves
    // stay put on the heap.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i].component;
        if (c.enabled_ && c.awoken_) c.OnTriggerEnter2D(other);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, Cloner clone, std::uint32_t classId,
                                 std::uint32_t hooks) {
    component->owner_ = this;
    component->hooks_ = hooks;
    Component& ref = *component;
    // The slot must be in place before Register, because Awake may look this component up on the
    // object.
    components_.push_back({std::move(component), clone, classId});
    if (parent_ == nullptr) scene_->RootsChanged();
    scene_->Register(ref);
}

} // namespace engine
