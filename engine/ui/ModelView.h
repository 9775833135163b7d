#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

// Shows a 3D model inside a UI rectangle: the model stands on a stage of its own far from the
// level, filmed by the stage's camera into a picture that this element draws in its place in
// the UI (so panels above it still cover it). Dragging across it turns the model about its
// vertical axis.
//
// Template fields: "model" (template path), "rotateSpeed" (degrees per canvas unit dragged),
// "modelOffset" (where the model stands on the stage), "modelRotation" (Euler degrees),
// "cameraOffset" (camera position on the stage), "lookAtHeight" (how far above the model's
// feet it aims), "fieldOfView".
class ModelView : public Graphic, public IDragHandler {
public:
    void Load(FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Populate(UiDrawContext& ctx) override;
    void OnDrag(PointerEventData& e) override;

    // Puts an instantiated model on the stage (the previous one is destroyed); null clears.
    void SetModel(GameObject* model);
    // Instantiates a template and shows it; false when it cannot be loaded.
    bool ShowTemplate(const std::string& path);
    GameObject* model() const { return model_.get(); }
    GameObject* stage() const { return stage_.get(); }
    // The stage's camera, filming into the picture this element draws.
    Camera* camera() const { return camera_.get(); }
    // Where the picture goes on screen, top-left pixels.
    UiRect screenRect() const;

    float rotateSpeed = 0.5f;
    Vector3 modelOffset{0, 0, 0};
    Vector3 modelRotation{0, 180, 0};
    Vector3 cameraOffset{0, 1.2f, -4.0f};
    // The camera aims this far above where the model stands (about the middle of a figure).
    float lookAtHeight = 0.8f;
    float fieldOfView = 30;

private:
    void EnsureStage();
    std::string templatePath_;
    Ref<GameObject> stage_;
    Ref<GameObject> model_;
    Ref<Camera> camera_;
};

}  // namespace Engine::UI
