#pragma once
#include <string>

#include "knclient/ui/HUDWindow.h"

class UIButton;
class UIText;

// An invitation of the game: a line of text with an accept and a decline
// button.  The squad, platoon, outfit and voice invitations say what the
// two answers do; either answer hides the window.
class HUDInvitation : public HUDWindow {
public:
    HUDInvitation() = default;
    ~HUDInvitation() override;

    // Binds "AcceptButton", "DeclineButton" and "InvitationText" (emptied)
    // and loads the layout.  True.
    bool AttachWidget(UIWidget* widget) override;
    void DetachWidget() override;

    // The text, then the window shows.
    void ShowInvitation(const std::u16string& text);
    void OnButtonPressed(UIWidget* button) override;

    virtual void OnAccept() = 0;
    virtual void OnDecline() = 0;

    UIWidget* GetPage() const { return mPage; }
    UIButton* GetAcceptButton() const { return mAcceptButton; }
    UIButton* GetDeclineButton() const { return mDeclineButton; }
    UIText* GetText() const { return mText; }

private:
    void Unbind();

    UIWidget* mPage = nullptr;
    UIButton* mAcceptButton = nullptr;
    UIButton* mDeclineButton = nullptr;
    UIText* mText = nullptr;
};
