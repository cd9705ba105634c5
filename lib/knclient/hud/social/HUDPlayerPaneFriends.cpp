// The player pane's friends and ignore dialogs, and the standard dialogs
// every pane action asks through.
#include <iterator>
#include <string>

#include "core/text/WideFormat.h"
#include "knclient/game/links/ClientFriendsManager.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/social/HUDPlayerPaneParts.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/UITextbox.h"

// Opens one standard dialog per kind of question, keeps its widgets in mConfirmations under that
// kind, and registers the pane on its buttons. The Ask and Confirm methods choose the text and
// flags; RunFriendsDialog later carries out the action for the kind it is given. Adding takes the
// name from the dialog's text box, removing takes it from the selected list row, and an empty name
// does nothing in either case.
void HUDPlayerPane::OpenDialog(ConfirmKind kind, int32_t flags, const char* key,
                               const std::u16string* name) {
    KorvaneUI* ui = mContext.ui;
    if (ui == nullptr) {
        return;
    }
    // The entry for this kind is overwritten below, so an earlier dialog has to be let go while
    // its widgets are still known.
    ReleaseConfirmation(kind);
    UIButton* ok = nullptr;
    UIButton* cancel = nullptr;
    UIText* text = nullptr;
    UIWidget* input = nullptr;
    // A question about a named player opens with an empty key, since its text has to be formatted
    // first and is set afterwards.
    if (!ui->ShowStandardDialog(flags, name != nullptr ? "" : key, nullptr, nullptr, nullptr,
                                KorvaneUI::DialogParts{&ok, &cancel, &text, &input})) {
        return;
    }
    if (name != nullptr && text != nullptr) {
        // The key's text is the format; the name, from another player, is
        // only ever its argument.
        char16_t buffer[1024];
        (void)WideFormat(buffer, std::size(buffer), mContext.strings.GetString(key), *name);
        text->SetLocalText(buffer);
    }
    // Emptied so that RunFriendsDialog cannot take text left from an earlier use as the typed
    // name.
    if (auto* box = As<UITextbox>(input)) {
        box->SetLocalText(u"");
    }
    mConfirmations[kind] = {ok, cancel, input};
    for (UIWidget* button : {static_cast<UIWidget*>(ok), static_cast<UIWidget*>(cancel)}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
}

void HUDPlayerPane::AskAddFriend() {
    OpenDialog(kAddFriend, 4, "@AddNewFriendToFriendList", nullptr);
}

void HUDPlayerPane::AskAddIgnore() {
    OpenDialog(kAddIgnore, 4, "@AddNewPlayerToIgnoreList", nullptr);
}

void HUDPlayerPane::ConfirmRemoveFriend() {
    const std::u16string name =
        playerpane::Property(SelectedRow(kFriendListbox), "Internationalize");
    // Property gives an empty string when no row is selected, and then no question is asked.
    if (!name.empty()) {
        OpenDialog(kRemoveFriend, 2, "@ConfirmRemoveFriend", &name);
    }
}

void HUDPlayerPane::ConfirmRemoveIgnore() {
    const std::u16string name =
        playerpane::Property(SelectedRow(kIgnoreListbox), "Internationalize");
    if (!name.empty()) {
        OpenDialog(kRemoveIgnore, 2, "@ConfirmRemoveIgnore", &name);
    }
}

void HUDPlayerPane::RunFriendsDialog(ConfirmKind kind, const Confirmation& dialog) {
    ClientFriendsManager& friends = ClientFriendsManager::Instance();
    const auto* box = As<const UITextbox>(dialog.input);
    // Stays empty when the dialog has no text box, which turns the two add cases into no-ops.
    const std::u16string typed = box != nullptr ? box->GetLocalText() : std::u16string();
    switch (kind) {
        case kRemoveFriend: {
            // The dialog was stored with its widgets and not with the name, so the name is read
            // from the list again. If no row is selected by now, nothing is removed.
            const std::u16string name =
                playerpane::Property(SelectedRow(kFriendListbox), "Internationalize");
            if (!name.empty()) {
                friends.RemoveFriend(name);
            }
            break;
        }
        case kRemoveIgnore: {
            const std::u16string name =
                playerpane::Property(SelectedRow(kIgnoreListbox), "Internationalize");
            if (!name.empty()) {
                friends.RemoveIgnore(name);
            }
            break;
        }
        case kAddFriend:
            if (!typed.empty()) {
                friends.AddFriend(typed);
            }
            break;
        case kAddIgnore:
            if (!typed.empty()) {
                friends.AddIgnore(typed);
            }
            break;
        default:
            break;
    }
}
