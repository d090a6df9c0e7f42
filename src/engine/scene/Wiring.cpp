/*
 * Turns an absent or misplaced scene reference into an exception whose text starts with the asking
 * object's path.
 */
#include "engine/scene/Wiring.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <stdexcept>

namespace engine {

void MissingWiring(const GameObject& asker, std::string_view what) {
    const std::string missing(what);
    throw std::logic_error(asker.Path() + " needs " + missing + ": did the scene set-up add " + missing +
                           "?");
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free, not
    // delete. On failure the raw type name is used.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled != nullptr ? demangled.get() : type.name();
    // Cuts after the last "::", so engine::Scene becomes Scene; a name without one stays whole.
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

GameObject& WiredChild(const GameObject& parent, int index) {
    GameObject* child = parent.Child(index);
    // MissingWiring throws and never returns, so the dereference below always has a child.
    if (child == nullptr) MissingWiring(parent, "child " + std::to_string(index));
    return *child;
}

GameObject& ChildAt(const GameObject& parent, ChildSlot slot) {
    GameObject* child = parent.Child(slot.index);
    if (child != nullptr && child->Name() == slot.name) return *child;
    const std::string found = child != nullptr ? child->Name() : std::string("no child");
    throw LayoutError(parent.Path() + ": child " + std::to_string(slot.index) + " must be " + slot.name +
                      ", found " + found);
}

} // namespace engine
