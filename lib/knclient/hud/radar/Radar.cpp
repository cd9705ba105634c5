/*
 * Keeps a radar window's range, map scale and saved layout in step. mRangeIndex is the chosen
 * step, mRange the range shown and mTargetRange the one being moved to; zooming jumps straight to
 * a step, while SetRange can leave StepRange to close the gap call by call. These changes end in
 * RefreshRange, which recomputes the values derived from mRange. AttachWidget finds the page's
 * children by name and creates the image pool; DetachWidget saves the layout and then lets go of
 * both. The map window arrives separately through SetMapWindow and may be null.
 */
#include "knclient/hud/radar/Radar.h"

#include <cmath>
#include <cstdio>

#include "core/files/IniFile.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/options/Settings.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayImage.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UIText.h"

namespace {

// The window's size keys are written with the status line's 11 pixels
// unless the window flag 3 says it has none.
constexpr int32_t kStatusLineHeight = 11;

UIWidget* FindChild(UIWidget* parent, const char* name) {
    return parent != nullptr ? As<UIWidget>(parent->GetChild(name)) : nullptr;
}

// The step of a range that is exactly one of the table's; -1 otherwise.
int32_t StepOf(float range) {
    for (int32_t i = 0; i < Radar::kStepCount; ++i) {
        // An exact comparison is enough because a float holds 50, 100 and 200 exactly; 150 matches
        // nothing and gives -1.
        if (Radar::kSteps[i] == range) {
            return i;
        }
    }
    return -1;
}

RadarOptions ReadUserOptions(const RadarOptions& fallback) {
    // The options hold step numbers (0 for 50 m, 1 for 100, 2 for 200); a
    // number outside the table keeps the layout's range.
    const Settings& settings = Settings::GetInstance();
    const auto stepRange = [&settings](const char* name, float fallbackRange) {
        const int32_t step = settings.GetInt(name);
        return step >= 0 && step < Radar::kStepCount ? Radar::kSteps[step] : fallbackRange;
    };
    RadarOptions options = fallback;
    options.indoorRange = stepRange("game radar indoor", fallback.indoorRange);
    options.courtyardRange = stepRange("game radar courtyard", fallback.courtyardRange);
    options.outdoorRange = stepRange("game radar outdoor", fallback.outdoorRange);
    options.rotate = settings.GetBool("game radar rotate");
    return options;
}

}  // namespace

Radar::Radar(const ClientContext& context) : mContext(context) {}

Radar::~Radar() {
    ReleasePool();
}

void Radar::ReleasePool() {
    // The pool's images leave whatever layer holds them as they go.
    for (auto& image : mPool) {
        image.reset();
    }
}

UIWidget* Radar::MapPageChild(const char* name) const {
    return FindChild(mMapPage, name);
}

bool Radar::AttachWidget(UIWidget* widget) {
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    mMapPage = FindChild(widget, "MapPage");
    for (const char* hidden : {"RadarGlow", "FOV"}) {
        if (UIWidget* child = MapPageChild(hidden)) {
            child->SetVisible(false);
        }
    }
    const UIWidget* finder = MapPageChild("VehicleFinder");
    mFinderColour = kDefaultFinderColour;
    if (finder != nullptr) {
        // Packed as alpha, red, green and blue from the top byte down: alpha 255, red 255, green
        // 128 and blue 0 give 0xFFFF8000.
        const UIColor& c = finder->GetColor();
        mFinderColour = (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    }
    UIWidget* map = MapPageChild("OverheadMap");
    // The type name is checked before the static_cast, because a widget of another type under this
    // name would make the cast invalid.
    mMapWidget = map != nullptr && std::string_view(map->GetTypeName()) == "OverheadMap"
                     ? static_cast<UIOverheadMap*>(map)
                     : nullptr;
    if (mMapWidget != nullptr) {
        mMapWidget->SetMap(nullptr);
    }
    if (const UIWidget* fov = MapPageChild("FOV")) {
        mFovSize = fov->GetSize();
    }
    (void)SharedFlashes();
    for (auto& image : mPool) {
        image = std::make_unique<UIOverlayImage>(nullptr, true);
        image->SetVisible(false);
        image->mFollowMapTransform = true;
    }
    SetHoverOpacity(0.85f);
    SetNormalOpacity(0.2f);
    SetFlag(kActivateOnHover, true);
    SetRange(kSteps[mRangeIndex], true);
    // Needed although SetRange has just run: that returns early when the range is unchanged, and
    // the newly attached widget would then miss its label and zoom.
    RefreshRange();
    widget->SetVisible(true);
    (void)LoadLayout();
    return true;
}

// The layout is saved while the widget is still attached, and the map widget lets go of its map
// before the pointer to it is cleared. The base class detaches last, after the pointers into the
// widget's tree are gone.
void Radar::DetachWidget() {
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
    }
    ReleasePool();
    if (mMapWidget != nullptr) {
        mMapWidget->SetMap(nullptr);
    }
    mMapWidget = nullptr;
    mMapPage = nullptr;
    mMapWindow = nullptr;
    mBlips.clear();
    HUDWindow::DetachWidget();
}

