/*
 * Spreads the widgets of one HUD page around an aim point so that their distance from it shows the
 * weapon's cone of fire. AttachPage must come first: it looks up the widgets, fixes the centre
 * inside the page and the page's base position, and reads the colours. SetConeOfFire then turns an
 * angle into a radius and a corner distance and shifts the page by the aim offset. Layout works
 * from those stored numbers and computes neither, so it has to follow SetConeOfFire. The derived
 * layouts share this state and the same helpers, and MakeHUDCrosshair chooses among them by name.
 */
#include "knclient/hud/status/HUDCrosshair.h"

#include <cmath>
#include <cstring>

#include "core/FileLocal.h"
#include "core/GameClock.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knobjects/shared/weapons/Weapon.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"

namespace {
namespace FILE_LOCAL {

// The crosshair's sizes truncate like the rest of the frame's arithmetic.
int32_t Trunc(float value) {
    return static_cast<int32_t>(std::trunc(value));
}

// 16384 units make a full turn, so 4096 units are about 1.5708 radians.
constexpr float kUnitsToRadians = 6.2831855f / 16384.0f;
constexpr float kRadiansToDegrees = 57.2957763671875f;
constexpr float kDegreesToRadians = 0.01745329238474369f;

// The type check comes before the static cast, so null and objects that are no widgets both end as
// null and callers need just one test.
UIWidget* AsWidget(UIBaseObject* object) {
    return object != nullptr && object->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(object)
                                                              : nullptr;
}

// The page's colour, opaque; the fallback when the page has none.
UIColor ReadColor(const UIPage& page, const char* property, const UIColor& fallback) {
    UIColor color = fallback;
    if (!page.GetPropertyColor(property, color)) {
        // Sets the fallback again so that nothing a failed read may have written into the colour
        // survives.
        color = fallback;
    }
    color.a = 255;
    return color;
}

}  // namespace FILE_LOCAL
}  // namespace

// The order must match the Piece enum: AttachPage stores the widget found for name i in
// mPieces[i], and the layouts index that array by enum value. "Reticle" stands at index 9, which
// is kReticle; a name moved here alone would make the layouts place the wrong widget.
const char* const HUDCrosshair::kPieceNames[kPieceCount] = {
    "COF",
    "COF_TopLeft",
    "COF_Top",
    "COF_TopRight",
    "COF_Left",
    "COF_Fade_TopLeft",
    "COF_Fade_Top",
    "COF_Fade_TopRight",
    "COF_Fade_Left",
    "Reticle",
    "ReticleLeft",
    "ReticleRight",
    "COF_Right",
    "COF_BottomLeft",
    "COF_Bottom",
    "COF_BottomRight",
    "COF_Fade_Right",
    "COF_Fade_BottomLeft",
    "COF_Fade_Bottom",
    "COF_Fade_BottomRight",
};

HUDCrosshair::HUDCrosshair() = default;

HUDCrosshair::~HUDCrosshair() {
    // Virtual dispatch stops at this class during destruction, so HUDCrosshair::DetachPage runs
    // here even if a derived class overrides it. It takes the observer off its manager before the
    // object goes.
    DetachPage();
}

void HUDCrosshair::OnClock(GameClock* clock) {
    if (clock != nullptr) {
        mFrameTime = clock->frameSeconds;
    }
}

