/*
 * Builds user interface trees as JSON and writes them to disk. Small functions make single
 * components, Node joins components and children into an object, and Button, Label and Card are
 * ready-made combinations of these. References between objects can be written relative to the
 * object that holds them; Save turns them into paths from the root just before writing, when the
 * whole tree is known.
 */
#include "tools/uigen/UiKit.h"

#include <set>

namespace Ui {
namespace {

// Engine components: their strings are values (colours, sprites, texts), never references.
const std::set<std::string, std::less<>> kEngineTypes = {
    "RectTransform",   "Image",        "Text",         "Button",      "CanvasGroup", "Canvas",
    "GesturePulse",    "TextMatching", "MatchingIcon", "WarningEdge", "ScrollRect",  "RectMask",
    "GridLayoutGroup", "ModelView"};
// Fields of game components that are not references either.
const std::set<std::string, std::less<>> kValueKeys = {"type", "joystickType", "text"};

// With path "Panel/Top", "Icon" becomes "Panel/Top/Icon" and "/Icon" becomes "Icon", counted from
// the root. Asset paths under UI/ stay as they are, and an empty reference stays empty instead of
// turning into the holder's own path.
std::string Resolve(const std::string& ref, const std::string& path) {
    if (ref.starts_with("UI/"))
        return ref;
    if (ref.starts_with("/"))
        return ref.substr(1);
    return !path.empty() && !ref.empty() ? path + "/" + ref : ref;
}

// The root's own name is not part of any path: its child A has path "A", and B below that has
// "A/B". Run this once per tree, because a second pass would put the prefix in front of paths
// already resolved.
void ResolveRefs(Json& node, const std::string& path) {
    if (node.contains("components"))
        for (Json& c : node["components"]) {
            if (kEngineTypes.contains(c["type"].get<std::string>()))
                continue;
            for (auto& [key, value] : c.items()) {
                if (kValueKeys.contains(key))
                    continue;
                // Only strings and arrays that begin with a string are rewritten. Numbers, flags
                // and nested objects pass through, so a reference inside a nested object is not
                // resolved.
                if (value.is_string())
                    value = Resolve(value.get<std::string>(), path);
                else if (value.is_array() && !value.empty() && value[0].is_string())
                    for (Json& item : value)
                        if (item.is_string())
                            item = Resolve(item.get<std::string>(), path);
            }
        }
    if (node.contains("children"))
        for (Json& child : node["children"])
            ResolveRefs(child, (path.empty() ? "" : path + "/") + child["name"].get<std::string>());
}

}  // namespace

Json Rt(const Json& size, const Json& pos, const Json& amin, const RtOpts& o) {
    return {{"type", "RectTransform"},
            {"anchorMin", amin},
            {"anchorMax", o.amax.is_null() ? amin : o.amax},
            {"pivot", o.pivot},
            {"sizeDelta", size},
            {"anchoredPosition", pos}};
}

Json Stretch() {
    return {{"type", "RectTransform"}, {"stretch", true}};
}

Json Img(const std::string& color, const ImgOpts& o) {
    Json d = {{"type", "Image"}, {"color", color}, {"raycastTarget", o.ray}};
    if (!o.sprite.empty())
        d["sprite"] = o.sprite;
    if (!o.border.is_null()) {
        d["border"] = o.border;
        d["imageType"] = "Sliced";
    }
    // Comes after the border on purpose: with both set, Filled replaces Sliced while the border
    // field stays. A fill of 0 is not null, so an empty bar still gets its fill fields.
    if (!o.fill.is_null()) {
        d["imageType"] = "Filled";
        d["fillMethod"] = o.fillMethod;
        d["fillAmount"] = o.fill;
    }
    return d;
}

Json Txt(const std::string& text, int size, const std::string& color, const TxtOpts& o) {
    Json d = {{"type", "Text"},
              {"text", text},
              {"fontSize", size},
              {"color", color},
              {"alignment", o.align}};
    if (!o.outline.empty()) {
        d["outlineColor"] = o.outline;
        d["outlineWidth"] = o.outlineWidth;
    }
    if (o.wrap)
        d["wrap"] = true;
    return d;
}

Json Node(const std::string& name, const List& components, const List& children, bool active) {
    Json d = {{"name", name}, {"components", components}};
    if (!active)
        d["active"] = false;
    if (!children.empty())
        d["children"] = children;
    return d;
}

Json Label(const std::string& text, int size, const std::string& color,
           const std::string& outline) {
    return Node("Label", {Stretch(), Txt(text, size, color, {.outline = outline})});
}

namespace {

// The icon at the button's left end and the label in the rest of it.
List IconAndLabel(const std::string& text, const Json& size, const ButtonOpts& o) {
    // For a centred 300 x 100 button the icon sits at x = -150 + 50 = -100, and the label is 200
    // wide around x = 40, from -60 to 140, clear of the icon's right edge at -76.
    const double w = size[0].get<double>(), h = size[1].get<double>();
    return {Node("Icon", {Rt({48, 48}, {-w / 2 + 50, 2}), Img(kWhite, {.sprite = o.icon})}),
            Node("Label",
                 {Rt({w - 100, h}, {40, 0}), Txt(text, o.textSize, kWhite, {.outline = kNavy})})};
}

}  // namespace

// With or without an icon the text object is a direct child named "Label", so a reference to it
// works for both forms.
Json Button(const std::string& name, const std::string& text, const std::string& color,
            const Json& size, const Json& pos, const ButtonOpts& o) {
    return Node(name,
                {Rt(size, pos, o.amin),
                 Img(color, {.sprite = kButton, .border = {20, 20, 20, 20}, .ray = true}),
                 {{"type", "Button"},
                  {"pressed", {{"color", "#D0D0D0"}}},
                  {"disabled", {{"color", "#9A9A9A"}}}}},
                o.icon.empty() ? List{Label(text, o.textSize)} : IconAndLabel(text, size, o),
                o.active);
}

Json Escape(Json node) {
    node["components"].push_back({{"type", "EscapeButton"}});
    return node;
}

Json Card(const std::string& name, const Json& size, const Json& pos, const std::string& color,
          const List& children, const CardOpts& o) {
    List components = {Rt(size, pos, o.amin),
                       Img(color, {.sprite = kPanel, .border = {24, 24, 24, 24}})};
    components.insert(components.end(), o.extra.begin(), o.extra.end());
    return Node(name, components, children, o.active);
}

// Root is taken by value, so resolving changes this copy and the caller's tree keeps its relative
// references.
void Save(const std::filesystem::path& ui, std::string_view file, Json root) {
    ResolveRefs(root, "");
    Gen::WriteJson(ui / file, root);
}

}  // namespace Ui
