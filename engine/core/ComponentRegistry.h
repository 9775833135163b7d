#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace Engine {

// Maps the type names used in scene and template files to the components they create.
// Every module registers its components once at start-up (explicitly: a registration hidden
// in a static initialiser would be dropped by the linker from a static library).
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static ComponentRegistry& Instance();

    template <class T>
    void Register(std::string name) {
        Add(std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); });
    }
    void Add(std::string name, std::type_index type, Factory factory);

    bool Has(std::string_view name) const;
    // A new component of the named type, or null when the name is unknown.
    std::unique_ptr<Component> Create(std::string_view name) const;
    // The registered name of a component's type, or its C++ name when it was never registered.
    std::string NameOf(const Component& c) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::type_index, std::string> names_;
};

}  // namespace Engine
