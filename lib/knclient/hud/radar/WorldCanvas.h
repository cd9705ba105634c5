#pragma once
#include <cstdint>

#include "core/math/Vector3d.h"
#include "game_engine/EngineHandle.h"
#include "game_engine/render/ScreenBatches.h"
#include "ui/UICanvas.h"

namespace engine3d {
class Engine3d;
}

// A canvas whose origin is a projected point of the 3-D world: widgets drawn
// into it float over that point, scaled by its distance from the camera
// (name tags, icons, bars).  Quads go straight to the engine's screen
// queues, so Flush has nothing of its own to hand on.
class WorldCanvas : public UICanvas {
public:
    // Without an engine nothing is ever on screen.
    explicit WorldCanvas(engine3d::Engine3d* engine);

    // Another canvas over the same engine, not yet placed.
    UIRef<UIBaseObject> Clone() const override;

    // Projects position (its z raised by heightOffset); off screen, nothing
    // drawn into the canvas shows until a later call lands on screen.
    void SetWorldPosition(const Vector3d& position, float heightOffset);
    // Within 5 % of the screen's size around its centre, on both axes.
    bool IsNearScreenCentre() const;
    // A 100 x 5 bar centred on the point, filled to `first` in `colour`
    // and black beyond; with `second`, a second bar 3 units below it filled
    // to `secondFraction` in the second-bar colour.  Fractions are clamped
    // to 0..1.
    void DrawBars(float first, const UIColor& colour, bool second, float secondFraction);
    // A 32 x 32 icon in the canvas colour whose right edge is 5 units left
    // of a text 2 * halfTextWidth wide centred on the point.
    void DrawIconBeside(float halfTextWidth, engine3d::E3DHandle material);

    bool DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                  const UIFloatPoint texCoords[4]) override;
    bool DrawQuadColored(UICanvas* image, const UIFloatPoint positions[4],
                         const UIFloatPoint texCoords[4], const UIColor colors[4]) override;
    // The quads are queued on the engine already.
    void Flush() override {}

    void SetSecondBarColor(const UIColor& colour) { mSecondBarColor = colour; }
    bool IsOnScreen() const { return mOnScreen; }
    float GetScale() const { return mScale; }
    float GetScreenX() const { return mScreenPos[0]; }
    float GetScreenY() const { return mScreenPos[1]; }
    float GetRhw() const { return mRhw; }

    // Points this deep or deeper are lifted by this many pixels.
    static constexpr float kMaxLift = 15.0f;
    // The scale is 1 at this distance from the camera, never below kMinScale.
    static constexpr float kFullSizeDistance = 3.0f;
    static constexpr float kMinScale = 0.5f;

private:
    // One quad in canvas units (top left, top right, bottom left, bottom
    // right) placed over the projected point.
    void Queue(engine3d::E3DHandle material, const UIFloatPoint corners[4],
               const UIFloatPoint texCoords[4], const uint32_t argb[4]);
    void QueueRect(engine3d::E3DHandle material, float left, float top, float right, float bottom,
                   uint32_t argb);
    engine3d::E3DHandle UIMaterial();
    uint8_t Alpha() const;

    engine3d::Engine3d* mEngine = nullptr;
    float mScreenPos[3] = {0.0f, 0.0f, 0.0f};
    float mRhw = 0.0f;
    engine3d::ScreenVertex mQuad[4];
    float mScale = 1.0f;
    bool mOnScreen = false;
    engine3d::E3DHandle mNullMaterial{};
    bool mNullMaterialFound = false;
    UIColor mSecondBarColor{46, 76, 230, 255};
};
