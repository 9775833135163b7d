/*
 * Reads template paths from scene fields and turns them into loaded templates, reporting failures
 * against the field's key through the shared Load helper.
 */
#include "match/TemplateFields.h"

#include <string>

namespace Tovu {

namespace {

const Engine::Template* Load(Engine::FieldReader& f, std::string_view key,
                             const std::string& path) {
    std::string error;
    const Engine::Template* t = Engine::Resources::LoadTemplate(path, &error);
    if (!t)
        f.Error(key, error.empty() ? "template \"" + path + "\" cannot be loaded" : error);
    return t;
}

}  // namespace

const Engine::Template* LoadTemplateField(Engine::FieldReader& f, std::string_view key) {
    std::string path;
    if (!f.Read(key, path) || path.empty())
        return nullptr;
    return Load(f, key, path);
}

std::vector<const Engine::Template*> LoadTemplateList(Engine::FieldReader& f,
                                                      std::string_view key) {
    std::vector<const Engine::Template*> out;
    std::vector<std::string> paths;
    if (!f.Read(key, paths))
        return out;
    // Failed entries keep their place, so indexes match the paths: if the second of three fails,
    // the result still has three entries.
    for (const std::string& path : paths)
        out.push_back(Load(f, key, path));
    return out;
}

}  // namespace Tovu
