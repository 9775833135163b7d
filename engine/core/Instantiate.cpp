/*
 * Builds object trees from JSON definitions in two phases. Build and BuildScene create objects,
 * apply fields and load components with hooks held back, collecting references by path; Finish
 * then resolves those references, clears the construction flags and activates the objects from
 * parent to child. Finish must therefore follow every build. Each file or template in use gets its
 * own scope, so its paths mean the same wherever it is included.
 */
#include "engine/core/Instantiate.h"

#include <set>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Depth counts nested templates, not children: levels 0 to 16 build and level 17 is refused, which
// ends a template that includes itself.
constexpr int kMaxTemplateDepth = 16;
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",  "active",   "position",   "rotation", "scale",  "tag",
    "layer", "template", "components", "children", "comment"};
}  // namespace

// References inside one definition file resolve against that file's root object (templates)
// or its scene's roots (scene files).
struct SceneBuilder::Scope {
    GameObject* root = nullptr;
    Scene* scene = nullptr;
    std::vector<FieldReader::PendingRef> refs;
};

SceneBuilder::SceneBuilder(World& world, std::string file)
    : world_(world), file_(std::move(file)) {}
SceneBuilder::~SceneBuilder() = default;

GameObject* SceneBuilder::Build(const std::shared_ptr<const Json>& doc, const Json& def,
                                Transform* parent, Scene* scene) {
    // Scopes are held by pointer, so this reference stays valid while nested templates add more
    // scopes.
    auto& scope = *scopes_.emplace_back(std::make_unique<Scope>());
    GameObject* go = BuildObject(doc, def, parent, scene, scope, "", 0);
    if (go)
        built_.push_back(go);
    return go;
}

bool SceneBuilder::BuildScene(const Json& doc, Scene& scene, std::string* error) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        if (error)
            *error = file_ + ": a scene needs an \"objects\" array";
        return false;
    }
    // One shared copy of the document backs the definitions of all its objects, so they stay valid
    // after the caller's document is gone.
    auto shared = std::make_shared<const Json>(doc);
    auto& scope = *scopes_.emplace_back(std::make_unique<Scope>());
    scope.scene = &scene;
    // An object that fails to build is logged and left out; the rest of the scene still loads.
    for (const Json& def : (*shared)["objects"]) {
        if (GameObject* go = BuildObject(shared, def, nullptr, &scene, scope, "", 0))
            built_.push_back(go);
    }
    return true;
}

GameObject* SceneBuilder::BuildObject(const std::shared_ptr<const Json>& doc, const Json& def,
                                      Transform* parent, Scene* scene, Scope& scope,
                                      std::string path, int depth) {
    if (!def.is_object()) {
        Log::Error("{}: {}: an object definition must be a JSON object", file_,
                   path.empty() ? "<root>" : path);
        return nullptr;
    }
    if (depth > kMaxTemplateDepth) {
        Log::Error("{}: {}: templates nest more than {} deep (a template including itself?)", file_,
                   path, kMaxTemplateDepth);
        return nullptr;
    }

    GameObject* go = nullptr;
    if (auto it = def.find("template"); it != def.end()) {
        if (!it->is_string()) {
            Log::Error("{}: {}: \"template\" must be a resource path", file_, path);
            return nullptr;
        }
        std::string error;
        const Template* t = Resources::LoadTemplate(it->get<std::string>(), &error);
        if (!t) {
            Log::Error("{}: {}: template \"{}\" cannot be loaded: {}", file_, path,
                       it->get<std::string>(), error);
            return nullptr;
        }
        auto& inner = *scopes_.emplace_back(std::make_unique<Scope>());
        // The template builds the object and applies its own fields in the inner scope. The outer
        // definition is applied below on top, so its name or position wins, while its components
        // and children are added to the template's.
        go = BuildObject(t->root, *t->root, parent, scene, inner, path, depth + 1);
        if (!go)
            return nullptr;
        // References are resolved only in Finish, so setting the root after the build is early
        // enough.
        inner.root = go;
    } else {
        std::string name = "GameObject";
        if (auto n = def.find("name"); n != def.end() && n->is_string())
            name = n->get<std::string>();
        go = &world_.CreateObject(name, parent);
        go->constructing_ = true;
        // A new root may have been placed in a different scene from the one being built, so it is
        // moved across.
        if (!parent && scene && go->scene() != scene) {
            world_.RemoveRoot(*go);
            world_.AddRoot(*scene, *go);
        }
        // This shared pointer points at the object's own part of the document but keeps the whole
        // document alive.
        go->SetDefinition(std::shared_ptr<const Json>(doc, &def));
        if (!scope.root && !scope.scene)
            scope.root = go;
    }
    ApplyFields(*go, doc, def, scope, path.empty() ? go->name() : path + "/" + go->name(), depth);
    return go;
}

