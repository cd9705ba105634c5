/*
 * Opens and closes the line a player types in, turns its keys into sent text or recalled lines,
 * and prepares replies to tells. A state bit marks the input as open, and the widgets are shown or
 * hidden along with it. Return, Escape and the deactivation of the input box do not close the
 * input directly but ask the manager, which keeps an open flag of its own. Sent lines go into a
 * history that Up and Down walk by an index.
 */
#include <string>

#include "core/FileLocal.h"
#include "knclient/hud/ChatManagerLink.h"
#include "knclient/hud/ChatOverlay.h"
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

// The chat manager's option of game-master tells.
constexpr int32_t kOptionGameMasterTell = 1;
// The link kind of a player name.
constexpr int32_t kPlayerLink = 1;

void Show(UIWidget* widget, bool show) {
    if (widget != nullptr) {
        widget->SetVisible(show);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// SetActive runs at the end on every path, also without a page or with the input already open.
// OnActiveChanged calls back into this method, and the state bit makes such a repeated call skip
// the widget work.
void ChatOverlay::OpenInput(bool slash) {
    UIWidget* page = GetWidget();
    if (page != nullptr && !IsInputOpen()) {
        if (!IsVisible()) {
            (void)SetVisible(true);
        }
        // The result of SetVisible is dropped, so the state is read again: the input must not open
        // on a window that stayed hidden.
        if (IsVisible() && !IsInputOpen()) {
            mStateFlags |= kStateInputOpen;
            if (mInput != nullptr) {
                FILE_LOCAL::Show(mControlPage, true);
                FILE_LOCAL::Show(mInputBar, true);
                FILE_LOCAL::Show(mInput, true);
                mInput->SetFocused(true);
                mInput->SetFocus();
                // A half-typed line stays; an empty box may start a command.
                if (mInput->GetLocalText().empty()) {
                    mInput->SetLocalText(slash ? u"/" : u"");
                    if (slash) {
                        mInput->AdvanceCaret();
                    }
                }
            }
        }
    }
    SetActive(true, false);
}

// The typed text is left in the box, which is why OpenInput can find a half-typed line. On a
// hidden window the bit is cleared but the widgets are not touched.
void ChatOverlay::CloseInput() {
    if (IsInputOpen()) {
        mStateFlags &= ~kStateInputOpen;
        if (mInput != nullptr && IsVisible()) {
            mInput->SetFocused(false);
            FILE_LOCAL::Show(mInput, false);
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
        mManager.RequestCloseChatInput();
    }
}

// Replaces what was typed with the command, the name and a trailing space, ready for the message.
// A command of "/t" and the name "Ann" would give "/t Ann ".
void ChatOverlay::OpenTellReply(const std::u16string& name) {
    mManager.RequestChatInput();
    const char* key = mManager.IsOptionSet(FILE_LOCAL::kOptionGameMasterTell) && mGameMaster
                          ? "@CMT_GMTELL_cmd"
                          : "@CMT_TELL_cmd";
    if (mInput != nullptr) {
        const std::u16string command = StringTable::GetInstance().Lookup(key);
        mInput->SetLocalText(command + u" " + name + u" ");
        mInput->MoveCaretToEndOfLine();
    }
}

void ChatOverlay::OnTextLinkClicked(UIWidget* text, const std::u16string& link) {
    (void)text;
    std::u16string name;
    if (mManager.ParseTextLink(link, name) == FILE_LOCAL::kPlayerLink && mInput != nullptr) {
        OpenTellReply(name);
    }
}

bool ChatOverlay::HandleKey(UIWidget* widget, const UIMessage& message) {
    switch (message.key) {
        // Return counts in the input box alone; Escape and the arrows below act whichever widget
        // reports them.
        case kKeyReturn: {
            if (widget == nullptr || widget != mInput) {
                return false;
            }
            // The copy must be taken before the box is emptied. An empty line is neither sent nor
            // put in the history, but still closes the input.
            const std::u16string text = mInput->GetLocalText();
            mInput->SetLocalText(std::u16string());
            if (!text.empty()) {
                mHistory.push_back(text);
                // One past the newest entry, so the next Up shows the line just sent. With three
                // lines the position is 3, Up shows index 2, and at 0 further presses stay on the
                // oldest.
                mHistoryPosition = static_cast<uint32_t>(mHistory.size());
                mManager.SendChatInput(text, mTellTarget, mChannel, 0);
            }
            mManager.RequestCloseChatInput();
            return true;
        }
        case kKeyEscape:
            mManager.RequestCloseChatInput();
            return true;
        case kKeyUp:
            if (mHistoryPosition > 0) {
                --mHistoryPosition;
            }
            ShowHistoryEntry();
            return true;
        case kKeyDown:
            if (mHistoryPosition < mHistory.size()) {
                ++mHistoryPosition;
            }
            ShowHistoryEntry();
            return true;
        default:
            return false;
    }
}

// A position equal to the history's size stands for the empty line after the newest one. The box
// is overwritten, so a half-typed line is not kept.
void ChatOverlay::ShowHistoryEntry() {
    if (mInput == nullptr) {
        return;
    }
    mInput->SetLocalText(mHistoryPosition < mHistory.size() ? mHistory[mHistoryPosition]
                                                            : std::u16string());
    mInput->MoveCaretToEndOfLine();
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
