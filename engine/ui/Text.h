#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A UTF-8 string drawn inside the rectangle (Chinese included), aligned in it, wrapped at its
// width unless told not to, with an optional outline and drop shadow. The font size is in
// canvas units; the pixels are rasterised at the screen's scale and shared through the text
// cache, so a text that does not change costs nothing to draw again.
//
// Template fields: "text", "fontSize", "color", "alignment" ("UpperLeft" ... "LowerRight"),
// "wrap", "lineSpacing", "outlineColor", "outlineWidth" (canvas units), "shadowColor",
// "shadowDistance": [x, y] (canvas units, y up), "raycastTarget" (default false for texts).
class Text : public Graphic {
public:
    Text();
    void Load(FieldReader& fields) override;
    void Populate(UiDrawContext& ctx) override;

    const std::string& text() const { return text_; }
    void SetText(std::string_view s);

    int fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;
    Color shadowColor{0, 0, 0, 0.5f};
    Vector2 shadowDistance{0, 0};

    // The size the string takes in canvas units at the last drawn scale (or scale 1), without
    // wrapping, for layouts that fit a box to its text.
    Vector2 preferredSize();
    // The rasterised string as last drawn (null before the first draw).
    const RenderedTextPtr& rendered() const { return rendered_; }
    // Rasterises now for the given screen scale (tests and measuring).
    const RenderedTextPtr& Rasterise(float scale);

private:
    TextStyle StyleFor(float scale) const;
    std::string text_;
    RenderedTextPtr rendered_;
    TextStyle renderedStyle_;
    float lastScale_ = 1;
    bool dirty_ = true;
};

}  // namespace Engine::UI
