#pragma once
#include "core/BusComponent.h"
#include "core/Payload.h"

namespace Tovu::UI {

// Base of the full-screen panels on the panel stack. A panel is created once, on first use,
// and kept; entering, pausing, resuming and exiting only switch it on and off, so each enter
// must reset what it shows.
class MyViewBase : public BusComponent {
public:
    // Runs InitView, the panel's creation hook.
    void Awake() override;

    // Activates the panel, then ShowScalAm.
    virtual void OnEnter(const Payload& param);
    // Deactivates it (another panel went on top).
    virtual void OnPause();
    // Deactivates it, then HideScalAm.
    virtual void OnExit();
    // Activates it (the panel above was popped).
    virtual void OnResume();
    // Hooks for show and hide animations.
    virtual void ShowScalAm() {}
    virtual void HideScalAm() {}

    float m_showAmTime = 200;

protected:
    void OnBeforeDestroy() override {}
    virtual void InitView() {}
    virtual void ShowEnd() {}
    // Deactivates the panel and resets its scale (the end of a hide animation).
    virtual void HideEnd();
};

// What a pop-up view offers: shown over the current panel with a payload, hidden again.
class BaseInnerView {
public:
    virtual ~BaseInnerView() = default;
    virtual void Show(const Payload& param) = 0;
    virtual void Hide() = 0;
};

}  // namespace Tovu::UI