void HUDCrosshair::AttachPage(UIPage* page) {
    if (page == nullptr) {
        mPage = nullptr;
        return;
    }
    mPage = page;
    mName = page->GetName();
    mRoot = page->GetRoot();
    for (int32_t i = 0; i < kPieceCount; ++i) {
        mPieces[i] =
            FILE_LOCAL::AsWidget(page->GetObjectFromPathTyped(kPieceNames[i], UITypeId::Widget));
    }
    // In the page's own coordinates, by integer division: a 640 x 480 page gives (322, 242). The
    // layouts measure from this point, and it does not move with the aim, because the page moves
    // instead.
    mCenter = UIPoint(page->GetWidth() / 2 + 2, page->GetHeight() / 2 + 2);
    if (UIWidget* reticle = mPieces[kReticle]) {
        reticle->SetLocation(
            UIPoint(mCenter.x - reticle->GetWidth() / 2, mCenter.y - reticle->GetHeight() / 2));
    }
    // Needs mPage, which is set above. The base is in the parent's coordinates and holds no aim
    // offset; SetConeOfFire adds the offset to it afresh on each call, so offsets never pile up.
    mBase = ComputeBasePosition();
    page->SetLocation(mBase);
    mDefaultColor = FILE_LOCAL::ReadColor(*page, "defaultcolor", UIColor::White);
    mFriendlyColor = FILE_LOCAL::ReadColor(*page, "friendlycolor", UIColor::Green);
    mEnemyColor = FILE_LOCAL::ReadColor(*page, "enemycolor", UIColor::Red);
    mRangeColor = FILE_LOCAL::ReadColor(*page, "rangecolor", UIColor::Yellow);
    // A registration that already exists is kept, so attaching a second page does not add the
    // observer twice. Without an object manager no clock is joined here.
    if (ClientGameObjectManager* objects = ClientGameObjectManager::Current();
        objects != nullptr && registration == nullptr) {
        objects->AddClockObserver(this, kClockCategory);
    }
    // Has to come after the colours are read, since a hit colour still active from before falls
    // back to this page's default colour.
    if (mHitColorActive) {
        mHitColorActive = false;
        mHitColor = mDefaultColor;
    }
}

void HUDCrosshair::DetachPage() {
    mPage = nullptr;
    mRoot = nullptr;
    // The pieces belong to the page being let go, so their pointers go with it. The name, base
    // position, colours and cone values stay as they were.
    mPieces.fill(nullptr);
    if (registration != nullptr && registration->manager != nullptr) {
        registration->manager->Unregister(this);
    }
}

UIPoint HUDCrosshair::ComputeBasePosition() const {
    if (mPage == nullptr) {
        return mBase;
    }
    // A 256 x 256 page in a 1024 x 768 parent gets (384, 256). With no widget as parent there is
    // nothing to centre in, and the page's present location becomes the base.
    if (const UIWidget* parent = FILE_LOCAL::AsWidget(mPage->GetParentWidget())) {
        return UIPoint((parent->GetWidth() - mPage->GetWidth()) / 2,
                       (parent->GetHeight() - mPage->GetHeight()) / 2);
    }
    return mPage->GetLocation();
}

// Puts the page on the bare base; the aim offset returns with the next SetConeOfFire. The centre
// depends on the page's own size and stays as AttachPage set it.
void HUDCrosshair::Recenter() {
    if (mPage == nullptr) {
        return;
    }
    mBase = ComputeBasePosition();
    mPage->SetLocation(mBase);
}

int32_t HUDCrosshair::GetScreenHeight() const {
    const UIWidget* root = FILE_LOCAL::AsWidget(mRoot);
    // A height of 0 makes the computed cone radius 0, which SetConeOfFire then raises to
    // kMinimumRadius.
    return root != nullptr ? root->GetHeight() : 0;
}

void HUDCrosshair::Show() {
    if (mPage != nullptr) {
        mPage->SetVisible(true);
    }
}

void HUDCrosshair::Hide() {
    if (mPage != nullptr) {
        mPage->SetVisible(false);
    }
}

void HUDCrosshair::SetFieldOfView(float radians) {
    // A field of view of zero or less (or not a number) would give an
    // infinite radius: the crosshair keeps the one it had.
    if (!(radians > 0.0f) || !std::isfinite(radians)) {
        return;
    }
    mFieldOfView = radians;
    // Kept in step with mFieldOfView so that SetConeOfFire can multiply. Zooming from 1.0 to 0.5
    // radians doubles the inverse, and with it the radius of the same cone.
    mInverseFieldOfView = 1.0f / radians;
}

void HUDCrosshair::SetAmmoCount(int32_t rounds) {
    // Only an exact zero sets the flag; a negative count reads as ammunition left.
    mOutOfAmmo = rounds == 0;
}

void HUDCrosshair::SetHitColor(const UIColor& color) {
    // Nothing is drawn here: the colour reaches the disc at the next base Layout.
    mHitColor = color;
    mHitColorActive = true;
}

void HUDCrosshair::ClearHitColor() {
    if (mHitColorActive) {
        mHitColorActive = false;
        mHitColor = mDefaultColor;
    }
}