// Null takes the pool's images off their parent and hides them, so that none stays on a layer of
// the old map. A non-null map is only stored; RefreshRange applies the sublayer settings to it the
// next time it runs.
void Radar::SetMapWindow(OverheadMapUI* map) {
    mMapWindow = map;
    if (map == nullptr) {
        for (auto& image : mPool) {
            if (image != nullptr) {
                image->SetParent(nullptr);
                image->SetVisible(false);
            }
        }
        if (mMapWidget != nullptr) {
            mMapWidget->SetMap(nullptr);
        }
    }
}

// A moved or resized window hides its map while it moves and keeps its new
// place in the layout file.
void Radar::OnMoveStart() {
    if (mMapWidget != nullptr) {
        mMapWidget->SetVisible(false);
    }
}

void Radar::OnMoveEnd() {
    // Only the first move saves here; once the window is persistent, its place is written by
    // DetachWidget.
    if (!IsPersistent()) {
        SetPersistent(true);
        (void)SaveLayout();
    }
    if (mMapWidget != nullptr) {
        mMapWidget->SetVisible(true);
    }
}

void Radar::OnResizeStart() {
    OnMoveStart();
}

// Both pixel scales depend on widget widths, so they are worked out again for the new size.
void Radar::OnResizeEnd() {
    OnMoveEnd();
    RefreshRange();
}

// The angle is taken as vertical and widened by the aspect of the topmost widget. For 90 degrees
// on 1600 by 900, the tangent of 45 degrees is 1, times 1.78, whose arctangent is 60.6 degrees or
// about 0.168 of a turn. Without the FOV child or a root of nonzero height, mFovArc keeps its old
// value.
void Radar::SetFieldOfView(float radians) {
    mFieldOfView = radians;
    UIWidget* fov = MapPageChild("FOV");
    const UIWidget* root = GetWidget();
    while (root != nullptr && root->GetParent() != nullptr) {
        root = As<const UIWidget>(root->GetParent());
    }
    if (fov == nullptr || root == nullptr || root->GetSize().y == 0) {
        return;
    }
    // The arc is drawn about a quarter turn: its half width in turns.
    const float aspect =
        static_cast<float>(root->GetSize().x) / static_cast<float>(root->GetSize().y);
    mFovArc = std::atan(std::tan(radians / 2.0f) * aspect) / (2.0f * 3.14159265f);
}

// index must lie inside kSteps. It is stored first because RefreshRange reads mRangeIndex for the
// map sublayers. Setting both ranges ends a move under way, and code 0 broadcasts nothing.
void Radar::SetStep(int32_t index, uint32_t code) {
    mRangeIndex = index;
    const float range = kSteps[index];
    if (range != mRange || range != mTargetRange) {
        mRange = range;
        mTargetRange = range;
        RefreshRange();
    }
    if (code != 0 && mObjects != nullptr) {
        mObjects->BroadcastCode(code);
    }
}

// At the closest step, wrap jumps to the widest one without a broadcast; without wrap nothing
// happens.
void Radar::ZoomIn(bool wrap) {
    if (mRangeIndex > 0) {
        SetStep(mRangeIndex - 1, kCodeZoomIn);
    } else if (wrap) {
        SetStep(kStepCount - 1, 0);
    }
}

void Radar::ZoomOut(bool wrap) {
    if (mRangeIndex < kStepCount - 1) {
        SetStep(mRangeIndex + 1, kCodeZoomOut);
    } else if (wrap) {
        SetStep(0, 0);
    }
}

// With both false only the target changes, and StepRange then moves the shown range towards it.
// mRangeIndex is left alone.
void Radar::SetRange(float range, bool both) {
    // Asking for the shown range while moving away from it stops the move
    // (comparing with the shown range alone would let it run on).
    if (range == mRange && range == mTargetRange) {
        return;
    }
    mTargetRange = range;
    if (both) {
        mRange = range;
    }
    RefreshRange();
}

