/*
 * Runs the options window: it binds the tabs and pages, routes widget events to the page that owns
 * them, and guards against losing edits on closing. Attach binds and registers the widgets, Open
 * takes a settings snapshot and shows the window, and each callback offers its widget to the page
 * helpers in turn until one claims it. Unsaved state is spread over this window's own flag, the
 * key map and the joystick page; AnyChanges combines them. Hiding with changes pending opens a
 * question whose answer either saves or restores the snapshot.
 */
#include "knclient/options/VideoUI.h"

#include "core/diagnostics/Log.h"
#include "knclient/input/Joystick.h"
#include "knclient/input/KeyMapManager.h"
#include "knclient/options/KeyMapUI.h"
#include "knclient/options/KeyMapUIHost.h"
#include "knclient/options/KeyMapUIRows.h"
#include "knclient/options/Settings.h"
#include "knclient/options/VideoJoystickUI.h"
#include "knclient/options/VideoUIHost.h"
#include "ui/UIPage.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

namespace {

struct PageNames {
    const char* tab;
    const char* page;
    const char* helpTopic;
};
// Rows are indexed by page number, so their order must match the page constants: the same index
// picks the tab, the page widget and the help topic.
constexpr PageNames kPageNames[VideoUI::kPageCount] = {
    {"KeymapCheckbox", "KeymapOptionsPage", "OptionsKeymap"},
    {"VideoCheckbox", "VideoOptionsPage", "OptionsVideo"},
    {"SoundCheckbox", "SoundOptionsPage", "OptionsSound"},
    {"OptionsCheckbox", "GeneralOptionsPage", "OptionsOther"},
    {"ColorCheckbox", "ColorOptionsPage", "OptionsColor"},
    {"JoystickConfigCheckbox", "JoystickConfigPage", "OptionsJoystickConfig"},
};

// The option groups each page's Defaults button resets.
constexpr int32_t kVideoGroup = 1;
constexpr int32_t kSoundGroup = 6;
// The mouse and joystick groups have no Defaults case of their own; the key-map page's button
// resets both together with the keys.
constexpr int32_t kMouseGroup = 7;
constexpr int32_t kJoystickGroup = 8;
constexpr int32_t kGameGroup = 9;
constexpr int32_t kColorGroup = 10;

}  // namespace

VideoUI::VideoUI(KeyMapUIHost& keys, VideoUIHost& host, KeyMapManager& keyMaps,
                 ColorManager& colours)
    : mKeys(keys), mHost(host), mKeyMaps(keyMaps), mColor(colours) {
    // Without settings at construction there is no joystick window, which is why its uses test for
    // null.
    if (Settings* settings = keys.GetSettings()) {
        mJoystick = std::make_unique<VideoJoystickUI>(*settings);
    }
}

VideoUI::~VideoUI() {
    VideoUI::DetachWidget();
    mJoystick.reset();
}

Settings* VideoUI::TheSettings() const {
    return mKeys.GetSettings();
}

// Looks up a widget below the page and, unless handle is false, also registers this window for its
// events. The result is null when the page lacks the widget, so callers keep the pointer and test
// it before use.
template <class T>
T* VideoUI::Bind(const char* path, bool handle) {
    T* widget = keymapui::Find<T>(mPage.Get(), path);
    if (handle) {
        Register(widget);
    }
    return widget;
}

UIWidget* VideoUI::FindWidget(const char* path) const {
    // Images and texts the window only shows or hides, of whatever kind.
    return static_cast<UIWidget*>(keymapui::FindTyped(mPage.Get(), path, UITypeId::Widget));
}

void VideoUI::Register(UIWidget* widget) {
    // The callback test keeps a widget reached by two routes from being registered twice, so each
    // entry in mRegistered stands for one callback to remove.
    if (widget == nullptr || widget->HasCallback(this)) {
        return;
    }
    widget->AddCallback(this);
    mRegistered.emplace_back(widget);
}

void VideoUI::UnregisterAll() {
    for (const UIRef<UIWidget>& widget : mRegistered) {
        widget->RemoveCallback(this);
    }
    mRegistered.clear();
}

