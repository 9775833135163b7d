#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace Engine {

class World;
class Scene;

// Builds objects from JSON definitions (scene files and templates):
//
//   { "name": "Box", "active": true, "position": [0, 0, 0], "rotation": [0, 90, 0],
//     "scale": [1, 1, 1], "tag": "", "layer": 0,
//     "template": "templates/Props/Box",          // start from a template, then apply the rest
//     "components": [ { "type": "BoxCollider", "size": [1, 1, 1] } ],
//     "children": [ ... ] }
//
// The whole tree is built and its references resolved before any Awake runs.
class SceneBuilder {
public:
    SceneBuilder(World& world, std::string file);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds `def` (part of `doc`) under `parent`, or as a root of `scene` when parent is null.
    GameObject* Build(const std::shared_ptr<const Json>& doc, const Json& def, Transform* parent,
                      Scene* scene);
    // Builds every entry of a scene file's "objects" array as roots of `scene`.
    bool BuildScene(const Json& doc, Scene& scene, std::string* error);
    // Resolves references, then runs Awake and OnEnable over the new objects.
    void Finish();

private:
    struct Scope;
    GameObject* BuildObject(const std::shared_ptr<const Json>& doc, const Json& def,
                            Transform* parent, Scene* scene, Scope& scope, std::string path,
                            int depth);
    void ApplyFields(GameObject& go, const std::shared_ptr<const Json>& doc, const Json& def,
                     Scope& scope, const std::string& path, int depth);

    World& world_;
    std::string file_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<GameObject*> built_;  // roots of what was built, for activation
};

// Instances from templates. Position and rotation are world values.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Transform* parent, const Vector3& position,
                        const Quaternion& rotation);
// Loads the template at `path` first; null (and an error in the log) when it cannot.
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
// A copy of an object built from a definition: rebuilt from that definition, placed like the
// original. Returns null for objects made in code (they have no definition).
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);

}  // namespace Engine
