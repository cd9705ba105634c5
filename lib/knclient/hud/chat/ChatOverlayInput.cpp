/*
 * Opens and closes the window's text bar and keeps it in step with the window's active state.
 * OpenInput and CloseInput set the active state, and OnActiveChanged calls them in turn;
 * kStateInputOpen is changed before SetActive, so a nested call skips the part already done. Tell
 * replies and clicked player links ask the chat manager for the input first and fill the box
 * afterwards.
 */
#include <string>

#include "core/FileLocal.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/hud/chat/ChatOverlay.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIPage.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UITextbox.h"

// The chat window's input bar: opening and closing it, the keys, the
// history of the lines sent from this window and the tell reply.

namespace {
namespace FILE_LOCAL {

void Show(UIWidget* widget, bool show) {
    if (widget != nullptr) {
        widget->SetVisible(show);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

void ChatOverlay::OpenInput(bool slash) {
    UIWidget* page = GetWidget();
    if (page != nullptr && !IsInputOpen()) {
        if (!IsVisible()) {
            (void)SetVisible(true);
        }
        // Both conditions are tested again because the window may have stayed hidden, or the bar
        // may have been opened while the window was being shown.
        if (IsVisible() && !IsInputOpen()) {
            mStateFlags |= kStateInputOpen;
            if (mInput != nullptr) {
                FILE_LOCAL::Show(mControlPage, true);
                FILE_LOCAL::Show(mInputBar, true);
                ChatInputBox::Focus(mInput, slash);
            }
        }
    }
    // Reached even when the bar was already open or no page is attached.
    SetActive(true, false);
}

void ChatOverlay::CloseInput() {
    if (IsInputOpen()) {
        mStateFlags &= ~kStateInputOpen;
        // The flag is cleared in a hidden window too, but the widgets are touched only while the
        // window is visible.
        if (mInput != nullptr && IsVisible()) {
            ChatInputBox::Unfocus(mInput);
            FILE_LOCAL::Show(mInputBar, false);
            FILE_LOCAL::Show(mControlPage, false);
        }
    }
    SetActive(false, false);
}

void ChatOverlay::OnActiveChanged(bool active) {
    if (KorvaneUI* ui = KorvaneUI::GetInstance()) {
        (void)ui->SetKeyboardCapture(active);
    }
    if (active) {
        OpenInput(false);
    } else {
        CloseInput();
    }
}

void ChatOverlay::OnDeactivate(UIWidget* widget) {
    if (widget != nullptr && widget == mInput) {
        // The window does not close its own bar here; it asks the manager, which decides.
        mManager.RequestCloseChatInput();
    }
}

void ChatOverlay::OpenTellReply(const std::u16string& name) {
    mManager.RequestChatInput();
    ChatInputBox::FillTellReply(mInput, mManager, mGameMaster, name);
}

void ChatOverlay::OnTextLinkClicked(UIWidget* text, const std::u16string& link) {
    (void)text;
    std::u16string name;
    // ParseTextLink fills the name, so it has to run before OpenTellReply; links of other kinds
    // are ignored.
    if (mManager.ParseTextLink(link, name) == ChatInputBox::kPlayerLink && mInput != nullptr) {
        OpenTellReply(name);
    }
}

void ChatOverlay::SetLFSLabel(bool lookingForSquad) {
    if (mLFSCheck != nullptr) {
        (void)mLFSCheck->SetProperty(
            "Text", StringTable::GetInstance().Lookup(lookingForSquad ? "@LFSM" : "@L"));
    }
}

void ChatOverlay::SetLFSChecked(bool checked) {
    if (mLFSCheck != nullptr) {
        mLFSCheck->SetChecked(checked);
    }
}