bool VideoUI::AttachWidget(UIWidget* page) {
    if (page != nullptr) {
        mPage.Reset(page);
        (void)HUDWindow::AttachWidget(page);
        // The page itself is registered because OnShow and OnHide compare their widget with it to
        // recognise the opening and closing of the whole window.
        Register(page);
        for (int32_t i = 0; i < kPageCount; ++i) {
            mTabs[static_cast<size_t>(i)] = Bind<UICheckbox>(kPageNames[i].tab);
            // The pages are bound without a callback; ShowPage only switches their visibility.
            mPages[static_cast<size_t>(i)] = Bind<UIPage>(kPageNames[i].page, false);
        }
        mHelpButton = Bind<UIButton>("HelpButton");
        mCancelButton = Bind<UIButton>("CancelButton");
        mBackground = FindWidget("Background");
        mFrontendBackground = FindWidget("FrontendBackground");
        mWarningText = FindWidget("WarningText");
        // The warning text may sit directly on the window or inside the video page; the first
        // place found wins.
        if (mWarningText == nullptr) {
            mWarningText = FindWidget("VideoOptionsPage.WarningText");
        }
        // The named configurations.
        mConfigurationName = Bind<UITextbox>("LoadSave.ConfigurationName");
        mSaveButton = Bind<UIButton>("LoadSave.SaveButton");
        mDefaultButton = Bind<UIButton>("LoadSave.DefaultButton");
        mLoadButton = Bind<UIButton>("LoadSave.LoadButton");
        mDeleteButton = Bind<UIButton>("LoadSave.DeleteButton");
        BindLoadDialog();
        RefreshConfigurationName();
        // The key-map page.
        if (auto* keymap = static_cast<UIPage*>(mPages[kKeymapPage])) {
            mKeyMap = std::make_unique<KeyMapUI>(mKeys, mKeyMaps);
            mKeyMap->AttachPage(keymap);
        }
        AttachVideoPage();
        // The three page helpers add their widgets to one list, which is registered in a single
        // pass once they are all bound.
        std::vector<UIWidget*> general;
        mGeneral.Bind(static_cast<UIPage*>(mPages[kGeneralPage]), general);
        mColor.Bind(static_cast<UIPage*>(mPages[kColorPage]), general);
        mSound.Bind(static_cast<UIPage*>(mPages[kSoundPage]), general);
        // The voice client is the offline one: it lists no devices.
        mSound.BuildLists(mHost, {});
        for (UIWidget* widget : general) {
            Register(widget);
        }
        // The joystick page, with its tab only while a controller exists.
        DirectInputJoystick* joystick = mKeys.GetJoystick();
        if (UICheckbox* tab = mTabs[kJoystickPage]) {
            tab->SetEnabled(joystick != nullptr && joystick->GetDeviceCount() > 0);
        }
        // The joystick page is attached even when no controller is present; in that case only its
        // tab is disabled.
        if (mJoystick != nullptr && mPages[kJoystickPage] != nullptr) {
            (void)mJoystick->AttachWidget(mPages[kJoystickPage]);
        }
        SetHoverOpacity(1.0f);
        (void)LoadLayout();
    }
    SetFlag(kWholeRootBounds | kNeedsMouse, true);
    SetKeyboardMode(kKeyboardWhileActive);
    UpdateInputMode();
    ShowPage(kKeymapPage);
    return true;
}

