/*
 * Handles input on the options window's video page and the trial period of a new resolution. Most
 * changes end in ApplyVideoPage, which sends the size through ApplyResolution and the rest through
 * mVideo. In a running game the new size is set at once, a question is shown and a two-stage timer
 * starts: OK keeps the size, while Cancel or the end of the countdown leads to RevertResolution.
 * The previous size, the pending event with its manager and the two button references carry this
 * state between the calls.
 */
#include <algorithm>

#include "core/diagnostics/Log.h"
#include "game_engine/Engine3dGlobals.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoUI.h"
#include "knclient/options/VideoUIHost.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"

namespace {

// The switch is shown at once; the question's countdown starts a moment
// later, so the first frame at the new size does not eat into it.
constexpr int32_t kCountdownEvent = 0;
constexpr int32_t kSwitchedEvent = 1;
constexpr uint32_t kSwitchedDelayMs = 100;
// Starts after the 100 ms delay, so an unanswered question reverts the size about 10100 ms after
// the switch.
constexpr uint32_t kCountdownMs = 10000;

}  // namespace

void VideoUI::AttachVideoPage() {
    std::vector<UIWidget*> handled;
    mVideo.Bind(static_cast<UIPage*>(mPages[kVideoPage]), handled);
    for (UIWidget* widget : handled) {
        Register(widget);
    }
    if (mVideo.resolution != nullptr) {
        mVideo.BuildResolutions(mHost.GetDisplayModes());
    }
    mVideo.ShowSubPage(false);
}

// The host has no modes to offer without a drawing device, so the list built on attaching can be
// empty and is tried again here. A filled list is left as it is.
void VideoUI::FillEmptyResolutionList() {
    if (mVideo.resolution != nullptr && mVideo.resolutions != nullptr &&
        mVideo.resolutions->GetChildCount() == 0) {
        mVideo.BuildResolutions(mHost.GetDisplayModes());
    }
}

void VideoUI::RefreshVideoPage() {
    if (Settings* settings = TheSettings()) {
        mVideo.Refresh(*settings, mHost.GetEngineOptions());
    }
}

// Writes the whole page even if one control changed. ApplyResolution returns early when the
// selected size is already the current one, so pressing a check box does not by itself raise the
// question.
void VideoUI::ApplyVideoPage() {
    Settings* settings = TheSettings();
    if (settings == nullptr) {
        return;
    }
    ApplyResolution();
    mVideo.Apply(*settings, mHost.GetEngineOptions(), mFrontEnd);
}

bool VideoUI::VideoCheckboxPressed(UIWidget* checkbox) {
    if (checkbox == nullptr || mVideo.page == nullptr) {
        return false;
    }
    if (checkbox == mVideo.generalTab || checkbox == mVideo.advancedTab) {
        mVideo.ShowSubPage(checkbox == mVideo.advancedTab);
        return true;
    }
    if (checkbox == mVideo.textureAll) {
        mVideo.SetAllTextureClasses(mVideo.textureAll->IsChecked());
        mUnsaved = true;
        return true;
    }
    const bool textureClass = mVideo.IsTextureClass(checkbox);
    // A negative switch index means the box is not one of the page's switches, so the press is
    // left for others.
    if (!textureClass && mVideo.SwitchIndex(checkbox) < 0 && checkbox != mVideo.fullScreen) {
        return false;
    }
    ApplyVideoPage();
    mUnsaved = true;
    // Keeps the "all" box in step: it is checked only while AllTextureClassesOn reports true.
    if (textureClass && mVideo.textureAll != nullptr) {
        mVideo.textureAll->SetChecked(mVideo.AllTextureClassesOn());
    }
    return true;
}

bool VideoUI::VideoDropdownSelected(UIWidget* dropdown) {
    if (dropdown == nullptr || mVideo.page == nullptr) {
        return false;
    }
    const auto* box = As<UIDropdownbox>(dropdown);
    const bool ours = box != nullptr && (box == mVideo.quality || box == mVideo.adaptiveLod ||
                                         box == mVideo.resolution || box == mVideo.colorDepth ||
                                         box == mVideo.particle || box == mVideo.textureQuality ||
                                         box == mVideo.flora || box == mVideo.texturePreload ||
                                         box == mVideo.reservedMemory || box == mVideo.cullAnims);
    if (!ours) {
        return false;
    }
    Settings* settings = TheSettings();
    // The drop-down belongs to this page, so it counts as handled even when there is nothing to
    // write to.
    if (settings == nullptr) {
        return true;
    }
    mUnsaved = true;
    const int32_t row = box->GetSelectedItemIndex();
    if (box == mVideo.quality) {
        // Rows count from 0 and presets from 1, so row 2 applies preset 3. The refresh then shows
        // the values the preset has set.
        settings->ApplyPreset(row + 1, false);
        RefreshVideoPage();
    } else if (box == mVideo.adaptiveLod) {
        // This value lives in the engine's options and their own file, not in the settings. A
        // negative rate leaves the current one in place.
        if (engine3d::Engine3dGlobals* engine = mHost.GetEngineOptions()) {
            const int32_t fps = VideoUIVideoPage::AdaptiveLodFps(row);
            if (fps >= 0) {
                engine->adaptiveLodFps = static_cast<float>(fps);
            }
            (void)engine->WriteOptionsFile();
        }
    } else {
        ApplyVideoPage();
        RefreshVideoPage();
    }
    return true;
}

