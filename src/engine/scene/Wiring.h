#pragma once

#include "engine/scene/GameObject.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

// References the scene set-up makes (managers, children, components). One that is missing stops with the
// asking object's path and what to add, instead of a crash without a word.

// Throws std::logic_error: "PATH needs WHAT: did the scene set-up add WHAT?".
[[noreturn]] void MissingWiring(const GameObject& asker, std::string_view what);

// The class name without its namespace, for the message.
std::string ShortTypeName(const std::type_info& type);

template <class T> T& Wired(T* reference, const GameObject& asker) {
    if (reference == nullptr) MissingWiring(asker, ShortTypeName(typeid(T)));
    return *reference;
}

template <class T> T& Wired(const Ref<T>& reference, const GameObject& asker) {
    return Wired(reference.Get(), asker);
}

// A handle to a component or an object, absent once its object is destroyed.
template <class T> Ref<T> RefOf(T& target) {
    if constexpr (std::is_same_v<std::remove_const_t<T>, GameObject>) {
        return Ref<T>(target.Handle(), &target);
    } else {
        return Ref<T>(target.gameObject().Handle(), &target);
    }
}

// The child at index, which the scene set-up made.
GameObject& WiredChild(const GameObject& parent, int index);

// A child position the code relies on and the name the child there carries: declared once, beside the code
// that uses it, and checked when the scene is set up.
struct ChildSlot {
    int index;
    const char* name;
};

// A scene tree without the declared child where the code looks for it (a reordered set-up, say).
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The child at the slot's position, which must carry the slot's name; otherwise throws LayoutError:
// "PATH: child INDEX must be NAME, found OTHER".
GameObject& ChildAt(const GameObject& parent, ChildSlot slot);

// The component of type T on the object, which the scene set-up added.
template <class T> T& WiredComponent(const GameObject& object) {
    return Wired(object.GetComponent<T>(), object);
}

} // namespace engine
