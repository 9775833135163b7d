/*
 * Gives one UI element a small scene of its own and draws that scene's picture as a quad. Awake or
 * a caller hands over a model through ShowTemplate or SetModel, and the first model makes
 * EnsureStage build the stage and its camera. From then on Populate keeps the camera's target at
 * the element's pixel size, while drags turn the model and leave the camera still. The stage is
 * switched on and off and destroyed along with the element.
 */
#include "engine/ui/ModelView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

namespace Engine::UI {

namespace {
// Stages stand in a row far under the level, where no game camera looks.
int NextStageSlot() {
    static int slot = 0;
    return slot++;
}
}  // namespace

void ModelView::Load(FieldReader& f) {
    Graphic::Load(f);
    f.Read("model", templatePath_);
    f.Read("rotateSpeed", rotateSpeed);
    f.Read("modelOffset", modelOffset);
    f.Read("modelRotation", modelRotation);
    f.Read("cameraOffset", cameraOffset);
    f.Read("lookAtHeight", lookAtHeight);
    f.Read("fieldOfView", fieldOfView);
}

void ModelView::Awake() {
    Graphic::Awake();
    if (!templatePath_.empty())
        ShowTemplate(templatePath_);
}

// The camera fields are read once, when the stage is built, so later changes to cameraOffset,
// lookAtHeight or fieldOfView do not reach the camera. modelOffset and modelRotation are read
// again by each SetModel.
void ModelView::EnsureStage() {
    if (stage_)
        return;
    GameObject& stage = gameObject().world().CreateObject("ModelStage_" + gameObject().name());
    // Slots 0, 1 and 2 land at x 0, 50 and 100, which keeps the models of different views apart.
    stage.transform().SetPosition({NextStageSlot() * 50.0f, -1000.0f, 0});
    GameObject& cam = gameObject().world().CreateObject("StageCamera", &stage.transform());
    cam.transform().SetLocalPosition(cameraOffset);
    cam.transform().LookAt(stage.transform().position() + modelOffset +
                           Vector3(0, lookAtHeight, 0));
    Camera& c = cam.AddComponent<Camera>();
    c.fieldOfView = fieldOfView;
    c.clearFlags = Camera::ClearFlags::Color;
    c.backgroundColor = Color::Clear();  // the panel behind shows through
    c.farClipPlane = 100;
    camera_ = &c;
    stage_ = &stage;
}

void ModelView::OnEnable() {
    if (auto* s = stage_.get())
        s->SetActive(true);
}

void ModelView::OnDisable() {
    if (auto* s = stage_.get())
        s->SetActive(false);
}

// The stage was created without a parent, so it is destroyed here explicitly.
void ModelView::OnDestroy() {
    if (auto* s = stage_.get())
        Destroy(*s);
}

// Passing the model already shown keeps it and puts it back in its starting pose. Null destroys
// the old model but leaves the stage and camera ready for the next one.
void ModelView::SetModel(GameObject* model) {
    if (auto* old = model_.get(); old && old != model)
        Destroy(*old);
    model_ = model;
    if (!model)
        return;
    EnsureStage();
    model->transform().SetParent(&stage_->transform(), false);
    model->transform().SetLocalPosition(modelOffset);
    model->transform().SetLocalEulerAngles(modelRotation);
}

bool ModelView::ShowTemplate(const std::string& path) {
    GameObject* m = Instantiate(path);
    // A failed load leaves the previous model standing.
    if (!m)
        return false;
    SetModel(m);
    return true;
}

void ModelView::OnDrag(PointerEventData& e) {
    GameObject* m = model_.get();
    if (!m)
        return;
    // Screen pixels to canvas units, so the turn per swipe is the same on every screen.
    Vector2 a, b;
    float units =
        rectTransform().ScreenToLocal({0, 0}, a) && rectTransform().ScreenToLocal({1, 0}, b)
            ? glm::length(b - a)
            : 1.0f;
    // At 0.5 canvas units per pixel and a rotateSpeed of 0.5, a delta.x of 100 pixels turns the
    // model by -25 degrees. World space keeps the axis vertical even when modelRotation tilts the
    // model.
    m->transform().Rotate({0, -e.delta.x * units * rotateSpeed, 0}, Space::World);
}

UiRect ModelView::screenRect() const {
    Vector3 c[4];
    rectTransform().GetWorldCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    float x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    float y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // Corners have y up, the result has y down: on a screen 1080 pixels high, a top edge at 1000
    // becomes y 80.
    return {x0, static_cast<float>(Screen::height()) - y1, x1 - x0, y1 - y0};
}

void ModelView::Populate(UiDrawContext& ctx) {
    Camera* cam = camera_.get();
    if (!cam)
        return;
    // The picture has the rectangle's pixel size; a new size gets a new target.
    const UiRect screen = screenRect();
    // At least one pixel each way, so a collapsed rectangle never asks for an empty target.
    int w = std::max(1, static_cast<int>(std::lround(screen.width)));
    int h = std::max(1, static_cast<int>(std::lround(screen.height)));
    if (!cam->targetTexture || cam->targetTexture->width != w || cam->targetTexture->height != h) {
        auto target = std::make_shared<Bitmap>();
        target->width = w;
        target->height = h;
        cam->targetTexture = std::move(target);
    }
    ctx.Quad(rectTransform(), rectTransform().rect(), {0, 0, 1, 1}, finalColor(1),
             cam->targetTexture.get());
}

}  // namespace Engine::UI
