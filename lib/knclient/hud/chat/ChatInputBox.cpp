/*
 * Drives a text box that its caller owns and remembers the lines sent from it. Focus, Unfocus and
 * FillTellReply only change the box they are given, while HandleKey turns keys into sends, close
 * requests and steps through the history. Parsing, sending and closing are left to the chat
 * manager; the only state here is the history and the position in it.
 */
#include "knclient/hud/chat/ChatInputBox.h"

#include "core/FileLocal.h"
#include "knclient/hud/chat/ChatManagerLink.h"
#include "knclient/ui/StringTable.h"
#include "ui/widgets/UITextbox.h"

namespace {
namespace FILE_LOCAL {

// The chat manager's option of game-master tells.
constexpr int32_t kOptionGameMasterTell = 1;

}  // namespace FILE_LOCAL
}  // namespace

void ChatInputBox::Focus(UITextbox* box, bool slash) {
    if (box == nullptr) {
        return;
    }
    box->SetVisible(true);
    box->SetFocused(true);
    box->SetFocus();
    if (box->GetLocalText().empty()) {
        box->SetLocalText(slash ? u"/" : u"");
        if (slash) {
            box->AdvanceCaret();
        }
    }
}

void ChatInputBox::Unfocus(UITextbox* box) {
    if (box == nullptr) {
        return;
    }
    box->SetFocused(false);
    box->SetVisible(false);
}

void ChatInputBox::FillTellReply(UITextbox* box, ChatManagerLink& manager, bool gameMaster,
                                 const std::u16string& name) {
    if (box == nullptr) {
        return;
    }
    const char* key = manager.IsOptionSet(FILE_LOCAL::kOptionGameMasterTell) && gameMaster
                          ? "@CMT_GMTELL_cmd"
                          : "@CMT_TELL_cmd";
    const std::u16string command = StringTable::GetInstance().Lookup(key);
    box->SetLocalText(command + u" " + name + u" ");
    box->MoveCaretToEndOfLine();
}

bool ChatInputBox::HandleKey(UIWidget* widget, uint16_t key, UITextbox* box,
                             ChatManagerLink& manager, const std::u16string& tellTarget,
                             int32_t channel) {
    switch (key) {
        case kKeyReturn: {
            // Return counts only when it comes from the box itself; Escape, Up and Down are taken
            // from whichever widget reports them.
            if (box == nullptr || widget != box) {
                return false;
            }
            const std::u16string text = box->GetLocalText();
            box->SetLocalText(std::u16string());
            if (!text.empty()) {
                // Repeated lines are stored again. The position moves past the end, so the next Up
                // shows this line: after a third line it is 3, and Up makes it 2.
                mHistory.push_back(text);
                mPosition = static_cast<uint32_t>(mHistory.size());
                manager.SendChatInput(text, tellTarget, channel, 0);
            }
            manager.RequestCloseChatInput();
            return true;
        }
        case kKeyEscape:
            manager.RequestCloseChatInput();
            return true;
        case kKeyUp:
            // With two entries the position starts at 2; Up goes to 1, then 0, and stays there.
            // Down climbs back to 2, where the box is blank.
            if (mPosition > 0) {
                --mPosition;
            }
            ShowEntry(box);
            return true;
        case kKeyDown:
            if (mPosition < mHistory.size()) {
                ++mPosition;
            }
            ShowEntry(box);
            return true;
        default:
            return false;
    }
}

// Replaces whatever the box holds, so a half-typed line is not kept once Up or Down is pressed.
void ChatInputBox::ShowEntry(UITextbox* box) const {
    if (box == nullptr) {
        return;
    }
    box->SetLocalText(mPosition < mHistory.size() ? mHistory[mPosition] : std::u16string());
    box->MoveCaretToEndOfLine();
}
