/*
 * Ties each UI component class to the string that templates use for it, in one call that has to
 * come before a template naming them is loaded.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

// The strings are data keys: changing one leaves templates that still use the old name without a
// match. A new UI component needs its own line here before templates can name it.
void RegisterUiComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<RectTransform>("RectTransform");
    r.Register<Canvas>("Canvas");
    r.Register<SafeArea>("SafeArea");
    r.Register<CanvasGroup>("CanvasGroup");
    r.Register<Image>("Image");
    r.Register<Text>("Text");
    r.Register<Button>("Button");
    r.Register<Toggle>("Toggle");
    r.Register<ToggleGroup>("ToggleGroup");
    r.Register<ScrollRect>("ScrollRect");
    r.Register<RectMask>("RectMask");
    r.Register<GridLayoutGroup>("GridLayoutGroup");
    r.Register<Joystick>("Joystick");
    r.Register<ModelView>("ModelView");
    r.Register<FocusNavigator>("FocusNavigator");
    r.Register<EscapeButton>("EscapeButton");
}

}  // namespace Engine::UI