void HUDCrosshair::SetColor(const UIColor& color) {
    for (UIWidget* piece : mPieces) {
        if (piece != nullptr) {
            piece->SetColor(color);
        }
    }
}

void HUDCrosshair::UpdateConeOfFire(Weapon* weapon, float aimYawDegrees, float aimPitchDegrees,
                                    float offsetX, float offsetY) {
    (void)aimYawDegrees, (void)aimPitchDegrees;
    if (weapon == nullptr || mPage == nullptr) {
        return;
    }
    float degrees = weapon->GetConeOfFire();
    int32_t lobUnits = 0;
    // A lobbing fire mode replaces the cone by its elevation: 1024 units become 0.3927 radians and
    // then 22.5 degrees, the unit SetConeOfFire expects.
    if (mWeapons != nullptr && mWeapons->GetLobAngle(*weapon, lobUnits)) {
        degrees = static_cast<float>(lobUnits) * FILE_LOCAL::kUnitsToRadians *
                  FILE_LOCAL::kRadiansToDegrees;
    }
    SetConeOfFire(degrees, offsetX, offsetY);
}

void HUDCrosshair::SetConeOfFire(float degrees, float offsetX, float offsetY) {
    if (mPage == nullptr) {
        return;
    }
    const float radians = degrees * FILE_LOCAL::kDegreesToRadians;
    // The cone's share of the field of view, scaled to the screen height: 2 degrees are 0.0349
    // radians, which at 768 pixels and a field of 1.0 give a radius of about 26.8.
    mConeRadius = radians * static_cast<float>(GetScreenHeight()) * mInverseFieldOfView;
    // Written as a negated comparison so that a radius that is not a number also ends at the
    // minimum.
    if (!(mConeRadius >= kMinimumRadius)) {
        mConeRadius = kMinimumRadius;
    }
    mAimOffsetX = offsetX;
    mAimOffsetY = offsetY;
    mPage->SetLocation(UIPoint(FILE_LOCAL::Trunc(static_cast<float>(mBase.x) + offsetX),
                               FILE_LOCAL::Trunc(static_cast<float>(mBase.y) + offsetY)));
    // The horizontal and vertical distance of a point at 45 degrees on the circle, the radius
    // divided by the square root of 2: 26.8 gives 18.
    mCornerDistance = FILE_LOCAL::Trunc(std::sqrt(mConeRadius * mConeRadius * 0.5f));
    // The smallest radius, 3.33, gives 2 here and is raised to 3; 4 is the first distance left as
    // it is.
    if (static_cast<float>(mCornerDistance) < kMinimumRadius) {
        mCornerDistance = 3;
    }
    // LayoutBombSight centres on this copy, so a bomb sight needs a SetConeOfFire before its first
    // layout.
    mCenterCopy = mCenter;
}

void HUDCrosshair::ShowPieceAt(Piece piece, int32_t x, int32_t y) {
    // A page may lack some of the named pieces; those are passed over.
    if (UIWidget* widget = mPieces[piece]) {
        widget->SetVisible(true);
        widget->SetLocation(UIPoint(x, y));
    }
}

void HUDCrosshair::HideAllPieces() {
    for (UIWidget* piece : mPieces) {
        if (piece != nullptr) {
            piece->SetVisible(false);
        }
    }
}

void HUDCrosshair::CenterSquare(UIWidget* widget, float side, UIPoint point) {
    if (widget == nullptr) {
        return;
    }
    const int32_t size = FILE_LOCAL::Trunc(side);
    widget->SetSize(UIPoint(size, size));
    // The size is set first because the location uses the width and height read back. A side of 54
    // on (322, 242) puts the corner at (295, 215).
    widget->SetLocation(
        UIPoint(point.x - widget->GetWidth() / 2, point.y - widget->GetHeight() / 2));
}