void Radar::RefreshRange() {
    // The root of two reaches the corners of a square map: 100 m gives about 141 m, up to the cap.
    mCullRadius = std::min(std::sqrt(2.0f) * mRange, kMaxCullRadius);
    mCullRadiusSq = mCullRadius * mCullRadius;
    char text[32];
    std::snprintf(text, sizeof(text), "%.0fm", static_cast<double>(mRange));
    mRangeText = text;
    if (auto* label = As<UIText>(MapPageChild("Range"))) {
        label->SetLocalText(std::u16string(mRangeText.begin(), mRangeText.end()));
    }
    if (const UIWidget* fov = MapPageChild("FOV"); fov != nullptr && fov->GetSize().x > 0) {
        mPixelsPerMetre = static_cast<float>(fov->GetSize().x) / (2.0f * mRange);
    }
    ApplyMapZoom();
    // The teleporter and zip-line marks clutter the widest step.
    if (mMapWindow != nullptr) {
        mMapWindow->SetProximitySublayerOnAllMaps(mRangeIndex != 2);
        mMapWindow->SetZiplineSublayerOnAllMaps(mRangeIndex != 2);
    }
}

void Radar::ApplyMapZoom() {
    // A zero width would divide by zero below, so the old scale stays. A widget 200 pixels wide at
    // 100 m gives 1 unit per pixel.
    if (mMapWidget == nullptr || mMapWidget->GetSize().x <= 0) {
        return;
    }
    // World units per pixel: the widget spans twice the range.
    mMapScale = 2.0f * mRange / static_cast<float>(mMapWidget->GetSize().x);
    mMapWidget->SetClamped(true);
    mMapWidget->SetZoom(mMapScale);
}

void Radar::StepRange() {
    if (mRange == mTargetRange) {
        return;
    }
    const float gap = mTargetRange - mRange;
    // The last step lands exactly on the target, so the equality test above ends the move;
    // otherwise the range could swing to and fro around it.
    mRange =
        std::fabs(gap) < kRangeStep ? mTargetRange : mRange + (gap > 0 ? kRangeStep : -kRangeStep);
    RefreshRange();
}

void Radar::ApplyOptions(const RadarOptions& options) {
    mRanges = options;
}

void Radar::ApplyUserSettings() {
    ApplyOptions(ReadUserOptions(mRanges));
}

void Radar::SetSquadRing(bool on) {
    mShowSquadRing = on;
    if (!on) {
        if (UIWidget* glow = MapPageChild("RadarGlow")) {
            glow->SetVisible(false);
        }
    }
    if (!IsPersistent()) {
        SetPersistent(true);
        (void)SaveLayout();
    }
}

bool Radar::LoadWindowSettings(const char* section, const IniFile& file) {
    const float distance = static_cast<float>(file.ReadFloat(section, "distance", 200.0));
    RadarOptions ranges = mRanges;
    ranges.indoorRange = static_cast<float>(file.ReadFloat(section, "inside_range", 50.0));
    ranges.courtyardRange = static_cast<float>(file.ReadFloat(section, "base_range", 100.0));
    ranges.outdoorRange = static_cast<float>(file.ReadFloat(section, "outside_range", 200.0));
    // The user's options win over the layout's ranges.
    ApplyOptions(ReadUserOptions(ranges));
    // Only a range of the table is taken; anything else keeps the step.
    if (const int32_t step = StepOf(distance); step >= 0) {
        mRangeIndex = step;
        SetRange(kSteps[step], true);
    }
    if (UIWidget* widget = GetWidget()) {
        mWidth = widget->GetSize().x;
        // A widget 200 pixels high gives 211 unless the flag is set. The size comes from the
        // widget, not from the w and h keys in the file.
        mHeight = widget->GetSize().y + (HasFlag(1u << 3) ? 0 : kStatusLineHeight);
    }
    mShowSquadRing = file.ReadBool(section, "squad_exp_range_ring", true);
    return true;
}

bool Radar::SaveWindowSettings(const char* section, const IniFile& file) {
    bool ok = file.WriteFloat(section, "distance", mRange);
    // The write stands before "&& ok" so that one failed key does not stop the later ones from
    // being written; the result is still false.
    ok = file.WriteInt(section, "mode", 0) && ok;
    ok = file.WriteInt(section, "w", mWidth) && ok;
    ok = file.WriteInt(section, "h", mHeight) && ok;
    ok = file.WriteFloat(section, "inside_range", mRanges.indoorRange) && ok;
    ok = file.WriteFloat(section, "base_range", mRanges.courtyardRange) && ok;
    ok = file.WriteFloat(section, "outside_range", mRanges.outdoorRange) && ok;
    ok = file.WriteBool(section, "squad_exp_range_ring", mShowSquadRing) && ok;
    return ok;
}
