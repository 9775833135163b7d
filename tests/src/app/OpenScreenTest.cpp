/*
 * Runs one test for each name in the panel and inner view tables: the game launches with four
 * wins, the named screen is opened, and after 1.5 seconds the UI tree must list it as shown. A
 * name without a template is skipped, not failed.
 */
#include <span>
#include "app/Inspect.h"

#include "src/flow/FlowFixture.h"
#include "ui/framework/UiTree.h"
#include "ui/framework/ViewTypes.h"

namespace {

// Every screen with a template opens by its name over the home screen and shows in the tree.
class OpenScreen : public FlowTest::FlowTest, public testing::WithParamInterface<std::string> {};

std::vector<std::string> Screens() {
    std::vector<std::string> names;
    for (auto list : {std::span<const std::string_view>(Tovu::UI::kPanelTypeNames),
                      std::span<const std::string_view>(Tovu::UI::kInnerViewTypeNames)})
        for (std::string_view n : list)
            names.emplace_back(n);
    return names;
}

}  // namespace

TEST_P(OpenScreen, OpensByNameAndShowsInTheTree) {
    const std::string name = GetParam();
    if (!Tovu::UI::UIManager::Instance().HasTemplate(name))
        GTEST_SKIP() << name << " has no template yet";
    SetWins(4);
    Launch();
    // Capture starts after Launch, so the error count covers opening the screen and the time after
    // it, not the launch.
    Engine::LogCapture log;
    TovuApp::Inspection::Open(name);
    Seconds(1.5f);
    const auto tree = Tovu::UI::UiTree(Tovu::UI::UIManager::Instance());
    bool shown = false;
    for (const auto& panel : tree["panels"])
        shown = shown || (panel["name"] == name && panel["shown"].get<bool>());
    EXPECT_TRUE(shown) << tree.dump(1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

// The screen's name becomes the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(AllScreens, OpenScreen, testing::ValuesIn(Screens()),
                         [](const auto& info) { return info.param; });
