/*
 * Places a drawing canvas over a projected world point and turns widget quads, bars and icons into
 * screen quads for the engine. SetWorldPosition must come first: it stores the screen point, depth
 * values and scale, and sets the on-screen flag that the drawing methods test before doing
 * anything. Shapes are given in canvas units around the origin, and Queue alone converts them to
 * pixels. Queue uses the engine and its thunk without a check, relying on that flag being set only
 * after both were found.
 */
#include "knclient/hud/radar/WorldCanvas.h"

#include <algorithm>
#include <cmath>

#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/render/RenderCore.h"
#include "knclient/ui/canvas/SkelEngineCanvas.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"

namespace {

// These sizes are canvas units, multiplied by the canvas scale in Queue: at scale 0.5 a bar covers
// 50 x 2.5 pixels.
constexpr float kBarWidth = 100.0f;
constexpr float kBarHeight = 5.0f;
constexpr float kBarGap = 3.0f;
constexpr float kIconSide = 32.0f;
constexpr float kIconGap = 5.0f;

float Clamped(float fraction) {
    // NaN counts as empty.
    return fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
}

// Packs the channels with alpha in the top byte. Each one is widened to 32 unsigned bits before
// its shift, since a plain uint8_t would be promoted to signed int and an alpha of 128 or more
// would reach the sign bit.
uint32_t Argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

}  // namespace

WorldCanvas::WorldCanvas(engine3d::Engine3d* engine) : UICanvas(UIPoint()), mEngine(engine) {}

// Only the engine pointer carries over; placement and the second-bar colour start at their
// defaults.
UIRef<UIBaseObject> WorldCanvas::Clone() const {
    return MakeUIRef<WorldCanvas>(mEngine);
}

void WorldCanvas::SetWorldPosition(const Vector3d& position, float heightOffset) {
    // Cleared before any early return, so a failed placement cannot leave the canvas drawing at
    // its previous point.
    mOnScreen = false;
    if (mEngine == nullptr || mEngine->GetThunk() == nullptr) {
        return;
    }
    Vector3d p = position;
    p.z += heightOffset;
    engine3d::ScreenPoint projected;
    bool onScreen = false;
    // The projection answers 1/w and fills depth with w, the view depth.
    const float rhw = mEngine->GetThunk()->FastWorldToScreen(p, projected, onScreen);
    if (!onScreen) {
        return;
    }
    Vector3d camera;
    mEngine->GetThunk()->GetCameraPosition(camera);
    const float distance = (p - camera).Length();
    // Written as a negated comparison so that a NaN distance is refused along with zero, which
    // could not be divided by below.
    if (!(distance > 0.0f) || !std::isfinite(projected.depth)) {
        return;
    }
    mScreenPos[0] = projected.x;
    // The lift equals the view depth in pixels up to the limit: a point at depth 4 moves up 4
    // pixels, one at depth 40 moves up 15.
    mScreenPos[1] = projected.y - std::min(std::max(projected.depth, 0.0f), kMaxLift);
    mScreenPos[2] = projected.z;
    mRhw = rhw;
    // At distance 4 the scale is 0.75; from 6 onwards it stays at 0.5. There is no upper limit, so
    // at distance 1 it is 3.
    mScale = std::max(kFullSizeDistance / distance, kMinScale);
    mOnScreen = true;
}

// Tests the last stored projection without looking at the on-screen flag, so the answer describes
// the current point only while IsOnScreen() is true. On a screen 1000 pixels wide, x must lie
// between 450 and 550.
bool WorldCanvas::IsNearScreenCentre() const {
    if (mEngine == nullptr) {
        return false;
    }
    const float width = mEngine->GetScreenWidth();
    const float height = mEngine->GetScreenHeight();
    return std::fabs(mScreenPos[0] - width * 0.5f) <= width * 0.05f &&
           std::fabs(mScreenPos[1] - height * 0.5f) <= height * 0.05f;
}

// The clamp keeps the rounded result within a byte; an opacity of 0.5 gives 128.
uint8_t WorldCanvas::Alpha() const {
    const float opacity = std::clamp(GetState().opacity, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(opacity * 255.0f));
}

// Looks the material up on the first call that has an engine and a thunk, then reuses the handle.
// The flag records that the lookup ran, whatever handle it returned, so the name is not searched
// for again.
engine3d::E3DHandle WorldCanvas::UIMaterial() {
    if (!mNullMaterialFound && mEngine != nullptr && mEngine->GetThunk() != nullptr) {
        mNullMaterial = mEngine->GetThunk()->LocateMaterial(InternName("ui_null"));
        mNullMaterialFound = true;
    }
    return mNullMaterial;
}