// The layout is saved first, while the page is still attached. Callbacks are removed before the
// widget pointers are cleared, and the page reference goes last because the base detach still
// works on it. The key-map object is destroyed here and made anew by the next attach, whereas the
// joystick window is only detached and lives until the destructor.
void VideoUI::DetachWidget() {
    (void)SaveLayout();
    CloseSaveQuestion();
    RemovePendingEvent();
    CloseResolutionQuestion();
    mVideo.Clear();
    mGeneral.Clear();
    mColor.Clear();
    mSound.Clear();
    UnregisterAll();
    if (mKeyMap != nullptr) {
        mKeyMap->DetachPage();
        mKeyMap.reset();
    }
    if (mJoystick != nullptr) {
        mJoystick->DetachWidget();
    }
    mTabs.fill(nullptr);
    mPages.fill(nullptr);
    mHelpButton = mCancelButton = mSaveButton = mDefaultButton = nullptr;
    mLoadButton = mDeleteButton = mLoadOk = mLoadDelete = mLoadCancel = nullptr;
    mLoadDialog = nullptr;
    mLoadList = nullptr;
    mConfigurationName = nullptr;
    mBackground = mFrontendBackground = mWarningText = nullptr;
    if (mPage) {
        // The base hides the page: that is no close by the player to ask
        // about (the module may be going away).
        mDetaching = true;
        HUDWindow::DetachWidget();
        mDetaching = false;
        mPage.Reset();
    }
}

void VideoUI::OnInputModeChanged(bool keyboard) {
    mKeys.SetKeyboardCapture(keyboard);
}

// Only the current page gets per-frame work. When the key map asks for joystick setup the page
// changes at once, but the joystick's own update starts with the next call, as it is in the other
// branch.
void VideoUI::Update(uint32_t now) {
    if (mCurrentPage == kKeymapPage && mKeyMap != nullptr) {
        mKeyMap->Update(now);
        if (mKeyMap->TakeJoystickConfigureRequest()) {
            ShowPage(kJoystickPage);
        }
    } else if (mCurrentPage == kJoystickPage && mJoystick != nullptr) {
        mJoystick->Update();
    }
}

void VideoUI::Open(int32_t page, bool frontEnd) {
    if (Settings* settings = TheSettings()) {
        // Taken before the player can edit, since this is the state that AnswerSaveQuestion puts
        // back when the changes are refused.
        settings->TakeSnapshot();
    }
    mFrontEnd = frontEnd;
    if (KorvaneUIHud* hud = GetHUD()) {
        hud->CaptureMouseCursor();
    }
    if (mBackground != nullptr && mFrontendBackground != nullptr) {
        mBackground->SetVisible(!frontEnd);
        mFrontendBackground->SetVisible(frontEnd);
    }
    FillEmptyResolutionList();
    // A page number outside this range, kNoPage included, keeps the page that was current before.
    if (page >= 0 && page < kNoPage) {
        ShowPage(page);
    }
    (void)SetVisible(true);
}

// An invalid page number changes nothing. Otherwise exactly one index is checked and visible, and
// tabs or pages that were not found are skipped.
void VideoUI::ShowPage(int32_t page) {
    if (page < 0 || page >= kPageCount) {
        return;
    }
    for (int32_t i = 0; i < kPageCount; ++i) {
        if (UICheckbox* tab = mTabs[static_cast<size_t>(i)]) {
            tab->SetChecked(i == page);
        }
        if (UIWidget* widget = mPages[static_cast<size_t>(i)]) {
            widget->SetVisible(i == page);
        }
    }
    // The joystick widgets are filled again from the working tables on each showing, because a
    // Revert made in the meantime updates the tables and the preview but no widget.
    if (page == kJoystickPage && mJoystick != nullptr) {
        mJoystick->ShowCurrentDevice();
    }
    mCurrentPage = page;
}

void VideoUI::OnShow(UIWidget* widget) {
    const bool own = widget != nullptr && widget == mPage.Get();
    // With unsaved edits pending the refresh is skipped, as filling the pages from the settings
    // again could replace what the player has entered. The colour list is built just once, on the
    // first showing that gets here.
    if (own && !mUnsaved) {
        if (mFirstShow) {
            mColor.BuildList();
        }
        mFirstShow = false;
        RefreshConfigurationName();
        if (mWarningText != nullptr) {
            mWarningText->SetVisible(true);
        }
        if (mKeyMap != nullptr) {
            mKeyMap->RefreshMouseWidgets();
        }
        RefreshSoundPage();
        RefreshVideoPage();
        RefreshGeneralPage();
        RefreshColorPage();
    }
    if (mCurrentPage == kKeymapPage && mKeyMap != nullptr && mPages[kKeymapPage] != nullptr) {
        mKeyMap->OnShow(mPages[kKeymapPage]);
    }
    if (own) {
        mKeys.SetKeyboardCapture(true);
    }
}

