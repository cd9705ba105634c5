/*
 * Draws the gunner's sight overlays by turning precomputed screen points into coloured quads and
 * handing them to the engine. BuildGeometry derives the sizes, mask points and frame points from
 * the page's size and sets mBuilt; the Make...Quads methods read that state and return nothing
 * drawable until it is set. The Draw... methods pass those quads to Submit, with the mask and the
 * visor bracketed by BeginOverlay and EndOverlay. Draw is the frame's entry: it rebuilds after a
 * size change, asks the avatar source for zoom, weapon and seat, then picks the overlays, with the
 * range marks last.
 */
#include "knclient/hud/status/GunnerVisor.h"

#include <algorithm>
#include <cmath>

#include "core/FileLocal.h"
#include "core/math/Angle.h"
#include "core/text/StringRef.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// Sizes below are given in pixels of a 768-high screen and multiplied by height / 768.
constexpr float kReferenceHeight = 768.0f;
// Twelve steps (kAngleSteps) of 7.5 degrees fill one 90-degree quadrant; changing one without the
// other leaves a gap or an overlap in the mask.
constexpr float kStepDegrees = 7.5f;
// The points of one quadrant of one angle step in the mask list.
constexpr size_t kQuadrantPoints = 6;

using Point = GunnerVisor::Point;
using Quad = GunnerVisor::Quad;

// Corners must go round the outline, not zigzag. The uv stays at zero, which suits plain coloured
// quads; a textured one has to set it afterwards.
Quad MakeQuad(Point a, Point b, Point c, Point d, uint32_t colour) {
    Quad quad;
    quad.corners = {a, b, c, d};
    quad.colours = {colour, colour, colour, colour};
    return quad;
}

// A rectangle as a quad, corners in loop order.
Quad Rect(float left, float top, float right, float bottom, uint32_t colour) {
    return MakeQuad({left, top}, {right, top}, {right, bottom}, {left, bottom}, colour);
}

}  // namespace FILE_LOCAL
}  // namespace

// Nothing is built here. mWidth and mHeight start at 0, so the first Draw that gets past its early
// returns sees a size mismatch with a non-empty page and builds then.
GunnerVisor::GunnerVisor(const UIWidget* page) : mPage(page) {}

engine3d::Engine3d* GunnerVisor::Engine() const {
    return mEngine != nullptr ? mEngine : engine3d::Engine3d::Instance();
}

// Called from the build and from each draw method, since the engine or its thunk may not exist yet
// when geometry is first built. Once both exist the lookup runs a single time and its handles are
// kept, so SetEngine belongs before that point.
void GunnerVisor::LocateMaterials() {
    if (mMaterialsLocated) {
        return;
    }
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || engine->GetThunk() == nullptr) {
        return;
    }
    mNullMaterial = engine->GetThunk()->LocateMaterial(InternName("ui_null"));
    mVisorMaterial = engine->GetThunk()->LocateMaterial(InternName("apc_sponson_visor"));
    mMaterialsLocated = true;
}

