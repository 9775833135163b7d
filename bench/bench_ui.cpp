// The UI's per-frame cost: a text cache hit, and laying out and building the draw list of a
// screen of 40 elements (panels, buttons, bars, icons) and 20 texts, as the HUD has.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// The first Get, before the loop, puts the string into the cache, so the timed calls find it there
// and no rasterising is measured. Text and style have to be the same in both calls; a different
// string or pixel size would time a miss first.
void BM_TextCacheHit(benchmark::State& state) {
    TextStyle style;
    style.pixelSize = 32;
    TextCache::Instance().Get("攻击力：120", style);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCache::Instance().Get("攻击力：120", style));
}
BENCHMARK(BM_TextCacheHit);

// Creates a child of the given parent with a RectTransform, the base that each card, image and
// text below is built on. The returned reference lets the caller add further components through
// gameObject() or use the element as the parent of the next one.
RectTransform& Element(World& w, Transform& parent, const std::string& name, Vector2 size,
                       Vector2 pos) {
    auto& go = w.CreateObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return rt;
}

// Builds the whole screen once, warms it up, then times BuildDrawList alone; world.Step stays
// outside the loop, so component updates are not in the figure. The counters are filled in after
// the loop, when the iteration count is final.
void BM_LayoutAndDrawList(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Warning);
    Resources::SetRoot(TOVU_BENCH_ASSETS_DIR);
    Screen::SetSize(720, 1280);
    World world;
    auto& canvasGo = world.CreateObject("Canvas");
    canvasGo.AddComponent<Canvas>();
    Transform& root = canvasGo.transform();
    SpritePtr panel = Sprites::Load("UI/Common/panel");
    SpritePtr button = Sprites::Load("UI/Common/button");
    SpritePtr bar = Sprites::Load("UI/Common/bar");
    SpritePtr icon = Sprites::Load("UI/Emojis/kaixin_1");
    int elements = 0;
    // Ten cards, each a sliced panel with a button, a filled bar and an icon: 40 elements.
    for (int i = 0; i < 10; ++i) {
        // Two columns and five rows: i % 2 picks the column and the integer division i / 2 the
        // row. Card 7 is in column 1, row 3, so it sits at x = -180 + 360 = 180 and y = 500 - 3 *
        // 240 = -220. The steps of 360 and 240 leave gaps of 40 and 20 between cards of 320 by
        // 220.
        Vector2 at(-180.0f + (i % 2) * 360, 500.0f - (i / 2) * 240);
        auto& card = Element(world, root, "Card" + std::to_string(i), {320, 220}, at);
        auto& img = card.gameObject().AddComponent<Image>();
        img.sprite = panel;
        img.type = Image::Type::Sliced;
        img.border = {24, 24, 24, 24};
        auto& btn = Element(world, card.transform(), "Btn", {200, 70}, {0, -60});
        btn.gameObject().AddComponent<Image>().sprite = button;
        btn.gameObject().GetComponent<Image>()->type = Image::Type::Sliced;
        btn.gameObject().GetComponent<Image>()->border = {24, 24, 24, 24};
        btn.gameObject().AddComponent<Button>();
        auto& fill = Element(world, card.transform(), "Fill", {260, 18}, {0, 20})
                         .gameObject()
                         .AddComponent<Image>();
        fill.sprite = bar;
        fill.type = Image::Type::Filled;
        // Fills run from 0 on the first card to 0.9 on the last, so the bars differ in drawn width
        // and one is empty.
        fill.SetFillAmount(0.1f * i);
        Element(world, card.transform(), "Icon", {64, 64}, {-110, 70})
            .gameObject()
            .AddComponent<Image>()
            .sprite = icon;
        // Counts the card, button, bar and icon; the two texts are left out of the "elements"
        // counter.
        elements += 4;
        // Two texts per card: a title and the button's label.
        auto& title = Element(world, card.transform(), "Title", {200, 40}, {30, 70})
                          .gameObject()
                          .AddComponent<Text>();
        // Each title is a different string, ending in 100 to 109, while the button labels below
        // all share one.
        title.SetText("攻击力：" + std::to_string(100 + i));
        title.fontSize = 28;
        title.outlineWidth = 2;
        auto& label = Element(world, btn.transform(), "Label", {200, 70}, {0, 0})
                          .gameObject()
                          .AddComponent<Text>();
        label.SetText("升级");
        label.alignment = TextAnchor::MiddleCenter;
        label.shadowDistance = {2, -2};
    }
    auto& ui = world.GetSystem<UiSystem>();
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60);  // rasterise, warm the buffers
    // Taken after the set-up and the warm-up steps, so their allocations stay out of allocs/frame.
    long long before = AllocationCount();
    for (auto _ : state) {
        // One frame's render pass; a frame with pointer input lays out once more first.
        benchmark::DoNotOptimize(ui.BuildDrawList().vertices.data());
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["elements"] = elements;
    // Reads the list left by the last timed build, so the sizes describe one frame and not a sum
    // over the iterations.
    state.counters["vertices"] = static_cast<double>(ui.drawList().vertices.size());
    state.counters["commands"] = static_cast<double>(ui.drawList().commands.size());
}
// Every repetition runs the function again with a new World; the report shows statistics over the
// five, such as mean and median, instead of the single runs.
BENCHMARK(BM_LayoutAndDrawList)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