void SceneBuilder::ApplyFields(GameObject& go, const std::shared_ptr<const Json>& doc,
                               const Json& def, Scope& scope, const std::string& path, int depth) {
    for (auto it = def.begin(); it != def.end(); ++it)
        if (!kObjectKeys.count(it.key()))
            Log::Warning("{}: {}: unknown object key \"{}\" ignored", file_, path, it.key());

    FieldReader object(def, file_ + ": " + path);
    std::string name;
    if (object.Read("name", name))
        go.SetName(name);
    bool active = true;
    // Written directly, not through SetActive, so nothing is activated while the tree is
    // incomplete; Finish works out the hierarchy state.
    if (object.Read("active", active))
        go.activeSelf_ = active;
    object.Read("tag", go.tag);
    object.Read("layer", go.layer);
    Transform& t = go.transform();
    Vector3 v;
    if (object.Read("position", v))
        t.SetLocalPosition(v);
    if (object.Read("rotation", v))
        t.SetLocalEulerAngles(v);
    if (object.Read("scale", v))
        t.SetLocalScale(v);

    if (auto comps = def.find("components"); comps != def.end()) {
        if (!comps->is_array()) {
            Log::Error("{}: {}: \"components\" must be an array", file_, path);
        } else {
            for (const Json& cdef : *comps) {
                std::string type =
                    cdef.is_object() && cdef.contains("type") && cdef["type"].is_string()
                        ? cdef["type"].get<std::string>()
                        : std::string();
                if (type.empty()) {
                    Log::Error("{}: {}: a component needs a \"type\"", file_, path);
                    continue;
                }
                auto c = ComponentRegistry::Instance().Create(type);
                if (!c) {
                    Log::Error("{}: {}: unknown component type \"{}\"", file_, path, type);
                    continue;
                }
                // Set before AddComponent, which would otherwise look the name up from the C++
                // type.
                c->typeName_ = type;
                // Attached before Load, because a component may need its object while loading:
                // AudioSource::Load reaches the audio system through it.
                Component& added = go.AddComponent(std::move(c));
                FieldReader fields(cdef, file_ + ": " + path + ": " + type);
                bool enabled = true;
                if (fields.Read("enabled", enabled))
                    added.enabled_ = enabled;
                added.Load(fields);
                // Targets may be built later than the component that names them, so references
                // wait for Finish.
                for (auto& r : fields.pendingRefs())
                    scope.refs.push_back(std::move(r));
            }
        }
    }

    if (auto kids = def.find("children"); kids != def.end()) {
        if (!kids->is_array()) {
            Log::Error("{}: {}: \"children\" must be an array", file_, path);
        } else {
            // Children have a parent and so need no scene. They share the scope, and depth stays
            // the same.
            for (const Json& cdef : *kids)
                BuildObject(doc, cdef, &go.transform(), nullptr, scope, path, depth);
        }
    }
}

namespace {
// Lists a tree with each parent ahead of its children; the flags are cleared by the caller.
void EndConstruction(GameObject& go, std::vector<GameObject*>& order) {
    order.push_back(&go);
    for (Transform* c : go.transform().children())
        EndConstruction(c->gameObject(), order);
}
}  // namespace

void SceneBuilder::Finish() {
    for (auto& scope : scopes_) {
        for (auto& ref : scope->refs) {
            GameObject* target = nullptr;
            // An empty path or "." means the root of the scope. A scene scope has no root, so
            // there it is logged as missing.
            if (ref.path.empty() || ref.path == ".") {
                target = scope->root;
            } else if (scope->root) {
                Transform* t = scope->root->transform().Find(ref.path);
                target = t ? &t->gameObject() : nullptr;
            } else if (scope->scene) {
                target = scope->scene->Find(ref.path);
            }
            if (!target)
                Log::Error("{}: no object at \"{}\"", ref.where, ref.path);
            // Also called with null, so the field is told that its target was not found.
            ref.assign(target);
        }
    }
    // Clear the construction flags first so hooks see a finished tree, then activate in
    // hierarchy order: Awake and OnEnable of each object before its children.
    std::vector<GameObject*> order;
    for (GameObject* root : built_)
        EndConstruction(*root, order);
    for (GameObject* go : order)
        go->constructing_ = false;
    for (GameObject* go : order) {
        const Transform* p = go->transform().parent();
        // The parent comes earlier in the order, so its state is already settled. activeSelf_ is
        // read only now, so a hook that switched off a later object is respected.
        go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
        if (!go->activeInHierarchy_ || go->isDestroyed())
            continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            // Does nothing for a component that an earlier hook already brought to life, since its
            // awoken and live flags are set.
            go->ActivateComponent(*go->components_[i]);
            if (!go->activeInHierarchy_)
                break;
        }
    }
    scopes_.clear();
    built_.clear();
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    World& w = World::Current();
    SceneBuilder builder(w, t.path);
    GameObject* go = builder.Build(t.root, *t.root, parent, nullptr);
    builder.Finish();
    return go;
}

GameObject* Instantiate(const Template& t, Transform* parent, const Vector3& position,
                        const Quaternion& rotation) {
    World& w = World::Current();
    SceneBuilder builder(w, t.path);
    GameObject* go = builder.Build(t.root, *t.root, parent, nullptr);
    // Placed before Finish, so Awake and OnEnable already see the final position.
    if (go)
        go->transform().SetPositionAndRotation(position, rotation);
    builder.Finish();
    return go;
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
    std::string error;
    const Template* t = Resources::LoadTemplate(templatePath, &error);
    if (!t) {
        Log::Error("cannot instantiate \"{}\": {}", templatePath, error);
        return nullptr;
    }
    return Instantiate(*t, parent);
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
    const Json* def = original.definition();
    if (!def) {
        Log::Error("cannot copy '{}': it was made in code, not from a definition", original.name());
        return nullptr;
    }
    World& w = original.world();
    SceneBuilder builder(w, original.name());
    // Copies just this object's part of the definition, which becomes the document of the new
    // tree.
    auto doc = std::make_shared<const Json>(*def);
    GameObject* go = builder.Build(doc, *doc, parent, parent ? nullptr : original.scene());
    if (go) {
        // The copy is rebuilt from the definition. Only the root's name and transform come from
        // the original's current state; other changes made since it was built are not carried
        // over.
        go->SetName(original.name());
        go->transform().SetPositionAndRotation(original.transform().position(),
                                               original.transform().rotation());
        go->transform().SetLocalScale(original.transform().localScale());
    }
    builder.Finish();
    return go;
}

}  // namespace Engine