// The key map and the joystick page keep changed flags of their own; mUnsaved covers the other
// pages.
bool VideoUI::AnyChanges() const {
    return mUnsaved || (mKeyMap != nullptr && mKeyMap->IsChanged()) ||
           (mJoystick != nullptr && mJoystick->IsChanged());
}

void VideoUI::OnHide(UIWidget* widget) {
    if (mDetaching || widget == nullptr || widget != mPage.Get()) {
        return;
    }
    // With changes pending the keyboard stays captured and the key map is not told of the hiding;
    // both wait until the page is hidden with no changes left.
    if (AnyChanges()) {
        ShowSaveQuestion();
        return;
    }
    mKeys.SetKeyboardCapture(false);
    if (mCurrentPage == kKeymapPage && mKeyMap != nullptr && mPages[kKeymapPage] != nullptr) {
        mKeyMap->OnHide(mPages[kKeymapPage]);
    }
    if (mFrontEnd) {
        if (KorvaneUIHud* hud = GetHUD()) {
            hud->CaptureMouseCursor();
        }
    }
}

void VideoUI::ShowSaveQuestion() {
    // Closing can be asked for repeatedly, by the Cancel button or by hiding the page, but only
    // one question is open at a time.
    if (IsSaveQuestionOpen()) {
        return;
    }
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    UIText* text = nullptr;
    if (!mKeys.ShowMessageDialog(mFrontEnd ? kFrontEndDialog : kGameDialog, "@SaveOptionsOnExit",
                                 ok, cancel, text)) {
        return;
    }
    mExitOk.Reset(ok);
    mExitCancel.Reset(cancel);
    SetWidgetsListening({ok, cancel}, this, true);
}

void VideoUI::CloseSaveQuestion() {
    for (UIRef<UIButton>* button : {&mExitOk, &mExitCancel}) {
        if (*button) {
            (*button)->RemoveCallback(this);
            button->Reset();
        }
    }
}

void VideoUI::AnswerSaveQuestion(bool save) {
    // The pressed button identifies the dialog to hide, so it is fetched before CloseSaveQuestion
    // drops both references.
    UIButton* pressed = save ? mExitOk.Get() : mExitCancel.Get();
    mHost.HideDialogOf(pressed);
    if (save) {
        // The save of the named configuration, name checks included.
        OnButtonPressed(mSaveButton);
        mUnsaved = false;
        if (mJoystick != nullptr) {
            mJoystick->ClearChanged();
        }
    } else {
        // General-page edits are written to the settings as they are made, so refusing them means
        // restoring the snapshot. The joystick page edits a working copy instead, which its
        // Discard replaces with the saved tables.
        if (Settings* settings = TheSettings()) {
            settings->RestoreSnapshot(mFrontEnd);
        }
        if (mKeyMap != nullptr) {
            mKeyMap->Discard();
        }
        if (mJoystick != nullptr) {
            mJoystick->Discard();
            mJoystick->ClearChanged();
        }
        mUnsaved = false;
    }
    // By now mUnsaved and the joystick flag are cleared and the question's buttons released.
    // Hiding the page earlier would make OnHide find those changes and ask again.
    CloseSaveQuestion();
    (void)SetVisible(false);
    if (save) {
        mKeys.RefreshKeyLabels();
    }
}

