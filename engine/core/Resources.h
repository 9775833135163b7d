#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace Engine {

// A parsed object definition from a template file, shared by every instance made from it.
struct Template {
    std::string path;  // resource path it was loaded from
    std::shared_ptr<const Json> root;
};

// Read-only game data by resource path relative to the asset root ("CSV/Level",
// "UI/BaseView/MainPanel"). A path that is absolute, holds "..", or leads outside the root
// (through a symbolic link, say) is refused with an error and never opened.
namespace Resources {
void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();

// The file for `path` with the first of `extensions` that exists ("" tries the path as given).
std::optional<std::filesystem::path> Resolve(std::string_view path,
                                             std::initializer_list<std::string_view> extensions,
                                             std::string* error = nullptr);

// Text files: tries the path as given, then .txt, .csv and .json.
std::optional<std::string> LoadText(std::string_view path, std::string* error = nullptr);
std::optional<std::vector<unsigned char>> LoadBytes(std::string_view path,
                                                    std::string* error = nullptr);
// A JSON object definition ("templates/Characters/Survivor1", "UI/BaseView/MainPanel"),
// parsed once and cached.
const Template* LoadTemplate(std::string_view path, std::string* error = nullptr);
// Image (.png) and sound (.wav, .ogg) files, for the modules that decode them.
std::optional<std::filesystem::path> SpritePath(std::string_view path,
                                                std::string* error = nullptr);
std::optional<std::filesystem::path> ClipPath(std::string_view path, std::string* error = nullptr);

void ClearCache();
}  // namespace Resources

}  // namespace Engine
