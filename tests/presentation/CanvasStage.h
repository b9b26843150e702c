// Fixture for the canvas elements over the world: a main camera at the origin looking along +z
// with a 90 degree view (so a point at depth 10 reaches the top edge of the screen at y = 10), and
// a root canvas of the phone's 1080x1920 reference resolution on the 540x960 headless screen.
#pragma once

#include "support/EngineTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

#include <functional>
#include <string>

class CanvasStage : public EngineTest {
protected:
    CanvasStage() {
        scene().CreateObject("Camera").AddComponent<platform::Camera>().fieldOfView = 90;
        canvas = &scene().CreateObject("Hud").AddComponent<platform::Canvas>();
    }

    // An element of the canvas carrying T, set up by `setUp` before its creation step runs.
    template <class T>
    T& MakeElement(const std::function<void(T&)>& setUp = {}) {
        platform::GameObject& element = scene().CreateObject("Element", &canvas->GetTransform());
        element.SetActive(false);
        element.AddComponent<platform::RectTransform>();
        T& component = element.AddComponent<T>();
        if (setUp) setUp(component);
        element.SetActive(true);
        return component;
    }

    // A bar with its fill (empty, filling from the left) and its body.
    template <class Bar>
    Bar& MakeBar(const std::function<void(Bar&)>& setUp = {}) {
        return MakeElement<Bar>([&](Bar& bar) {
            bar.fillImage = &MakeImage(bar.GetGameObject(), "Fill");
            bar.fillImage->fillMethod = platform::FillMethod::Horizontal;
            bar.fillImage->SetFillAmount(0);
            bar.outlineImage = &MakeImage(bar.GetGameObject(), "Body");
            if (setUp) setUp(bar);
        });
    }

    platform::Image& MakeImage(platform::GameObject& parent, const std::string& name) {
        platform::GameObject& object = scene().CreateObject(name, &parent.GetTransform());
        object.AddComponent<platform::RectTransform>();
        return object.AddComponent<platform::Image>();
    }

    platform::TextLabel& MakeText(platform::GameObject& parent, const std::string& name) {
        platform::GameObject& object = scene().CreateObject(name, &parent.GetTransform());
        object.AddComponent<platform::RectTransform>();
        return object.AddComponent<platform::TextLabel>();
    }

    platform::Transform& MakeTarget(platform::Vec3 position) {
        platform::Transform& target = scene().CreateObject("Target").GetTransform();
        target.SetPosition(position);
        return target;
    }

    platform::TweenManager& tweens() { return scene().Service<platform::TweenManager>(); }

    platform::Canvas* canvas = nullptr;
};