void GunnerVisor::BuildGeometry() {
    using FILE_LOCAL::kQuadrantPoints;
    mMask.clear();
    mFrame.clear();
    // Cleared before the early returns, so a failed build leaves the quad makers empty instead of
    // serving points of the old size.
    mBuilt = false;
    LocateMaterials();
    if (mPage == nullptr) {
        return;
    }
    const int32_t w = mPage->GetWidth();
    const int32_t h = mPage->GetHeight();
    // Stored even for an empty page: Draw compares against these, and a page that stays at zero
    // size is then not rebuilt every frame.
    mWidth = static_cast<float>(w);
    mHeight = static_cast<float>(h);
    if (w <= 0 || h <= 0) {
        // No screen to cover: nothing is built, so nothing is drawn.
        return;
    }
    // Scale follows height alone. At 1024x768 it is 1, giving a radius of 340 and a band of 40; at
    // 1536 high they double to 680 and 80.
    mScale = mHeight / FILE_LOCAL::kReferenceHeight;
    mRadius = 340.0f * mScale;
    mBand = 40.0f * mScale;
    mLongTick = 10.0f * mScale;
    mShortTick = 4.0f * mScale;
    mCenterOffset = 1.5f * mScale;
    mTickBase = 0.05f * mRadius;
    mVisorHeight = 450.0f * mScale;
    mVisorWidth = 800.0f * mScale;
    // On a narrow screen the height-based width would overrun the sides, so it follows the width
    // instead: at 600x768, 800 exceeds 600 and becomes 800 * 600 / 1024 = 468.75. The visor's
    // height is left as it is.
    if (mVisorWidth > mWidth) {
        mVisorWidth = 800.0f * mWidth / 1024.0f;
    }
    // The centre sits on a pixel's middle, as the crosshair's does.
    mCenter.x = static_cast<float>((w / 2) | 1) + 0.5f;
    // At 1024x768 the centre is (513.5, 386.5): 512 | 1 = 513 plus 0.5, and 384 | 1 = 385 plus
    // 1.5.
    mCenter.y = static_cast<float>((h / 2) | 1) + mCenterOffset;

    // The scope mask, one quadrant mirrored four times per angle step; far
    // points lie beyond every screen edge before they are clamped, so the
    // middle steps end in the screen's corner and the first and last on the
    // axes' edges.
    const float far = 4.0f * (mWidth + mHeight);
    // The band lies inside the scope's radius, so the fully clear circle is 300 wide in radius at
    // 768 high.
    const float inner = mRadius - mBand;
    auto clampX = [this](float x) { return std::clamp(x, 0.0f, mWidth); };
    auto clampY = [this](float y) { return std::clamp(y, 0.0f, mHeight); };
    mMask.reserve(kAngleSteps * 4 * kQuadrantPoints);
    for (int32_t step = 0; step < kAngleSteps; ++step) {
        // The end angle below uses the same formula with step + 1, so both truncate alike and
        // neighbouring steps share exact edge points, leaving no seam.
        const int32_t a0 = static_cast<int32_t>(static_cast<float>(step) *
                                                FILE_LOCAL::kStepDegrees * kAngleUnitsPerDegree);
        const int32_t a1 = static_cast<int32_t>(static_cast<float>(step + 1) *
                                                FILE_LOCAL::kStepDegrees * kAngleUnitsPerDegree);
        const float c0 = gCosTable[a0 & kAngleMask];
        const float s0 = gSinTable[a0 & kAngleMask];
        const float c1 = gCosTable[a1 & kAngleMask];
        const float s1 = gSinTable[a1 & kAngleMask];
        for (int32_t quadrant = 0; quadrant < 4; ++quadrant) {
            // Bit 0 of the quadrant mirrors x and bit 1 mirrors y, so one set of sines and cosines
            // serves all four.
            const float sx = (quadrant & 1) != 0 ? -1.0f : 1.0f;
            const float sy = (quadrant & 2) != 0 ? -1.0f : 1.0f;
            auto at = [&](float radius, float c, float s) {
                return Point{mCenter.x + sx * radius * c, mCenter.y + sy * radius * s};
            };
            // This push order is a contract with MakeScopeMaskQuads, which picks the six points by
            // index.
            mMask.push_back(at(inner, c0, s0));
            mMask.push_back(at(inner, c1, s1));
            mMask.push_back(at(mRadius, c0, s0));
            mMask.push_back(at(mRadius, c1, s1));
            // At 1024x768 far is 7168. At 0 degrees the point clamps to (1024, 386.5), and at 7.5
            // degrees both coordinates overshoot and clamp to the corner (1024, 768). Steps whose
            // two outer points meet in a corner yield a triangle.
            const Point out0 = at(far, c0, s0);
            const Point out1 = at(far, c1, s1);
            mMask.push_back({clampX(out0.x), clampY(out0.y)});
            mMask.push_back({clampX(out1.x), clampY(out1.y)});
        }
    }

    // The visor frame: the screen's corners and the window's.
    const float left = mCenter.x - mVisorWidth / 2.0f;
    const float right = mCenter.x + mVisorWidth / 2.0f;
    const float top = mCenter.y - mVisorHeight / 2.0f;
    const float bottom = mCenter.y + mVisorHeight / 2.0f;
    // Rows from top to bottom; the quad makers address these twelve points by index, so the order
    // must not change. At 1024x768 the window runs from (113.5, 161.5) to (913.5, 611.5).
    mFrame = {{0, 0},          {mWidth, 0},      {0, top},     {left, top},
              {right, top},    {mWidth, top},    {0, bottom},  {left, bottom},
              {right, bottom}, {mWidth, bottom}, {0, mHeight}, {mWidth, mHeight}};
    mBuilt = true;
}

