/*
 * Gives each UI test a new world with known screen and input state. googletest builds a fresh
 * fixture per test, but Input and Screen are shared by the process, so SetUp puts them to fixed
 * values and TearDown resets the input again. The helpers need the canvas that SetUp makes.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// A world with a portrait 720 x 1280 screen and a root "Canvas", and helpers that build UI
// elements in code.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Input::Instance().Reset();
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        Engine::Screen::SetDpiScale(1);
        canvasGo = &world.CreateObject("Canvas");
        canvasGo->AddComponent<Engine::UI::RectTransform>();
        canvas = &canvasGo->AddComponent<Engine::UI::Canvas>();
    }
    void TearDown() override { Engine::Input::Instance().Reset(); }

    // An element under `parent` (the canvas when null), centred, of the given size.
    Engine::UI::RectTransform& Element(const std::string& name, Engine::Vector2 size,
                                       Engine::Vector2 pos = {0, 0},
                                       Engine::GameObject* parent = nullptr) {
        auto& go = world.CreateObject(name, &(parent ? parent : canvasGo)->transform());
        auto& rt = go.AddComponent<Engine::UI::RectTransform>();
        rt.sizeDelta = size;
        // The position is an offset from the parent's centre: {150, 0} directly under the canvas
        // puts the element's centre at x 360 + 150 = 510.
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    Engine::UI::Image& ImageElement(const std::string& name, Engine::Vector2 size,
                                    Engine::Vector2 pos = {0, 0},
                                    Engine::GameObject* parent = nullptr) {
        return Element(name, size, pos, parent).gameObject().AddComponent<Engine::UI::Image>();
    }
    Engine::UI::UiSystem& ui() { return world.GetSystem<Engine::UI::UiSystem>(); }

    Engine::World world;
    // Both point to objects that belong to `world` and are null until SetUp has run.
    Engine::GameObject* canvasGo = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
};
