#pragma once
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

// A world with a UI system and one canvas on a screen of the given size.
struct UiFixture : ::testing::Test {
    engine::World world;
    engine::UiSystem* ui = nullptr;
    engine::Object* canvas = nullptr;
    engine::PointerState pointer;

    void SetUp() override {
        engine::Screen::SetSize(1080, 2340);
        world.CreateScene("ui");
        ui = &world.AddSystem(std::make_unique<engine::UiSystem>());
        ui->SetPointerSource([this] { return pointer; });
        canvas = &engine::Object::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override { engine::Screen::SetSize(1080, 2340); }

    /// A child element with its rectangle.
    engine::RectTransform& Element(const char* name, engine::Object* parent, engine::vec2 anchorMin,
                                   engine::vec2 anchorMax, engine::vec2 pivot, engine::vec2 pos,
                                   engine::vec2 size) {
        engine::Object& o = engine::Object::Create(name, &(parent ? parent : canvas)->transform());
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    /// One frame with the pointer as given (edges last one frame).
    void Frame(engine::PointerState p) {
        pointer = p;
        world.Step(1.0f / 60);
        pointer = {};
        pointer.position = p.position;
        pointer.held = p.held && !p.up;
    }
};
