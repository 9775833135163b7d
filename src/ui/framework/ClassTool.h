#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

namespace Tovu::UI {

// The plain class name of a view type, without namespaces: the name a view is registered
// and its template stored under (ClassTool::Name<WinPanel>() is "WinPanel").
struct ClassTool {
    template <class T>
    static const std::string& Name() {
        static const std::string name = Demangle(typeid(T).name());
        return name;
    }
    static std::string Demangle(const char* mangled) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> d(
            abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        std::string s = status == 0 && d ? d.get() : mangled;
        auto colon = s.rfind("::");
        return colon == std::string::npos ? s : s.substr(colon + 2);
    }
};

// The lookup the registries use: the value under `key`, or the empty value when absent.
struct DictionaryExtension {
    template <class Map, class Key>
    static typename Map::mapped_type TryGet(const Map& map, const Key& key) {
        auto it = map.find(key);
        return it == map.end() ? typename Map::mapped_type{} : it->second;
    }
};

}  // namespace Tovu::UI
