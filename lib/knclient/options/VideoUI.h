#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TimedEvent.h"
#include "knclient/options/VideoUIColorPage.h"
#include "knclient/options/VideoUIGeneralPage.h"
#include "knclient/options/VideoUISoundPage.h"
#include "knclient/options/VideoUIVideoPage.h"
#include "knclient/ui/HUDWindow.h"
#include "knclient/ui/KorvaneUIScreens.h"

class ColorManager;
class KeyMapManager;
class KeyMapUI;
class KeyMapUIHost;
class Settings;
class UIButton;
class UICheckbox;
class UIListbox;
class UIPage;
class UITextbox;
class VideoJoystickUI;
class VideoUIHost;

// The options window: six pages chosen by a row of tab check boxes (key
// map, video, sound, general, colour, joystick), the named configurations,
// a snapshot of the options on every opening and the save-on-exit question
// when it closes with changes.  It hosts the key-binding editor and the
// joystick window.  Every value lives in the options object (Settings); a
// UI module without one still opens and closes the window.
class VideoUI : public HUDWindow, public TimedEventCallbackInterface {
public:
    enum Page : int32_t {
        kKeymapPage = 0,
        kVideoPage = 1,
        kSoundPage = 2,
        kGeneralPage = 3,
        kColorPage = 4,
        kJoystickPage = 5,
        kPageCount = 6,
        // Before a page is chosen; Open with it keeps the current page.
        kNoPage = 6,
    };
    // The save-on-exit dialog's flags: OK and Cancel, front end or game.
    static constexpr int32_t kFrontEndDialog = 3;
    static constexpr int32_t kGameDialog = 2;

    // The key maps and the colour table are the ones the window's maker
    // hands on (the UI module's context).
    VideoUI(KeyMapUIHost& keys, VideoUIHost& host, KeyMapManager& keyMaps, ColorManager& colours);
    ~VideoUI() override;
    VideoUI(const VideoUI&) = delete;
    VideoUI& operator=(const VideoUI&) = delete;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void OnInputModeChanged(bool keyboard) override;
    // The frame's step while the window's page is visible.
    virtual void Update(uint32_t now);

    void Open(int32_t page, bool frontEnd);
    void ShowPage(int32_t page);
    void RestoreDefaults();
    // The video page (VideoUIVideo.cpp).
    void RefreshVideoPage();
    // The resolution list from the device when it has no row yet: the window
    // is bound at the UI's start, before the display's device exists.
    void FillEmptyResolutionList();
    void ApplyVideoPage();
    void RevertResolution();
    void RefreshColorPage();
    void RefreshSoundPage();
    void ApplySoundPage(bool tracksOnly);
    const VideoUISoundPage& GetSoundPage() const { return mSound; }
    const VideoUIColorPage& GetColorPage() const { return mColor; }
    // The general page.
    void RefreshGeneralPage();
    void ApplyGeneralPage();
    bool IsResolutionPending() const { return mConfirmOk || mConfirmCancel; }
    const VideoUIVideoPage& GetVideoPage() const { return mVideo; }

    // Saves the options and key maps under the name box's configuration and
    // hides the window; only hides when nothing changed.
    void SaveConfiguration();

    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnCheckboxPressed(UIWidget* checkbox) override;
    void OnDropdownboxSelect(UIWidget* dropdown) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnListboxDoubleClick(UIWidget* listbox) override;
    void OnSliderbarChanged(UIWidget* slider) override;
    void OnTextboxChanged(UIWidget* textbox) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;

    // Read-outs.
    int32_t GetCurrentPage() const { return mCurrentPage; }
    bool IsFrontEndMode() const { return mFrontEnd; }
    bool HasUnsavedChanges() const { return mUnsaved; }
    bool IsSaveQuestionOpen() const { return mExitOk || mExitCancel; }
    KeyMapUI* GetKeyMapUI() const { return mKeyMap.get(); }
    VideoJoystickUI* GetJoystickUI() const { return mJoystick.get(); }

private:
    // The widget below the window's page, registered when it is one the
    // window handles; null when the markup lacks it.
    template <class T>
    T* Bind(const char* path, bool handle = true);
    UIWidget* FindWidget(const char* path) const;
    void Register(UIWidget* widget);
    void UnregisterAll();
    bool AnyChanges() const;
    void ShowSaveQuestion();
    void CloseSaveQuestion();
    void AnswerSaveQuestion(bool save);
    Settings* TheSettings() const;

