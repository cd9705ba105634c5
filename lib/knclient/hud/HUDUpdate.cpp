/*
 * Drives the HUD over time and fits it to the screen. Update takes a clock value, steps the
 * visible windows that need it and rebuilds the debug text from nothing, while UpdateGameFrame
 * takes elapsed seconds, advances the chat and status parts and then disposes of closed views and
 * dialogs. Refresh records the screen size and has UpdateLayout work out the area left between the
 * docked bars before the windows are repositioned. Windows are looked up by HUDRole at each use
 * and may be absent, so most steps quietly do nothing without theirs.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "game_engine/Engine3d.h"
#include "game_engine/PerformanceMonitor.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/radar/Radar.h"
#include "knclient/hud/squads/SquadList.h"
#include "knclient/hud/status/GunnerVisor.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/hud/status/HUDAwardProgress.h"
#include "knclient/hud/status/HUDCrosshair.h"
#include "knclient/hud/status/HUDDamage.h"
#include "knclient/hud/status/HUDEngineStatistics.h"
#include "knclient/hud/status/HUDPerformance.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/views/HUDDragAndDropManager.h"
#include "knclient/hud/windows/ExclamationHelp.h"
#include "knclient/hud/windows/HUDAlarm.h"
#include "knclient/hud/windows/HUDGrief.h"
#include "knclient/hud/windows/HUDRespawnMenu.h"
#include "knclient/hud/windows/HUDShortcutsOverlay.h"
#include "knclient/hud/windows/IMEPage.h"
#include "knclient/options/Settings.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIManager.h"
#include "ui/UIPage.h"
#include "ui/effectors/UIOpacityEffector.h"
#include "ui/widgets/UIText.h"

// The HUD's per-frame steps, its layout, the zoom text, the target name and
// the debug statistics text.

namespace {
namespace FILE_LOCAL {

// The zoom text is formatted into at most this many units.
constexpr size_t kZoomTextSize = 128;
constexpr float kZoomOpacity = 0.5f;
constexpr float kZoomFadeSpeed = 1.0f;

void FadeTo(UIManager& manager, UIWidget* widget, float opacity, float speed) {
    UIRef<UIOpacityEffector> effector = MakeUIRef<UIOpacityEffector>(opacity, speed);
    manager.ExecuteEffector(effector.Get(), widget);
}

}  // namespace FILE_LOCAL
}  // namespace

void HUD::Update(uint32_t now) {
    // The session's objects may come after the page was attached (the
    // front end runs before the game's); following starts once they exist.
    FollowPlayerCodes(true);
    // Visibility stands in for a null check in these three steps: the looked-up window is
    // dereferenced at once, so IsWindowVisible must be true only for a window that exists.
    if (IsWindowVisible(HUDRole::kOverheadMap)) {
        GetWindowAs<OverheadMapUI>(HUDRole::kOverheadMap)->Update(now);
    }
    if (IsWindowVisible(HUDRole::kRespawnMenu)) {
        GetWindowAs<HUDRespawnMenu>(HUDRole::kRespawnMenu)->UpdateRelease(now);
    }
    if (IsWindowVisible(HUDRole::kAlarm)) {
        GetWindowAs<HUDAlarm>(HUDRole::kAlarm)->Update(now);
    }
    // Lines are appended one by one below, so last time's text has to go first or it would grow
    // with each update. Clearing also hides the panel, and it stays hidden unless some line is
    // added.
    ClearDebugText();
    // The panel exists only when the performance window was switched on at
    // attach; without it the lines have nowhere to go.
    if (mDebugText == nullptr) {
        return;
    }
    // This flag works in reverse: the statistics are written while it is not set.
    if (!mContext.settings.IsFlagSet(kSettingNoEngineStatistics)) {
        AddEngineStatistics();
    }
    if ((mContext.settings.systemFlags & kSettingResistanceLines) != 0) {
        AddResistanceLines();
    }
}

void HUD::AddEngineStatistics() {
    const engine3d::Engine3d* engine = mContext.engine;
    HUDEngineStatistics statistics;
    // The order of the tests matters, as the engine is dereferenced only once it is known to
    // exist. When the read fails no line is written, not even a partial set.
    if (engine == nullptr || !statistics.Read(engine->GetPerformanceMonitor())) {
        return;
    }
    for (const HUDEngineStatistics::Line& line : statistics.lines) {
        AddDebugLine(line.text, line.colour);
    }
}

// Writes lines only while the player sits in a frame vehicle: the frame's own entries first,
// without a part name, then those of each part under its name.
void HUD::AddResistanceLines() {
    GameObject* frame = mPlayerObject != nullptr ? mPlayerObject->GetParent() : nullptr;
    if (mPlayerAvatar == nullptr || frame == nullptr || mResistances == nullptr ||
        !frame->IsKindOf(ObjectClassId::FrameVehicle)) {
        return;
    }
    std::vector<HUDResistanceSource::Entry> own;
    std::vector<HUDResistanceSource::Part> parts;
    if (!mResistances->GetResistances(*frame, own, parts)) {
        return;
    }
    // As 32 bits, -1 is all ones, so AddDebugLine takes FF for each of red, green and blue.
    constexpr int32_t kWhite = -1;
    for (const HUDResistanceSource::Entry& entry : own) {
        AddDebugLine(FormatResistanceLine(std::string(), entry), kWhite);
    }
    for (const HUDResistanceSource::Part& part : parts) {
        for (const HUDResistanceSource::Entry& entry : part.entries) {
            AddDebugLine(FormatResistanceLine(part.name, entry), kWhite);
        }
    }
}

// With an empty part name, a resistance of 0.375 becomes 37.5 and shows as the kind followed by
// (37%) when the entry's flag is set, or (37%!) when it is not.
std::string HUD::FormatResistanceLine(const std::string& part,
                                      const HUDResistanceSource::Entry& entry) {
    // The percentage is unsigned: a negative or NaN resistance shows 0
    // rather than a wrapped or undefined number.
    const float percent = entry.resistance * 100.0f;
    // The comparison is false for NaN, which therefore shows 0. The cap at 4.0e9 lies just below
    // the uint32_t limit of 4294967295 and keeps the cast defined for huge or infinite values.
    const auto shown = percent > 0.0f ? static_cast<uint32_t>(std::min(percent, 4.0e9f)) : 0u;
    const char* suffix = entry.flag ? "" : "!";
    // snprintf cuts a longer line to 255 characters and still ends it with a null, so long names
    // lose their tail, percentage included.
    char text[256];
    if (part.empty()) {
        std::snprintf(text, sizeof text, "%s (%u%%%s)", entry.kind.c_str(), shown, suffix);
    } else {
        std::snprintf(text, sizeof text, "%s: %s (%u%%%s)", part.c_str(), entry.kind.c_str(), shown,
                      suffix);
    }
    return text;
}

void HUD::SetPerformanceFrameRate(float framesPerSecond) {
    if (auto* performance = GetWindowAs<HUDPerformance>(HUDRole::kPerformance)) {
        performance->SetFrameRate(framesPerSecond);
    }
}

void HUD::UpdateGameFrame(float seconds) {
    // The HUD's share of the frame shows in the engine's statistics.
    engine3d::Engine3d* engine = mContext.engine;
    // This start is paired with the StopCounter at the end of the method. A return added between
    // them would skip the stop, so the steps use conditions instead of leaving early.
    if (engine != nullptr) {
        engine->GetPerformanceMonitor().StartCounter(kPerformanceSection);
    }
    Chat().Update(seconds);
    if (mGrief != nullptr) {
        mGrief->Tick(seconds);
    }
    if (auto* character = GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane)) {
        character->UpdateGameFrame(seconds);
    }
    if (mDamage != nullptr) {
        mDamage->Update();
    }
    if (auto* help = GetWindowAs<ExclamationHelp>(HUDRole::kExclamationHelp)) {
        help->Update(seconds);
    }
    RefreshVehicleIcon();
    UpdateOutfitWindows();
    // The readouts are updated only while the player's object has a parent, that is, while he sits
    // in something.
    if (mPlayerAvatar != nullptr && mPlayerObject != nullptr && mPlayerObject->GetParent()) {
        if (auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
            items->UpdateFrameReadouts();
        }
    }
    // Views and dialogs that closed since the last game frame: their own
    // handlers have returned by now.
    PurgeClosedViews();
    PurgeDeadDialogs();
    UIPage* page = GetPage();
    bool cursorShown = false;
    // No page, or a page without the property, counts as a hidden cursor. The flag is set again
    // here so that nothing depends on what a failed read left in it.
    if (page == nullptr || !page->GetPropertyBoolean("ShowCursor", cursorShown)) {
        cursorShown = false;
    }
    // The drag step runs only while the page's cursor is hidden, and at most once for each 1000
    // units of the clock.
    if (!cursorShown && mDragAndDrop != nullptr) {
        const uint32_t now = mContext.clock.now / 1000;
        // A clock that went back counts as no time passed.
        const uint32_t passed = now >= mLastDragTick ? now - mLastDragTick : 0;
        // Missed ticks are not made up: going from tick 5 to tick 9 gives one step, not four. When
        // the clock went back, mLastDragTick stays as it is and no step runs until now exceeds it.
        if (passed >= 1) {
            mDragAndDrop->PeriodicStep();
            mLastDragTick = now;
        }
    }
    if (engine != nullptr) {
        engine->GetPerformanceMonitor().StopCounter(kPerformanceSection);
    }
}

// The size is stored before the layout because UpdateLayout falls back on it when there is no
// manager or root page to ask.
void HUD::Refresh(int32_t width, int32_t height) {
    mScreenWidth = width;
    mScreenHeight = height;
    UpdateLayout();
}

// The order counts: the page is sized and packed, the docked bars are measured, the window area is
// set from them, and only then are the windows placed.
void HUD::UpdateLayout() {
    UIPage* page = GetPage();
    UIPoint screen(mScreenWidth, mScreenHeight);
    if (UIManager* manager = UIManager::Find()) {
        if (const UIPage* root = manager->GetRootPage()) {
            screen = root->GetSize();
        }
    }
    if (page != nullptr) {
        page->SetSize(screen);
        page->Pack();
    }
    // The size is read back after Pack, so the area below follows what the page really became and
    // not what was asked for.
    const UIPoint size = page != nullptr ? page->GetSize() : screen;
    for (auto& [name, crosshair] : mCrosshairs) {
        crosshair->Recenter();
    }
    int32_t top = 0;
    int32_t bottom = size.y;
    if (auto* squads = GetWindowAs<SquadList>(HUDRole::kSquadList)) {
        squads->Pin();
    }
    // On a page 1080 high, an item bar of 60 docked at the top and a squad list of 200 at the
    // bottom leave the windows the rows from 60 to 880. The item bar takes its room whether or not
    // it is visible.
    if (const auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        if (items->IsDockedTop()) {
            top = items->GetWidgetHeight();
        } else {
            bottom -= items->GetWidgetHeight();
        }
    }
    // The user may let the windows overlap the squad list ("game squad list
    // overlap"): then it takes no room from them.
    const Settings* options = Settings::PeekInstance();
    // Without a settings object the list is treated as not overlapping and keeps its room.
    const bool overlap = options != nullptr && options->GetBool("game squad list overlap");
    if (const auto* squads = GetWindowAs<SquadList>(HUDRole::kSquadList);
        squads != nullptr && IsWindowVisible(HUDRole::kSquadList) && !overlap) {
        // Heights are added to what the item bar already took, so with both docked at the top, 60
        // and 200 put the area's top at 260.
        if (squads->IsDockedTop()) {
            top += squads->GetWidgetHeight();
        } else {
            bottom -= squads->GetWidgetHeight();
        }
    }
    // The area is shared by the windows and must be set before RepositionAll, which would
    // otherwise place them by the previous one.
    HUDWindow::SetWindowArea(UIRect(0, top, size.x, bottom));
    HUDWindow::RepositionAll();
    if (IMEPage* ime = GetIMEPage()) {
        ime->OnLayoutRefresh();
    }
    // The gunner visor's geometry follows the screen.
    if (mGunnerVisor != nullptr) {
        mGunnerVisor->Rebuild();
    }
}

// An unchanged value returns at once, so repeated calls do not restart the fade of the zoom text.
// NaN never equals itself and so passes this test each time.
void HUD::SetFieldOfView(float radians) {
    if (radians == mFieldOfView) {
        return;
    }
    // A field of view of 0 or less (or none at all) magnifies nothing: the
    // zoom text fades and no crosshair takes it.
    const bool valid = radians > 0.0f && std::isfinite(radians);
    if (valid) {
        if (auto* radar = GetWindowAs<Radar>(HUDRole::kRadar)) {
            radar->SetFieldOfView(radians);
        }
        for (auto& [name, crosshair] : mCrosshairs) {
            crosshair->SetFieldOfView(radians);
        }
    }
    if (mZoomText != nullptr) {
        // A fade still running from the previous change is cancelled first, so that two effectors
        // do not pull the opacity in different directions.
        mContext.uiManager.CancelEffectorsForTarget(mZoomText);
        // The magnification is rounded down to whole steps. Half the default field of view gives
        // 2, while two thirds of it gives 1.5, hence 1, and the text fades out as if there were no
        // zoom.
        const double magnification =
            valid ? std::floor(static_cast<double>(kDefaultFieldOfView) / radians) : 0.0;
        if (magnification <= 1.0) {
            FILE_LOCAL::FadeTo(mContext.uiManager, mZoomText, 0.0f, FILE_LOCAL::kZoomFadeSpeed);
        } else {
            FILE_LOCAL::FadeTo(mContext.uiManager, mZoomText, FILE_LOCAL::kZoomOpacity,
                               FILE_LOCAL::kZoomFadeSpeed);
            // A tiny field of view can give a quotient beyond int32_t, so it is capped at that
            // type's maximum before the cast.
            const auto times = static_cast<int32_t>(std::min(magnification, 2147483647.0));
            char16_t text[FILE_LOCAL::kZoomTextSize];
            (void)mContext.strings.Format(text, FILE_LOCAL::kZoomTextSize, "@Zoom", times);
            mZoomText->SetLocalText(text);
        }
    }
    // An invalid value is stored as well, so the next valid one differs from it and is applied,
    // even if it equals the one in use before.
    mFieldOfView = radians;
}

// An empty name only makes the widget transparent and leaves the old string in it. The name is
// remembered in mTargetName even when there is no widget to show it.
void HUD::SetTargetName(const std::u16string& text) {
    if (mTargetNameText != nullptr) {
        if (text.empty()) {
            mTargetNameText->SetOpacity(0.0f);
        } else {
            mTargetNameText->SetOpacity(1.0f);
            mTargetNameText->SetLocalText(text);
        }
    }
    mTargetName = text;
}

void HUD::AddDebugLine(const std::string& text, int32_t colour) {
    if (mDebugText == nullptr) {
        return;
    }
    // The colour is written as six hex digits in front of the text, red first: 0x00FF8000 gives
    // FF8000. The top byte is ignored. Unsigned bits keep the shifts free of sign extension.
    const auto bits = static_cast<uint32_t>(colour);
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "\\#%02X%02X%02X", (bits >> 16) & 0xFF, (bits >> 8) & 0xFF,
                  bits & 0xFF);
    // The whole text is read back and written again with the new line at its end, so lines appear
    // in the order of the calls.
    std::u16string line = mDebugText->GetLocalText();
    line += ToWideString(prefix);
    line += ToWideString(text);
    line += u'\n';
    mDebugText->SetLocalText(line);
    // Adding a line is what brings the panel back after ClearDebugText hid it, so an update
    // without lines shows no empty panel.
    if (mDebugPanel != nullptr) {
        mDebugPanel->SetVisible(true);
    }
}

void HUD::ClearDebugText() {
    if (mDebugPanel != nullptr) {
        mDebugPanel->SetVisible(false);
    }
    if (mDebugText != nullptr) {
        mDebugText->SetLocalText(std::u16string());
    }
}

// The two windows are looked up separately, so one is still refreshed when the other is missing.
void HUD::RefreshShortcutBar() {
    if (auto* shortcuts = GetWindowAs<HUDShortcutsOverlay>(HUDRole::kShortcutPage)) {
        shortcuts->Refresh();
    }
    if (auto* items = GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems)) {
        items->Refresh();
    }
}

void HUD::HideActionProgress() {
    ShowActionProgressBar(false, 0);
}

// Object views are closed before the table's windows are hidden. The rows named in the loop stay
// up, so a new window that should survive this reset must be added to that condition.
void HUD::CloseAllWindowsAndReset() {
    CloseAllObjectViews();
    for (const HUDWindowRow& row : GetHUDWindowTable()) {
        // The shortcut page belongs to the active-item overlay, which stays.
        if (row.role == HUDRole::kShortcutPage || row.role == HUDRole::kActiveItems ||
            row.role == HUDRole::kStatusOverlay || row.role == HUDRole::kIME) {
            continue;
        }
        // A window without a widget has nothing on screen and is passed over.
        if (HUDWindow* window = GetWindow(row.role); window != nullptr && window->GetWidget()) {
            window->Hide();
        }
    }
    mLastMaxHealthAdjustment = 0;
}

void HUD::ResetCharacterPanes() {
    if (auto* character = GetWindowAs<CharacterInfoOverlay>(HUDRole::kCharacterPane)) {
        character->Reset();
    }
    if (auto* progress = GetWindowAs<HUDAwardProgress>(HUDRole::kAwardProgress)) {
        progress->ResetRows(false);
    }
}

// Without a radar window the request is dropped and nothing is kept for later; the two radar
// methods below work the same way.
void HUD::IncreaseRadarRange() {
    if (auto* radar = GetWindowAs<Radar>(HUDRole::kRadar)) {
        radar->IncreaseRange();
    }
}

void HUD::DecreaseRadarRange() {
    if (auto* radar = GetWindowAs<Radar>(HUDRole::kRadar)) {
        radar->DecreaseRange();
    }
}

void HUD::RefreshRadarSettings() {
    if (auto* radar = GetWindowAs<Radar>(HUDRole::kRadar)) {
        radar->ApplyUserSettings();
    }
}
