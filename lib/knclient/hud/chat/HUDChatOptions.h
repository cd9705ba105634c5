#pragma once
#include <cstdint>

#include "knclient/ui/ClientContext.h"
#include "knclient/ui/HUDWindow.h"

class ChatOverlay;
class HUDDialog;
class UIButton;
class UIListbox;
class UIText;
class UITextbox;

// The send and receive settings of one chat window: the channel it sends
// on (with the tell name for channel 1) and the nine kinds of line it
// shows.  Edits stay in the window until "OkButton" (or the save question
// after "CloseButton") applies them to the chat window.
class HUDChatOptions : public HUDWindow {
public:
    static constexpr int32_t kReceiveCount = 9;
    static constexpr int32_t kTellChannel = 1;

    explicit HUDChatOptions(const ClientContext& context);
    ~HUDChatOptions() override;

    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;
    void OnButtonPressed(UIWidget* button) override;
    void OnListboxSelect(UIWidget* listbox) override;
    void OnHide(UIWidget* widget) override;

    // The chat window edited (null: none); loads its settings.
    void SetTarget(ChatOverlay* window);
    bool IsTarget(const ChatOverlay* window) const {
        return window != nullptr && window == mTarget;
    }
    void LoadFromTarget();
    void Apply();
    void RefreshSendList();
    void RefreshReceiveList();

    int32_t GetEditedChannel() const { return mChannel; }
    bool GetEditedReceive(int32_t index) const;
    bool IsModified() const { return mModified; }
    // The open save question, else null.
    HUDDialog* GetSaveQuestion() const { return mQuestion; }

private:
    const ClientContext& mContext;
    // The save question's buttons.
    static void OnSaveAnswer(HUDDialog* dialog);
    static void OnDiscardAnswer(HUDDialog* dialog);
    static HUDChatOptions* OwnerOf(HUDDialog* dialog);
    void CloseQuestion();
    void ListenToWidgets(bool on);
    void ForgetWidgets();

    ChatOverlay* mTarget = nullptr;
    int32_t mChannel = 2;
    uint32_t mReceive = (1u << kReceiveCount) - 1;
    bool mModified = false;
    HUDDialog* mQuestion = nullptr;
    UIButton* mClose = nullptr;
    UIButton* mHelp = nullptr;
    UIButton* mOk = nullptr;
    UIButton* mCancel = nullptr;
    UIButton* mColors = nullptr;
    UIText* mTitle = nullptr;
    UIListbox* mSendList = nullptr;
    UITextbox* mName = nullptr;
    UIListbox* mReceiveList = nullptr;
};