void VideoUI::OnButtonPressed(UIWidget* button) {
    // Buttons missing from the page are stored as null, so a null argument would match the first
    // of them in the comparisons below.
    if (button == nullptr) {
        return;
    }
    // The exit question's buttons are tested before the window's own. Each test that matches ends
    // the search, and a button nobody claims goes to the load dialog at the end.
    if (mExitOk && button == mExitOk.Get()) {
        AnswerSaveQuestion(true);
        return;
    }
    if (mExitCancel && button == mExitCancel.Get()) {
        AnswerSaveQuestion(false);
        return;
    }
    if (ResolutionButtonPressed(button)) {
        return;
    }
    if (Settings* settings = TheSettings();
        settings != nullptr && mColor.OnButton(button, *settings)) {
        return;
    }
    if (button == mHelpButton) {
        // The topic follows the page, for example "OptionsSound" on the sound page; a page number
        // outside the table falls back to the general "Options" topic.
        const char* topic = mCurrentPage >= 0 && mCurrentPage < kPageCount
                                ? kPageNames[mCurrentPage].helpTopic
                                : "Options";
        mHost.ShowHelpTopic(topic, mFrontEnd);
        return;
    }
    if (button == mCancelButton) {
        // With changes pending, Cancel only opens the question and the window stays until it is
        // answered; otherwise it hides at once.
        if (AnyChanges()) {
            ShowSaveQuestion();
        } else {
            mUnsaved = false;
            Hide();
        }
        if (mConfigurationName != nullptr) {
            mConfigurationName->SetFocused(false);
        }
        return;
    }
    if (button == mDefaultButton) {
        RestoreDefaults();
        return;
    }
    if (button == mSaveButton) {
        PressSave();
        return;
    }
    if (button == mLoadButton) {
        OpenLoadDialog();
        return;
    }
    if (button == mDeleteButton) {
        DeleteNamed();
        return;
    }
    (void)LoadDialogEvent(button, false);
}

void VideoUI::OnCheckboxPressed(UIWidget* checkbox) {
    if (VideoCheckboxPressed(checkbox)) {
        return;
    }
    // The sound page has three answers: kChanged claims the box and marks unsaved changes, kYes
    // claims it without marking, and kNo passes it on to the next page.
    switch (mSound.OnCheckbox(checkbox, TheSettings(), mHost)) {
        case VideoUISoundPage::Handled::kChanged:
            mUnsaved = true;
            return;
        case VideoUISoundPage::Handled::kYes:
            return;
        case VideoUISoundPage::Handled::kNo:
            break;
    }
    if (mColor.OnSwatch(checkbox)) {
        mUnsaved = true;
        return;
    }
    if (mGeneral.Owns(checkbox)) {
        mUnsaved = true;
        if (Settings* settings = TheSettings()) {
            mGeneral.ApplyOne(*settings, checkbox);
        }
        return;
    }
    for (int32_t i = 0; i < kPageCount; ++i) {
        // Switching tabs is no edit, so mUnsaved stays as it was. The null test keeps a null
        // argument from matching a tab that was not found.
        if (checkbox != nullptr && checkbox == mTabs[static_cast<size_t>(i)]) {
            ShowPage(i);
            return;
        }
    }
}

void VideoUI::OnDropdownboxSelect(UIWidget* dropdown) {
    if (VideoDropdownSelected(dropdown)) {
        return;
    }
    // Unlike the checkbox handler, this treats any answer but kNo as a change.
    if (mSound.OnDropdown(dropdown, TheSettings(), mHost) != VideoUISoundPage::Handled::kNo) {
        mUnsaved = true;
        return;
    }
    if (!mGeneral.Owns(dropdown)) {
        return;
    }
    mUnsaved = true;
    if (Settings* settings = TheSettings()) {
        mGeneral.ApplyOne(*settings, dropdown);
    }
}

void VideoUI::OnListboxSelect(UIWidget* listbox) {
    // Selecting an entry only updates the dialog's buttons; a double click goes to LoadDialogEvent
    // instead.
    if (listbox != nullptr && listbox == mLoadList) {
        RefreshLoadButtons();
        return;
    }
    if (const Settings* settings = TheSettings()) {
        (void)mColor.OnListSelect(listbox, *settings);
    }
}

void VideoUI::OnListboxDoubleClick(UIWidget* listbox) {
    (void)LoadDialogEvent(listbox, true);
}

void VideoUI::OnSliderbarChanged(UIWidget* slider) {
    if (slider == nullptr) {
        return;
    }
    (void)mColor.OnSlider(slider);
    (void)mSound.OnSlider(slider, TheSettings(), mHost);
    // Every slider of the window marks unsaved changes and writes the
    // video page.
    mUnsaved = true;
    ApplyVideoPage();
}