// Yields 96 quads when built: 12 steps times 4 outer and 4 band quads.
std::vector<GunnerVisor::Quad> GunnerVisor::MakeScopeMaskQuads() const {
    using FILE_LOCAL::kQuadrantPoints;
    std::vector<Quad> quads;
    if (!mBuilt) {
        return quads;
    }
    quads.reserve(kAngleSteps * 8);
    for (int32_t step = 0; step < kAngleSteps; ++step) {
        // The mask is a flat list, so step 2 begins at point 2 * 4 * 6 = 48.
        const Point* first = &mMask[static_cast<size_t>(step) * 4 * kQuadrantPoints];
        // The four outer quads, then the four bands.
        for (int32_t quadrant = 0; quadrant < 4; ++quadrant) {
            const Point* p = first + quadrant * kQuadrantPoints;
            // Index 5 comes before 4 to keep the corners in loop order: radius a0, radius a1,
            // outer a1, outer a0. The band below swaps 3 and 2 for the same reason.
            quads.push_back(FILE_LOCAL::MakeQuad(p[2], p[3], p[5], p[4], kOpaqueBlack));
        }
        for (int32_t quadrant = 0; quadrant < 4; ++quadrant) {
            const Point* p = first + quadrant * kQuadrantPoints;
            Quad band = FILE_LOCAL::MakeQuad(p[0], p[1], p[3], p[2], kOpaqueBlack);
            // A soft edge: clear at the inner radius, black at the scope's.
            band.colours[0] = kTransparentBlack;
            band.colours[1] = kTransparentBlack;
            quads.push_back(band);
        }
    }
    return quads;
}

std::vector<GunnerVisor::Quad> GunnerVisor::MakeVisorFrameQuads() const {
    std::vector<Quad> quads;
    if (!mBuilt) {
        return quads;
    }
    const std::vector<Point>& f = mFrame;
    using FILE_LOCAL::Rect;
    // Above, below, left and right of the window.
    quads.push_back(Rect(f[0].x, f[0].y, f[5].x, f[5].y, kOpaqueBlack));
    // The strips above and below span the full width, so the side strips cover just the window's
    // height and nothing overlaps.
    quads.push_back(Rect(f[6].x, f[6].y, f[11].x, f[11].y, kOpaqueBlack));
    quads.push_back(Rect(f[2].x, f[2].y, f[7].x, f[7].y, kOpaqueBlack));
    quads.push_back(Rect(f[4].x, f[4].y, f[9].x, f[9].y, kOpaqueBlack));
    return quads;
}

// Without geometry this returns a default quad, with all corners at zero and transparent colours.
GunnerVisor::Quad GunnerVisor::MakeVisorWindowQuad() const {
    Quad window;
    if (!mBuilt) {
        return window;
    }
    window = FILE_LOCAL::Rect(mFrame[3].x, mFrame[3].y, mFrame[8].x, mFrame[8].y, kWhite);
    // Same order as the corners from Rect: top left, top right, bottom right, bottom left. White
    // vertex colours go with it.
    window.uv = {Point{0, 0}, Point{1, 0}, Point{1, 1}, Point{0, 1}};
    return window;
}