void HUDCrosshair::Layout() {
    if (mPage == nullptr) {
        return;
    }
    using FILE_LOCAL::Trunc;
    const int32_t cx = mCenter.x;
    const int32_t cy = mCenter.y;
    const float fx = static_cast<float>(cx);
    const float fy = static_cast<float>(cy);
    const float r = mConeRadius;
    const int32_t d = mCornerDistance;
    // A missing piece measures as a default point, and ShowPieceAt then ignores it, so the loops
    // below need no null test.
    auto size = [this](Piece piece) {
        const UIWidget* widget = mPieces[piece];
        return widget != nullptr ? widget->GetSize() : UIPoint();
    };
    for (Piece piece : {kLeft, kFadeLeft}) {
        const UIPoint s = size(piece);
        // The piece's inner edge meets the circle: with centre 322, radius 26.8 and width 16 it
        // starts at 279. Its fade twin follows the same rule with its own size.
        ShowPieceAt(piece, Trunc(fx - r - static_cast<float>(s.x)), cy - s.y / 2);
    }
    // Just shown, since AttachPage has already placed it.
    if (UIWidget* reticle = mPieces[kReticle]) {
        reticle->SetVisible(true);
    }
    for (Piece piece : {kRight, kFadeRight}) {
        const UIPoint s = size(piece);
        ShowPieceAt(piece, Trunc(fx + r + 1.0f), cy - s.y / 2);
    }
    for (Piece piece : {kTop, kFadeTop}) {
        const UIPoint s = size(piece);
        ShowPieceAt(piece, cx - s.x / 2, Trunc(fy - r - static_cast<float>(s.y)));
    }
    for (Piece piece : {kBottom, kFadeBottom}) {
        const UIPoint s = size(piece);
        ShowPieceAt(piece, cx - s.x / 2, Trunc(fy + r + 1.0f));
    }
    // The distance reaches 30 at a radius of about 42.4. In a tighter cone the corners are hidden
    // and the four sides remain.
    const bool corners = d >= kMinimumCornerDistance;
    const struct {
        Piece piece;
        bool left;
        bool top;
    } kCorners[] = {
        {kTopLeft, true, true},       {kFadeTopLeft, true, true},
        {kTopRight, false, true},     {kFadeTopRight, false, true},
        {kBottomLeft, true, false},   {kFadeBottomLeft, true, false},
        {kBottomRight, false, false}, {kFadeBottomRight, false, false},
    };
    for (const auto& corner : kCorners) {
        UIWidget* widget = mPieces[corner.piece];
        if (widget == nullptr) {
            continue;
        }
        if (!corners) {
            widget->SetVisible(false);
            continue;
        }
        const UIPoint s = widget->GetSize();
        // With centre (322, 242), distance 40 and 16 x 16 pieces, the top left one goes to (266,
        // 186) and the bottom right one to (362, 283).
        ShowPieceAt(corner.piece, corner.left ? cx - s.x - d : cx + d,
                    corner.top ? cy - s.y - d : cy + d + 1);
    }
    UIWidget* cof = mPieces[kCOF];
    if (cof == nullptr) {
        return;
    }
    cof->SetVisible(true);
    cof->SetLocation(UIPoint(Trunc(fx - 2.5f), Trunc(fy - 2.5f)));
    cof->SetSize(UIPoint(2, 2));
    // Any other widget type stays a visible 2 x 2 dot; an ellipse loses that state again below.
    if (!cof->IsA(UITypeId::Ellipse)) {
        return;
    }
    // The ellipse is the hit flash: a translucent disc while a hit colour is
    // active, hidden otherwise.
    cof->SetVisible(mHitColorActive);
    (void)cof->SetProperty("Thickness", u"3");
    if (mHitColorActive) {
        // Three times the corner distance, so the disc grows with the cone: 18 gives a side of 54.
        const float side = 3.0f * static_cast<float>(d);
        CenterSquare(cof, side, mCenter);
        // The property takes text, here "54.000000"; digits and a decimal point can be widened
        // character by character.
        const std::string thickness = std::to_string(side);
        (void)cof->SetProperty("Thickness", std::u16string(thickness.begin(), thickness.end()));
        cof->SetColor(mHitColor);
        cof->SetOpacity(kHitOpacity);
        (void)cof->SetProperty("InnerRadiusOpacity", u"0");
    }
}

void HUDCrosshair::LayoutBombSight() {
    if (GetPage() == nullptr) {
        return;
    }
    HideAllPieces();
    if (UIWidget* reticle = GetPiece(kReticle)) {
        reticle->SetVisible(true);
        CenterSquare(reticle, 3.0f * static_cast<float>(GetCornerDistance()), GetCenterCopy());
    }
}

