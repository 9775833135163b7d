#pragma once
// Builders for UI templates (assets/UI/**.json), one consistent look: navy cards, gold titles,
// thumb-sized buttons. A template is a tree of Node()s, each a name, its components and its
// children. Sizes and positions are JSON numbers as written: {60, 60} stays integral, {0, 0.5}
// keeps its fraction.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/Generator.h"

namespace Ui {

using Gen::Json;
using List = std::vector<Json>;

inline const std::string kNavy = "#1B2140";
inline const std::string kCard = "#2C3570";
inline const std::string kCardLight = "#3A4590";
inline const std::string kDim = "#0E1226D9";
inline const std::string kGold = "#FFC93C";
inline const std::string kGreen = "#3CC46A";
inline const std::string kOrange = "#FF8A3D";
inline const std::string kBlue = "#3AA0FF";
inline const std::string kRed = "#E8454B";
inline const std::string kWhite = "#FFFFFF";
inline const std::string kSoft = "#C9D2FF";
inline const std::string kPanel = "UI/Common/panel";
inline const std::string kButton = "UI/Common/button";
inline const std::string kCircle = "UI/Common/circle";
inline const std::string kRing = "UI/Common/ring";

struct RtOpts {
    Json amax = nullptr;  // defaults to the anchor minimum
    Json pivot = {0.5, 0.5};
};
// A rect transform of `size` at `pos` from the anchor `amin`.
Json Rt(const Json& size, const Json& pos = {0, 0}, const Json& amin = {0.5, 0.5},
        const RtOpts& o = {});
// A rect transform that fills its parent.
Json Stretch();

struct ImgOpts {
    std::string sprite{};   // "UI/..." asset path, or none for a flat colour
    Json border = nullptr;  // [l, b, r, t]: nine-slices the sprite
    bool ray = false;       // catches pointer events
    Json fill = nullptr;    // a fill amount makes the image Filled
    std::string fillMethod = "Horizontal";
};
Json Img(const std::string& color = kWhite, const ImgOpts& o = {});

struct TxtOpts {
    std::string align = "MiddleCenter";
    std::string outline{};  // outline colour, none when empty
    int outlineWidth = 3;
    bool wrap = false;
};
Json Txt(const std::string& text, int size = 32, const std::string& color = kWhite,
         const TxtOpts& o = {});

// A named object with its components and children; inactive ones start hidden.
Json Node(const std::string& name, const List& components, const List& children = {},
          bool active = true);

// A stretched text named "Label", outlined in navy.
Json Label(const std::string& text, int size = 36, const std::string& color = kWhite,
           const std::string& outline = kNavy);

struct ButtonOpts {
    Json amin = {0.5, 0.5};
    int textSize = 38;
    bool active = true;
    std::string icon{};  // "UI/..." sprite drawn white left of the label, none when empty
};
// A tinted, pressable button with its label (and its icon).
Json Button(const std::string& name, const std::string& text, const std::string& color,
            const Json& size, const Json& pos, const ButtonOpts& o = {});

// `node` with an EscapeButton: Escape and the gamepad's back button press it.
Json Escape(Json node);

struct CardOpts {
    Json amin = {0.5, 0.5};
    List extra{};  // more components after the panel image
    bool active = true;
};
// A nine-sliced panel holding `children`.
Json Card(const std::string& name, const Json& size, const Json& pos = {0, 0},
          const std::string& color = kCard, const List& children = {}, const CardOpts& o = {});

// Writes a template to `ui / file` after resolving its object references: a string field of a
// game component names an object relative to the node that holds the component, "/Name" one
// relative to the template's root, and "UI/..." stays an asset path.
void Save(const std::filesystem::path& ui, std::string_view file, Json root);

}  // namespace Ui
