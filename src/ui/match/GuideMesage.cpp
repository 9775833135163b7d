/*
 * Fades a message box in, slides its text into place from the right, and fades the box out again.
 * Awake stores the text's resting position, which Show needs on each call. Show and Hide both keep
 * their tween in sequence_ and kill the one before, so the latest call wins.
 */
#include "ui/match/GuideMesage.h"

#include <string>

#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

void GuideMesage::Load(Engine::FieldReader& f) {
    ReadComp(f, "message", message);
}

void GuideMesage::Awake() {
    canvasGroup = GetComponent<Engine::UI::CanvasGroup>();
    if (message) {
        layoutRect = message->gameObject().GetComponent<Engine::UI::RectTransform>();
        // Taken before any slide has moved the text; reading it later could store a point halfway
        // along.
        if (layoutRect)
            originPos = layoutRect->anchoredPosition();
    }
}

void GuideMesage::Show(const std::string& msg, bool) {
    gameObject().SetActive(true);
    if (sequence_)
        sequence_->Kill();
    if (canvasGroup)
        canvasGroup->alpha = 0;
    SetActive(message, false);
    if (layoutRect)
        layoutRect->SetAnchoredPosition(originPos);
    if (message)
        message->SetText(msg);
    Engine::Ref<GuideMesage> self(this);
    TweenSequence& s = Tweens::Sequence();
    // Once the component is gone the getter returns the end value 1 and the setter does nothing.
    s.Append(
        Tweens::Float([self] { return self && self->canvasGroup ? self->canvasGroup->alpha : 1; },
                      [self](float a) {
                          if (self && self->canvasGroup)
                              self->canvasGroup->alpha = a;
                      },
                      1, 0.2f));
    // The text stays hidden until the box has faded in, then appears one parent width to the right
    // of its resting place.
    s.AppendCallback([self] {
        if (!self)
            return;
        SetActive(self->message, true);
        if (self->layoutRect) {
            const float width =
                self->layoutRect->parentRect() ? self->layoutRect->parentRect()->size().x : 720.0f;
            self->layoutRect->SetAnchoredPosition({self->originPos.x + width, self->originPos.y});
        }
    });
    // k runs from 1 to 0: with a width of 720 the offset is 720, then 360 at k = 0.5, then 0.
    s.Append(Tweens::FloatFromTo(
        1, 0,
        [self](float k) {
            if (self && self->layoutRect) {
                const float width = self->layoutRect->parentRect()
                                        ? self->layoutRect->parentRect()->size().x
                                        : 720.0f;
                self->layoutRect->SetAnchoredPosition(
                    {self->originPos.x + width * k, self->originPos.y});
            }
        },
        0.5f));
    s.SetTarget(*this);
    sequence_ = &s;
}

void GuideMesage::Hide() {
    if (sequence_)
        sequence_->Kill();
    Engine::Ref<GuideMesage> self(this);
    sequence_ =
        &Tweens::Float([self] { return self && self->canvasGroup ? self->canvasGroup->alpha : 0; },
                       [self](float a) {
                           if (self && self->canvasGroup)
                               self->canvasGroup->alpha = a;
                       },
                       0, 0.3f)
             .OnComplete([self] {
                 // Switched off only after the fade, since an inactive box would vanish at once.
                 if (self)
                     self->gameObject().SetActive(false);
             })
             .SetTarget(*this);
}

}  // namespace Tovu::UI
