#pragma once
// The root of a screen UI: an object with a Canvas (and a RectTransform the
// canvas drives) whose descendants are the UI elements. The canvas covers the
// screen; its scale turns canvas units into pixels:
//   ConstantPixelSize:   scale = scaleFactor
//   ScaleWithScreenSize: scale = 2^lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight)
// so a layout made for the reference resolution keeps its proportions on any
// screen. Canvases draw after the 3D pass, in ascending sortingOrder (ties:
// the one created later on top); inside a canvas later siblings draw on top.
// The EventSystem (created with the first canvas) lays out, routes pointer
// events and draws every canvas once per frame.

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    /// Every mode is drawn as a screen overlay.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vec2 referenceResolution{800, 600};
    /// 0: scale by width, 1: by height, between: geometric blend.
    float matchWidthOrHeight = 0;
    /// Scale of ConstantPixelSize.
    float scaleFactor = 1;

    /// Pixels per canvas unit now.
    float scale() const;
    /// The canvas's size in canvas units (the screen divided by the scale).
    Vec2 size() const;
    /// True when no canvas sits above this one (only root canvases draw themselves).
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    void Awake() override;
    void Start() override { UpdateLayout(); }
    /// Lays out this canvas's whole tree now.
    void UpdateLayout();
};

/// Lays out every canvas of the world now (after moving elements in Start, say).
void ForceUpdateCanvases();

}  // namespace engine::ui