void WorldCanvas::Queue(engine3d::E3DHandle material, const UIFloatPoint corners[4],
                        const UIFloatPoint texCoords[4], const uint32_t argb[4]) {
    for (int i = 0; i < 4; ++i) {
        mQuad[i].x = corners[i].x * mScale + mScreenPos[0];
        mQuad[i].y = corners[i].y * mScale + mScreenPos[1];
        mQuad[i].z = mScreenPos[2];
        // All four corners share one depth and one 1/w, so the quad lies flat to the screen and
        // its texture gets no perspective.
        mQuad[i].rhw = mRhw;
        mQuad[i].colour = argb[i];
        mQuad[i].u = texCoords[i].x;
        mQuad[i].v = texCoords[i].y;
    }
    // Toolkit corner order; the ordered form turns them round the quad.
    mEngine->GetThunk()->DrawQuadOrdered(material, mQuad, true);
}

void WorldCanvas::QueueRect(engine3d::E3DHandle material, float left, float top, float right,
                            float bottom, uint32_t argb) {
    const UIFloatPoint corners[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    const UIFloatPoint uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const uint32_t colours[4] = {argb, argb, argb, argb};
    Queue(material, corners, uv, colours);
}

bool WorldCanvas::DrawQuadColored(UICanvas* image, const UIFloatPoint positions[4],
                                  const UIFloatPoint texCoords[4], const UIColor colors[4]) {
    if (!mOnScreen) {
        return false;
    }
    // A null image, or one that is not a SkelTextureCanvas, fails the cast and is drawn with the
    // fallback material.
    auto* textured = dynamic_cast<SkelTextureCanvas*>(image);
    const engine3d::E3DHandle material = textured != nullptr
                                             ? textured->GetMaterial()
                                             : SkelTextureCanvasFactory::GetFallbackMaterial();
    uint32_t argb[4];
    for (int i = 0; i < 4; ++i) {
        argb[i] = SkelEngineCanvas::ToArgb(colors[i]);
    }
    Queue(material, positions, texCoords, argb);
    return true;
}

bool WorldCanvas::DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                           const UIFloatPoint texCoords[4]) {
    const UIColor colour = GetState().color;
    const UIColor colours[4] = {colour, colour, colour, colour};
    return DrawQuadColored(image, positions, texCoords, colours);
}

void WorldCanvas::DrawBars(float first, const UIColor& colour, bool second, float secondFraction) {
    if (!mOnScreen) {
        return;
    }
    const engine3d::E3DHandle material = UIMaterial();
    const uint8_t a = Alpha();
    const uint32_t black = Argb(a, 0, 0, 0);
    const float left = -kBarWidth / 2;
    const struct {
        float fraction;
        uint32_t fill;
    } bars[2] = {{Clamped(first), Argb(a, colour.r, colour.g, colour.b)},
                 {Clamped(secondFraction),
                  Argb(a, mSecondBarColor.r, mSecondBarColor.g, mSecondBarColor.b)}};
    for (int i = 0; i < (second ? 2 : 1); ++i) {
        // The first bar spans -2.5 to 2.5 vertically and the second 5.5 to 10.5.
        const float top = -kBarHeight / 2 + static_cast<float>(i) * (kBarHeight + kBarGap);
        // A fraction of 0.25 puts the split at -25: colour runs from -50 to -25 and black from
        // there to 50. The two tests below leave out a part that would have no width.
        const float split = left + kBarWidth * bars[i].fraction;
        if (bars[i].fraction > 0.0f) {
            QueueRect(material, left, top, split, top + kBarHeight, bars[i].fill);
        }
        if (bars[i].fraction < 1.0f) {
            QueueRect(material, split, top, -left, top + kBarHeight, black);
        }
    }
}

void WorldCanvas::DrawIconBeside(float halfTextWidth, engine3d::E3DHandle material) {
    if (!mOnScreen) {
        return;
    }
    const UIColor c = GetState().color;
    // With a half width of 40 the icon spans x from -77 to -45, and y from 0 to 32.
    const float right = -(halfTextWidth + kIconGap);
    QueueRect(material, right - kIconSide, 0.0f, right, kIconSide, Argb(c.a, c.r, c.g, c.b));
}