void VideoUI::ApplyResolution() {
    Settings* settings = TheSettings();
    if (settings == nullptr || mVideo.resolution == nullptr) {
        return;
    }
    const int32_t width = settings->GetCurrent().width;
    const int32_t height = settings->GetCurrent().height;
    const auto selected = mVideo.SelectedResolution();
    if (!selected.has_value()) {
        return;
    }
    const auto [newWidth, newHeight] = *selected;
    if (newWidth == width && newHeight == height) {
        return;
    }
    // Taken from the current size before SetResolution replaces it; RevertResolution depends on
    // these two values.
    mPreviousWidth = width;
    mPreviousHeight = height;
    if (mFrontEnd) {
        // The front end keeps its own size: the game's takes effect when the
        // first map loads.
        settings->SetPendingWidth(newWidth);
        settings->SetPendingHeight(newHeight);
        return;
    }
    settings->SetResolution(newWidth, newHeight);
    // One question at a time: a second change restarts the countdown.
    RemovePendingEvent();
    CloseResolutionQuestion();
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    UIText* text = nullptr;
    // If the dialog cannot be shown, the countdown below still runs and brings the old size back,
    // since nobody can confirm the new one.
    if (mKeys.ShowMessageDialog(kGameDialog, "@ConfirmResolution", ok, cancel, text)) {
        mConfirmOk.Reset(ok);
        mConfirmCancel.Reset(cancel);
        for (UIButton* button : {ok, cancel}) {
            if (button != nullptr) {
                button->AddCallback(this);
            }
        }
    }
    TimedEventManager* events = mHost.GetTimedEvents();
    // Without a scheduler nothing reverts by itself, but the buttons of a shown question still
    // work.
    if (events == nullptr) {
        klog::Warning("VideoUI", "ApplyResolution",
                      "No game clock: the new resolution is kept without a countdown");
        return;
    }
    // Kept because OnTimedEvent needs the same manager to start the second stage.
    mPendingManager = events;
    mPendingEvent = events->AddTimedEvent(kSwitchedEvent, kSwitchedDelayMs, 0, 0, 0, this);
}

bool VideoUI::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event == nullptr) {
        return true;
    }
    if (event->type == kSwitchedEvent) {
        mPendingEvent =
            mPendingManager != nullptr
                ? mPendingManager->AddTimedEvent(kCountdownEvent, kCountdownMs, 0, 0, 0, this)
                : nullptr;
    } else if (event->type == kCountdownEvent) {
        // This event has just fired, so it is forgotten here and not removed from the manager.
        mPendingEvent = nullptr;
        RevertResolution();
    }
    return true;
}

void VideoUI::RemovePendingEvent() {
    // Still in the callback's list means still scheduled: a manager that
    // went away first has emptied the list.
    if (mPendingEvent != nullptr && mPendingManager != nullptr &&
        std::find(events.begin(), events.end(), mPendingEvent) != events.end()) {
        mPendingManager->RemoveTimedEvent(mPendingEvent, this);
    }
    mPendingEvent = nullptr;
}

// Only detaches from the buttons and drops the references; hiding the dialog is up to the callers,
// who need a button for that and so must do it first. The loop goes over pointers so that the
// members themselves are reset and not copies.
void VideoUI::CloseResolutionQuestion() {
    for (UIRef<UIButton>* button : {&mConfirmOk, &mConfirmCancel}) {
        if (*button) {
            (*button)->RemoveCallback(this);
            button->Reset();
        }
    }
}

bool VideoUI::ResolutionButtonPressed(UIWidget* button) {
    if (mConfirmOk && button == mConfirmOk.Get()) {
        mHost.HideDialogOf(button);
        CloseResolutionQuestion();
        RemovePendingEvent();
        return true;
    }
    if (mConfirmCancel && button == mConfirmCancel.Get()) {
        // Must come before the revert, which merely clears mPendingEvent: the event would
        // otherwise stay scheduled and fire later.
        RemovePendingEvent();
        RevertResolution();
        return true;
    }
    return false;
}

void VideoUI::RevertResolution() {
    if (Settings* settings = TheSettings()) {
        settings->SetResolution(mPreviousWidth, mPreviousHeight);
    }
    // Without this the list would still show the rejected size, and the next ApplyVideoPage would
    // switch to it again.
    mVideo.SelectResolution(mPreviousWidth, mPreviousHeight);
    if (mConfirmOk) {
        mHost.HideDialogOf(mConfirmOk.Get());
    }
    CloseResolutionQuestion();
    mPendingEvent = nullptr;
}