void HUDAceCrosshair::Layout() {
    if (GetPage() == nullptr) {
        return;
    }
    // Runs before HideAllPieces because it shows pieces itself; in the other order they would stay
    // on the screen.
    HUDCrosshair::Layout();
    HideAllPieces();
    const UIPoint c = GetCenter();
    if (UIWidget* cof = GetPiece(kCOF)) {
        cof->SetVisible(true);
        cof->SetLocation(UIPoint(FILE_LOCAL::Trunc(static_cast<float>(c.x) - 9.75f),
                                 FILE_LOCAL::Trunc(static_cast<float>(c.y) - 9.75f)));
        cof->SetSize(UIPoint(19, 19));
    }
    // Comes last so that it overrides a hit colour the base layout may have put on the disc.
    SetColor(IsDeployAllowed() ? UIColor::Green : UIColor::Red);
}

void HUDREKCrosshair::Layout() {
    if (GetPage() == nullptr) {
        return;
    }
    // The base layout is not called, so this dot has no hit flash and ignores the cone.
    HideAllPieces();
    const UIPoint c = GetCenter();
    if (UIWidget* cof = GetPiece(kCOF)) {
        cof->SetVisible(true);
        cof->SetLocation(UIPoint(FILE_LOCAL::Trunc(static_cast<float>(c.x) - 1.25f),
                                 FILE_LOCAL::Trunc(static_cast<float>(c.y) - 1.25f)));
        cof->SetSize(UIPoint(2, 2));
    }
}

void HUDPistolZureCrosshair::Layout() {
    if (GetPage() == nullptr) {
        return;
    }
    HideAllPieces();
    const UIPoint c = GetCenter();
    const float r = GetConeRadius();
    // Not tested against kMinimumCornerDistance, so the lower pieces show even at a distance of 3.
    const int32_t d = GetCornerDistance();
    if (const UIWidget* top = GetPiece(kTop)) {
        const UIPoint s = top->GetSize();
        ShowPieceAt(kTop, c.x - s.x / 2,
                    FILE_LOCAL::Trunc(static_cast<float>(c.y) - r - static_cast<float>(s.y)));
    }
    if (const UIWidget* left = GetPiece(kBottomLeft)) {
        const UIPoint s = left->GetSize();
        ShowPieceAt(kBottomLeft, c.x - s.x - d, c.y + d + 1);
    }
    if (GetPiece(kBottomRight) != nullptr) {
        ShowPieceAt(kBottomRight, c.x + d, c.y + d + 1);
    }
}

HUDCrosshairKind MakeHUDCrosshair(const std::string& name) {
    struct Row {
        const char* name;
        // Lambdas without captures convert to plain function pointers, which lets the table be
        // static and build an object only for the row that matches.
        std::unique_ptr<HUDCrosshair> (*make)();
        const char* page;
    };
    static const Row kRows[] = {
        {"AceCrosshair", [] { return std::unique_ptr<HUDCrosshair>(new HUDAceCrosshair); },
         "DefaultCrosshair"},
        {"REKCrosshair", [] { return std::unique_ptr<HUDCrosshair>(new HUDREKCrosshair); },
         "DefaultCrosshair"},
        {"ZureCrosshair", [] { return std::unique_ptr<HUDCrosshair>(new HUDPistolZureCrosshair); },
         "PistolZureCrosshair"},
        {"ClusterBombCrosshair",
         [] { return std::unique_ptr<HUDCrosshair>(new HUDClusterBombCrosshair); },
         "ClusterBombCrosshair"},
        {"SingleBombCrosshair",
         [] { return std::unique_ptr<HUDCrosshair>(new HUDSingleBombCrosshair); },
         "SingleBombCrosshair"},
    };
    for (const Row& row : kRows) {
        // An exact, case-sensitive match. The page name can differ from the crosshair's:
        // "ZureCrosshair" goes with "PistolZureCrosshair".
        if (name == row.name) {
            return {row.make(), row.page};
        }
    }
    return {std::make_unique<HUDCrosshair>(), "DefaultCrosshair"};
}