std::vector<GunnerVisor::Quad> GunnerVisor::MakeRangeMarkQuads(float zoom,
                                                               Relation relation) const {
    std::vector<Quad> quads;
    if (!mBuilt) {
        return quads;
    }
    const float aspect = mHeight < mWidth ? mHeight / mWidth : 1.0f;
    // The spacing grows with zoom. At 1024x768 and zoom 2 it is 0.75 * 0.05 * 340 * 2 * 0.5 =
    // 12.75 pixels.
    const float unit = aspect * 0.05f * mRadius * zoom * 0.5f;
    const float limit = mRadius - mBand;
    const bool coloured = relation != kNoRelation;
    // Coloured marks are one pixel wide because the dark outline below widens them to 1.5; plain
    // black ones are two pixels wide. These widths do not scale with the screen.
    const float halfWidth = coloured ? 0.5f : 1.0f;
    const uint32_t colour = !coloured ? kMarkBlack : (relation == kEnemy ? kMarkRed : kMarkGreen);
    // Right, left, down, up.
    const Point kAxes[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int32_t i = 1; i <= kMarkCount; ++i) {
        const float distance = static_cast<float>(i) * unit;
        // Marks stay inside the clear circle. At zoom 4 on 1024x768 the spacing is 25.5 and the
        // limit 300, so the 11th mark at 280.5 is the last. The negated test also stops on a NaN
        // distance.
        if (!(distance < limit)) {
            break;
        }
        // Marks 5, 10 and 15 are the long ones.
        const float half = (i % 5 == 0) ? mLongTick : mShortTick;
        for (const Point& axis : kAxes) {
            const float x = mCenter.x + axis.x * distance;
            const float y = mCenter.y + axis.y * distance;
            // A mark crosses its axis: long across it, narrow along it.
            const float hx = axis.x != 0 ? halfWidth : half;
            const float hy = axis.x != 0 ? half : halfWidth;
            if (coloured) {
                // The outline is pushed first so that the coloured bar lands on top of it.
                quads.push_back(FILE_LOCAL::Rect(x - hx - 0.25f, y - hy - 0.25f, x + hx + 0.25f,
                                                 y + hy + 0.25f, kMarkBlack));
            }
            quads.push_back(FILE_LOCAL::Rect(x - hx, y - hy, x + hx, y + hy, colour));
        }
    }
    return quads;
}

// Does its own checks for engine, thunk and material, so callers outside a BeginOverlay bracket
// may call it directly; a null material drops the quads silently.
void GunnerVisor::Submit(engine3d::E3DHandle material, const std::vector<Quad>& quads) {
    engine3d::Engine3d* engine = Engine();
    if (engine == nullptr || engine->GetThunk() == nullptr || material.IsNull()) {
        return;
    }
    for (const Quad& quad : quads) {
        engine3d::ScreenVertex corners[4];
        for (size_t i = 0; i < 4; ++i) {
            corners[i].x = quad.corners[i].x;
            corners[i].y = quad.corners[i].y;
            corners[i].z = kDepth;
            // Corners are already in screen pixels, so rhw is 1 and no perspective applies.
            corners[i].rhw = 1.0f;
            corners[i].colour = quad.colours[i];
            corners[i].u = quad.uv[i].x;
            corners[i].v = quad.uv[i].y;
        }
        engine->GetThunk()->DrawQuad(material, corners, false);
    }
}

// Needs an engine with a thunk, which the two callers check first. Earlier queued work is flushed
// before the state is pushed, so it does not draw under the overlay's state. Pair each call with
// EndOverlay, which pops that state.
void GunnerVisor::BeginOverlay() {
    engine3d::Engine3d* engine = Engine();
    engine3d::MyThunk* thunk = engine->GetThunk();
    thunk->FlushRenderQueues();
    thunk->FlushLateMeshQueue();
    thunk->FlushMeshQueues();
    (void)engine->PushRenderState(0, 0);
}

void GunnerVisor::EndOverlay() {
    engine3d::Engine3d* engine = Engine();
    // The overlay's quads must be flushed before the pop, while the pushed state still holds.
    engine->GetThunk()->FlushRenderQueues();
    (void)engine->PopRenderState();
}

