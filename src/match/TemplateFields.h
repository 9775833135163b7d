#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"

namespace Tovu {

// A scene field holding a template's resource path, loaded; null (reported with the field)
// when it cannot be loaded, null without a report when the field is absent or empty.
const Engine::Template* LoadTemplateField(Engine::FieldReader& f, std::string_view key);
// A list of template paths, loaded in order; an entry that cannot be loaded is reported and
// stays null.
std::vector<const Engine::Template*> LoadTemplateList(Engine::FieldReader& f, std::string_view key);

}  // namespace Tovu