    // Video page (VideoUIVideo.cpp).
    void AttachVideoPage();
    // The page's handlers; true when the widget was one of the page's.
    bool VideoCheckboxPressed(UIWidget* checkbox);
    bool VideoDropdownSelected(UIWidget* dropdown);
    bool ResolutionButtonPressed(UIWidget* button);
    void ApplyResolution();
    void CloseResolutionQuestion();
    void RemovePendingEvent();

    // Named configurations (VideoUIConfigurations.cpp).
    void RefreshConfigurationName();
    // The save button: the name's checks, then the save.
    void PressSave();
    // A refused name: the box takes the fallback and the message says why.
    void RefuseName(const char* key, const std::string& fallback);
    static bool IsDefaultName(const std::u16string& name);
    void BindLoadDialog();
    void OpenLoadDialog();
    // The load dialog's buttons and list; true when the widget is one.
    bool LoadDialogEvent(UIWidget* widget, bool doubleClick);
    void DeleteNamed();
    void LoadConfiguration();
    void RefreshLoadButtons();
    std::string NameBoxText() const;

    KeyMapUIHost& mKeys;
    VideoUIHost& mHost;
    // The process's key maps, whose user name follows the configuration;
    // taken when the window is made.
    KeyMapManager& mKeyMaps;
    UIRef<UIWidget> mPage;
    std::vector<UIRef<UIWidget>> mRegistered;
    std::array<UICheckbox*, kPageCount> mTabs{};
    std::array<UIWidget*, kPageCount> mPages{};
    UIButton* mHelpButton = nullptr;
    UIButton* mCancelButton = nullptr;
    UIButton* mSaveButton = nullptr;
    UIButton* mDefaultButton = nullptr;
    UIButton* mLoadButton = nullptr;
    UIButton* mDeleteButton = nullptr;
    UIWidget* mLoadDialog = nullptr;
    UIListbox* mLoadList = nullptr;
    UIButton* mLoadOk = nullptr;
    UIButton* mLoadDelete = nullptr;
    UIButton* mLoadCancel = nullptr;
    UITextbox* mConfigurationName = nullptr;
    UIWidget* mBackground = nullptr;
    UIWidget* mFrontendBackground = nullptr;
    UIWidget* mWarningText = nullptr;
    UIRef<UIButton> mExitOk;
    UIRef<UIButton> mExitCancel;

    VideoUIVideoPage mVideo;
    VideoUIGeneralPage mGeneral;
    VideoUIColorPage mColor;
    VideoUISoundPage mSound;
    UIRef<UIButton> mConfirmOk;
    UIRef<UIButton> mConfirmCancel;
    TimedEvent* mPendingEvent = nullptr;
    TimedEventManager* mPendingManager = nullptr;
    int32_t mPreviousWidth = 0;
    int32_t mPreviousHeight = 0;

    int32_t mCurrentPage = kNoPage;
    bool mFrontEnd = false;
    bool mUnsaved = false;
    bool mFirstShow = true;
    bool mDetaching = false;
    std::unique_ptr<KeyMapUI> mKeyMap;
    std::unique_ptr<VideoJoystickUI> mJoystick;
};

// The options window in the UI module's window slot.
class VideoUIWindow final : public KorvaneUIWindow {
public:
    explicit VideoUIWindow(std::unique_ptr<VideoUI> window) : mWindow(std::move(window)) {}

    void Attach(UIPage* page) override;
    void SetVisible(bool on) override { (void)mWindow->SetVisible(on); }
    bool IsVisible() const override { return mWindow->IsVisible(); }
    void Update(uint32_t now) override { mWindow->Update(now); }
    void Open(int32_t page, bool frontEnd) override { mWindow->Open(page, frontEnd); }
    void SaveConfiguration() override { mWindow->SaveConfiguration(); }
    KorvaneUIKeyEditor* GetKeyEditor() override;
    void RefreshVoiceControls() override { mWindow->RefreshSoundPage(); }
    VideoUI& GetWindow() const { return *mWindow; }

private:
    std::unique_ptr<VideoUI> mWindow;
};