void VideoUI::OnTextboxChanged(UIWidget* textbox) {
    if (mColor.OnInput(textbox)) {
        return;
    }
    if (const auto handled = mSound.OnTextbox(textbox, TheSettings(), mHost);
        handled != VideoUISoundPage::Handled::kNo) {
        // A flag already set stays set. Otherwise the edit counts only when there are settings to
        // hold it.
        mUnsaved = mUnsaved || TheSettings() != nullptr;
        return;
    }
    if (textbox == nullptr || textbox != mConfigurationName) {
        return;
    }
    // The built-in configuration is neither saved over nor deleted.
    const bool builtIn = IsDefaultName(mConfigurationName->GetLocalText());
    for (UIButton* button : {mSaveButton, mDeleteButton}) {
        if (button != nullptr) {
            button->SetEnabled(!builtIn);
        }
    }
}

// Resets the groups of the current page only. Presets are applied before the refresh, because the
// widgets are filled from the settings and would otherwise show the old values.
void VideoUI::RestoreDefaults() {
    Settings* settings = TheSettings();
    switch (mCurrentPage) {
        case kKeymapPage:
            if (mKeyMap != nullptr) {
                mKeyMap->ResetToDefaults();
            }
            if (settings != nullptr) {
                settings->ApplyPreset(kMouseGroup, true);
                settings->ApplyPreset(kJoystickGroup, true);
            }
            if (mKeyMap != nullptr) {
                // Both this refresh and the joystick reload below come after the presets, since
                // they take up the values just reset.
                mKeyMap->RefreshMouseWidgets();
            }
            // The joystick page's tables follow the defaults, or its next
            // apply would write the old tables back over them.
            if (mJoystick != nullptr) {
                mJoystick->Reload();
            }
            break;
        case kVideoPage:
            if (settings != nullptr) {
                settings->ApplyPreset(kVideoGroup, true);
            }
            RefreshVideoPage();
            break;
        case kSoundPage:
            if (settings != nullptr) {
                settings->ApplyPreset(kSoundGroup, true);
            }
            RefreshSoundPage();
            break;
        case kGeneralPage:
            if (settings != nullptr) {
                settings->ApplyPreset(kGameGroup, true);
            }
            RefreshGeneralPage();
            break;
        case kColorPage:
            if (settings != nullptr) {
                settings->ApplyPreset(kColorGroup, true);
            }
            RefreshColorPage();
            break;
        // The joystick page has no case, so pressing Defaults there changes nothing.
        default:
            break;
    }
}

void VideoUI::RefreshSoundPage() {
    if (const Settings* settings = TheSettings()) {
        mSound.Refresh(*settings, mHost);
    }
}

void VideoUI::ApplySoundPage(bool tracksOnly) {
    if (Settings* settings = TheSettings()) {
        mSound.Apply(*settings, tracksOnly);
    }
}

void VideoUI::RefreshColorPage() {
    if (const Settings* settings = TheSettings()) {
        mColor.Refresh(*settings);
    }
}

void VideoUI::RefreshGeneralPage() {
    if (const Settings* settings = TheSettings()) {
        mGeneral.Refresh(*settings);
    }
}

void VideoUI::ApplyGeneralPage() {
    // The settings are written first so that the radar, refreshed afterwards, picks up the new
    // values.
    if (Settings* settings = TheSettings()) {
        mGeneral.Apply(*settings);
    }
    // The radar keeps its own copy of the range and rotate options.
    if (KorvaneUIHud* hud = GetHUD()) {
        hud->RefreshRadarSettings();
    }
}

void VideoUIWindow::Attach(UIPage* page) {
    (void)mWindow->AttachWidget(page);
}

// The key-map object lives only from an attach to the next detach, so a caller should ask again
// rather than keep the pointer.
KorvaneUIKeyEditor* VideoUIWindow::GetKeyEditor() {
    return mWindow->GetKeyMapUI();
}
