#pragma once
#include <cstdint>
#include <string>

#include "core/TimedEvent.h"
#include "core/text/StringRef.h"
#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIData;
class UIDataSource;
class UIListbox;
class UIPage;
class UIScrollbar;
class UIText;

// What the status window asks of the mission runner: whether a mission runs,
// cancelling it and the running step's skip buttons.  The runner's side
// implements it; without one no mission runs and the buttons do nothing.
class MissionStatusControls {
public:
    virtual ~MissionStatusControls() = default;
    virtual bool IsMissionRunning() = 0;
    // 0 when a mission was cancelled.
    virtual int CancelActiveMission() = 0;
    virtual void SkipForward() = 0;
    virtual void SkipBack() = 0;
    // The window goes away; the controls must forget it.
    virtual void OnStatusWindowGone() {}
};

// The window beside a running mission: its title, its objectives, a pane for
// its status messages (the half pane alone, the full pane with the
// objectives), a cancel button that closes once the mission ended, a list
// button and the skip buttons of steps that offer them.  The HUD makes it
// on the page "MissionStatus" and hides it; the runner drives it.
class MissionStatus : public HUDWindow, public TimedEventCallbackInterface {
public:
    // Timed events: close the window, fade the pending text into the full
    // pane, into the half pane.
    enum Event : int { kCloseEvent = 0, kFullPaneEvent = 1, kHalfPaneEvent = 2 };
    static constexpr uint32_t kMessageDelay = 333;
    static constexpr uint32_t kCloseAfterEnd = 60000;
    static constexpr uint32_t kCloseAfterCancel = 30000;
    static constexpr float kFadeSpeed = 2.0f;
    // The objectives' colours while open and once completed.
    static constexpr const char16_t* kOpenColour = u"#FFFFFF";
    static constexpr const char16_t* kDoneColour = u"#909090";

    explicit MissionStatus(const ClientContext& context);
    ~MissionStatus() override;

    void SetControls(MissionStatusControls* controls) { mControls = controls; }
    MissionStatusControls* GetControls() const { return mControls; }

    // The runner's operations.
    void SetMission(StringRef name);
    void ShowStatusMessage(const std::string& key);
    void SetSkipButtons(bool forward, bool back);
    void MissionEnded();
    void AddObjective(StringRef name, const std::string& textKey);
    void RemoveObjective(StringRef name);
    void CompleteObjective(StringRef name);
    void SelectObjective(StringRef name);
    void ClearObjectives();

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    bool LoadWindowSettings(const char* section, const IniFile& file) override;
    bool SaveWindowSettings(const char* section, const IniFile& file) override;
    void OnShow(UIWidget* widget) override;
    void OnHide(UIWidget* widget) override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxDataChanged(UIWidget* listbox) override;
    void OnPagePacked(UIWidget* page) override;
    bool OnTimedEvent(uint32_t now, TimedEvent* event) override;

    bool IsClosePending() const { return IsPending(mCloseEvent); }
    bool IsMessagePending() const { return IsPending(mMessageEvent); }
    const std::u16string& GetPendingText() const { return mPendingText; }
    bool HasConfirmDialog() const { return mDialogOk != nullptr || mDialogCancel != nullptr; }
    UIButton* GetDialogOk() const { return mDialogOk; }
    UIButton* GetDialogCancel() const { return mDialogCancel; }
    UIDataSource* GetObjectives() const { return mObjectives; }

private:
    const ClientContext& mContext;
    bool IsPending(TimedEvent* event) const;
    void CancelEvent(TimedEvent*& event);
    TimedEvent* Schedule(int id, uint32_t delay);
    void ApplyButtonPage();
    void ReleaseDialog();
    // Fades the pending text into the text (hidden at first).
    void FadeIn(UIText* text, UIScrollbar* scroll);
    // Shows the message in one pane: faded in when it is empty, else faded
    // out with the other text following after the delay.
    void ShowInPane(UIText* text, UIText* other, int event);
    UIData* FindRow(StringRef name) const;
    void ShowScroll(UIScrollbar* scroll, UIWidget* content);

    UIButton* mCancelButton = nullptr;
    UIText* mMissionName = nullptr;
    UIPage* mButtonPage = nullptr;
    UIButton* mShowList = nullptr;
    UIButton* mSkipBack = nullptr;
    UIButton* mSkipForward = nullptr;
    UIButton* mDialogOk = nullptr;
    UIButton* mDialogCancel = nullptr;
    UIPage* mHalfPane = nullptr;
    UIText* mHalfText = nullptr;
    UIScrollbar* mHalfScroll = nullptr;
    UIPage* mFullPane = nullptr;
    UIText* mFullText = nullptr;
    UIScrollbar* mFullScroll = nullptr;
    UIListbox* mList = nullptr;
    UIScrollbar* mListScroll = nullptr;
    UIDataSource* mObjectives = nullptr;
    std::u16string mPendingText;
    TimedEvent* mCloseEvent = nullptr;
    TimedEvent* mMessageEvent = nullptr;
    TimedEventManager* mEvents = nullptr;
    MissionStatusControls* mControls = nullptr;
};