void GunnerVisor::DrawScopeMask() {
    LocateMaterials();
    engine3d::Engine3d* engine = Engine();
    if (!mBuilt || mNullMaterial.IsNull() || engine == nullptr || engine->GetThunk() == nullptr) {
        return;
    }
    BeginOverlay();
    Submit(mNullMaterial, MakeScopeMaskQuads());
    EndOverlay();
}

void GunnerVisor::DrawSponsonVisor() {
    LocateMaterials();
    engine3d::Engine3d* engine = Engine();
    if (!mBuilt || mVisorMaterial.IsNull() || engine == nullptr || engine->GetThunk() == nullptr) {
        return;
    }
    BeginOverlay();
    // The black surround goes through the null material, which Submit checks for itself; the guard
    // above covers the picture's material.
    Submit(mNullMaterial, MakeVisorFrameQuads());
    Submit(mVisorMaterial, {MakeVisorWindowQuad()});
    EndOverlay();
}

void GunnerVisor::DrawRangeMarks(float zoom, Relation relation) {
    LocateMaterials();
    // Queued with the frame's next flush.
    Submit(mNullMaterial, MakeRangeMarkQuads(zoom, relation));
}

GunnerVisor::Relation GunnerVisor::GetTargetRelation(GameObject& avatar,
                                                     const Weapon* weapon) const {
    GameObject* target = mSource != nullptr ? mSource->GetCurrentTarget() : nullptr;
    if (target == nullptr || target->IsCloaked() || weapon == nullptr) {
        return kNoRelation;
    }
    // The distance must be strictly below the range, so a target exactly at the range counts as
    // none.
    if (!((target->GetPosition() - avatar.GetPosition()).Length() < weapon->GetRange())) {
        return kNoRelation;
    }
    if (!target->IsKindOf(ObjectClassId::Avatar) && !target->IsKindOf(ObjectClassId::Vehicle)) {
        return kNoRelation;
    }
    return target->GetEmpire() == avatar.GetEmpire() ? kFriendly : kEnemy;
}

void GunnerVisor::Draw(GameObject* avatar, bool thirdPerson) {
    if (avatar == nullptr || thirdPerson || mSource == nullptr) {
        return;
    }
    // The screen changed size since the last build: the layout's rebuild
    // may not have come yet.
    if (mPage != nullptr && (static_cast<float>(mPage->GetWidth()) != mWidth ||
                             static_cast<float>(mPage->GetHeight()) != mHeight)) {
        // Stored and current sizes go through the same int-to-float cast, so comparing them
        // exactly is sound.
        BuildGeometry();
    }
    const float zoom = mSource->GetZoom(*avatar);
    Weapon* weapon = mSource->GetHeldWeapon(*avatar);
    bool visorSeat = false;
    // A held weapon wins: the seat's weapon and its visor are asked for when the hands are empty,
    // so a visor seat is ignored while a weapon is held.
    if (weapon == nullptr) {
        weapon = mSource->GetSeatWeapon(*avatar);
        visorSeat = mSource->IsVisorSeat(*avatar);
    }
    // Unzoomed, the visor still shows but the scope mask and range marks do not.
    if (!(zoom > 1.0f)) {
        if (visorSeat) {
            DrawSponsonVisor();
        }
        return;
    }
    // Weapon may still be null here; the relation is then kNoRelation and the marks come out
    // black.
    const Relation relation = GetTargetRelation(*avatar, weapon);
    if (visorSeat) {
        DrawSponsonVisor();
    } else {
        DrawScopeMask();
    }
    bool marks = weapon != nullptr && mSource->HasRangeMarks(*weapon);
    // The implant is the fallback when the weapon itself gives no marks. The kind check must
    // precede the cast to Avatar, and the slot it reports is not used.
    if (!marks && avatar->IsKindOf(ObjectClassId::Avatar)) {
        uint32_t slot = 0;
        marks = static_cast<const Avatar*>(avatar)->FindUsableImplant(kRangeImplant, slot);
    }
    if (marks) {
        // Submitted after the mask or visor, whose bracket has already closed.
        DrawRangeMarks(zoom, relation);
    }
}
