/*
 * Keeps two maps, from name to factory for building components out of files and from C++ type to
 * name for labelling those made in code.
 */
#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace Engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::string name, std::type_index type, Factory factory) {
    // The name is copied here before the next line moves it away.
    names_[type] = name;
    factories_[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view name) const {
    return factories_.find(name) != factories_.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end())
        return nullptr;
    return it->second();
}

std::string ComponentRegistry::NameOf(const Component& c) const {
    auto it = names_.find(std::type_index(typeid(c)));
    if (it != names_.end())
        return it->second;
    int status = 0;
    // The demangled text is allocated with malloc and needs free, which also accepts null.
    char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(c).name();
    std::free(demangled);
    // Keeps what follows the last "::", so "Engine::Light" gives "Light".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace Engine
