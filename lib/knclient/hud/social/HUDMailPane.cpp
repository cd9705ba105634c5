/*
 * Keeps each received mail as a row of text properties in the list box's data source, and sorts,
 * recolours and selects the rows there. AddMail fills a row, adds it and then tells the player by
 * sound and by the item strip's indicator. The row methods reach the source through Inbox(), which
 * gives null while no list box is attached, so a mail added then is lost and not queued. Attaching
 * sets the first sort order and empties the source; detaching saves the layout and forgets the
 * widgets.
 */
#include "knclient/hud/social/HUDMailPane.h"

#include <ctime>

#include "core/FileLocal.h"
#include "core/text/StringRef.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/status/HUDActiveItemOverlay.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/ui/ColorManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// The empire of a player without an avatar (loading, the front end).
constexpr int32_t kNoEmpire = 3;

// The cast is unchecked, so the type id must match T.
template <class T>
T* Find(UIWidget* in, const char* path, int32_t type) {
    return static_cast<T*>(in->GetObjectFromPathTyped(path, type));
}

// A key's localised text; any other text as it came.  Text from another
// player is never expanded as a reference.
std::u16string Localized(StringTable& strings, const std::u16string& text) {
    if (!text.empty() && text[0] == u'@') {
        if (const char16_t* found = strings.FindStringW(text)) {
            return found;
        }
    }
    // A key the string table does not know ends up here too and is shown as it stands, with its
    // "@".
    return text;
}

// Turns each byte into one UTF-16 unit without decoding UTF-8, so it suits plain ASCII such as the
// icon path. The text must not be null.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* c = text; *c != '\0'; ++c) {
        // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char
        // is signed: 0xE9 becomes 0x00E9, not 0xFFE9.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

void Set(UIData& row, const char* name, const std::u16string& value) {
    (void)row.SetProperty(name, value);
}

// Null when the window's HUD is not a game HUD or has no item strip, so callers test the result.
HUDActiveItemOverlay* ItemStrip(HUDWindow& window) {
    auto* hud = GameHudOf(window.GetHUD());
    return hud != nullptr ? hud->GetWindowAs<HUDActiveItemOverlay>(HUDRole::kActiveItems) : nullptr;
}

}  // namespace FILE_LOCAL
}  // namespace

HUDMailPane::~HUDMailPane() {
    HUDMailPane::DetachWidget();
}

HUDMailPane::HUDMailPane(const ClientContext& context) : mContext(context) {}

UIDataSource* HUDMailPane::Inbox() const {
    return mInbox != nullptr ? mInbox->GetDataSource() : nullptr;
}

bool HUDMailPane::AttachWidget(UIWidget* widget) {
    if (widget == nullptr) {
        // No widget counts as success here and changes nothing; false is kept for a widget the
        // base class refuses.
        return true;
    }
    if (!HUDWindow::AttachWidget(widget)) {
        return false;
    }
    using FILE_LOCAL::Find;
    mCloseButton = Find<UIButton>(widget, "CloseButton", UITypeId::Button);
    mHelpButton = Find<UIButton>(widget, "HelpButton", UITypeId::Button);
    mInbox = Find<UIListbox>(widget, "Inbox.Listbox", UITypeId::Listbox);
    mFromHeading = Find<UIButton>(widget, "Inbox.FromHeading", UITypeId::Button);
    mSubjectHeading = Find<UIButton>(widget, "Inbox.SubjectHeading", UITypeId::Button);
    mReceivedHeading = Find<UIButton>(widget, "Inbox.ReceivedHeading", UITypeId::Button);
    Listen(true);
    if (UIDataSource* rows = Inbox()) {
        // Newest first until the player picks another heading.
        rows->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortText, "received");
        // Rows already in the source are dropped, so the pane starts out empty with each attached
        // widget.
        rows->Clear();
    }
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

void HUDMailPane::Listen(bool on) {
    SetWidgetsListening({GetWidget(), mCloseButton, mHelpButton, mInbox, mFromHeading,
                         mSubjectHeading, mReceivedHeading},
                        this, on);
}

void HUDMailPane::DetachWidget() {
    if (GetWidget() == nullptr) {
        return;
    }
    (void)SaveLayout();
    // Listen asks GetWidget() for the page and uses the stored pointers, so it must come before
    // both the resets and the base class's detach.
    Listen(false);
    mCloseButton = mHelpButton = nullptr;
    mFromHeading = mSubjectHeading = mReceivedHeading = nullptr;
    mInbox = nullptr;
    HUDWindow::DetachWidget();
}

void HUDMailPane::AddMail(const std::u16string& from, const std::u16string& subject,
                          const std::u16string& text, const std::u16string* received) {
    UIDataSource* rows = Inbox();
    if (rows == nullptr) {
        return;
    }
    using FILE_LOCAL::Set;
    // This lambda hides the file's function of the same name and supplies the string table to it.
    const auto Localized = [this](const std::u16string& shown) {
        return FILE_LOCAL::Localized(mContext.strings, shown);
    };
    UIRef<UIData> row = MakeUIRef<UIData>();
    Set(*row, "icon", FILE_LOCAL::Widen(kIconPath));
    Set(*row, "from", Localized(from));
    Set(*row, "subject", Localized(subject));
    Set(*row, "text", Localized(text));
    std::u16string when;
    if (received != nullptr) {
        when = Localized(*received);
    } else {
        FormatTime(when, static_cast<int64_t>(std::time(nullptr)), "%c");
    }
    Set(*row, "received", when);
    // The colour is the only mark of an unread mail; OnListboxSelect overwrites it. It is set
    // before the row joins the source, so the list receives a complete row.
    Set(*row, "color", mContext.colours.GetColorString(kUnreadColour));
    (void)rows->AddChild(row.Get());

    // No chime while the world is still loading: the player has no avatar.
    const SessionFace* game = HUDSession();
    // Without a session there is no sound either, but the row has already been added.
    if (game != nullptr && game->GetPlayerEmpire() != FILE_LOCAL::kNoEmpire) {
        (void)SoundSystem::GetInstance().PlaySound(InternName(kSound), 1);
    }
    // A visible pane shows the mail itself, so the strip is raised only while the pane is hidden,
    // and only if its indicator is not up yet.
    if (!IsWidgetVisible()) {
        if (HUDActiveItemOverlay* strip = FILE_LOCAL::ItemStrip(*this);
            strip != nullptr && !strip->IsMailIndicatorShown()) {
            strip->ShowMailIndicator(true);
        }
    }
    SelectFirstWhenNone();
}

void HUDMailPane::Clear() {
    if (UIDataSource* rows = Inbox()) {
        rows->Clear();
    }
}

void HUDMailPane::SelectFirstWhenNone() {
    UIDataSource* rows = Inbox();
    // An existing selection stays, so a newly arrived mail does not pull the player away from the
    // one being read. The row count is tested first because index 0 does not exist in an empty
    // list.
    if (rows != nullptr && rows->GetChildCount() > 0 && mInbox->GetSelectedItem() == nullptr) {
        mInbox->SetSelectedItemIndex(0);
    }
}

void HUDMailPane::OnShow(UIWidget* widget) {
    if (widget == nullptr || widget != GetWidget()) {
        return;
    }
    // Opening the pane lowers the indicator for all mails at once, whether or not each has been
    // selected.
    if (HUDActiveItemOverlay* strip = FILE_LOCAL::ItemStrip(*this)) {
        strip->ShowMailIndicator(false);
    }
    SelectFirstWhenNone();
}

void HUDMailPane::OnListboxSelect(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mInbox) {
        return;
    }
    // The selected mail counts as read.
    if (UIData* row = mInbox->GetSelectedItem()) {
        FILE_LOCAL::Set(*row, "color", mContext.colours.GetColorString(kReadColour));
    }
}

// The source itself holds the current key and order, so the pane keeps no sort state of its own.
// After attaching, the key is "received" descending: a click on From sorts by "from" ascending, a
// second click on it turns that to descending. A first click on Received flips straight to
// ascending, because that key is already in use.
void HUDMailPane::SortBy(const char* property, int32_t firstOrder) {
    UIDataSource* rows = Inbox();
    if (rows == nullptr) {
        return;
    }
    int32_t order = firstOrder;
    if (rows->GetSortProperty() == property) {
        order = rows->GetSortOrder() == UIDataSource::kSortAscending ? UIDataSource::kSortDescending
                                                                     : UIDataSource::kSortAscending;
    }
    rows->SetSortKey(order, UIDataSource::kSortText, property);
}

void HUDMailPane::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        Hide();
    } else if (button == mHelpButton) {
        if (auto* hud = GameHudOf(GetHUD())) {
            hud->ShowHelpTopic(kHelpTopic);
        }
    } else if (button == mFromHeading) {
        SortBy("from", UIDataSource::kSortAscending);
    } else if (button == mSubjectHeading) {
        SortBy("subject", UIDataSource::kSortAscending);
    } else if (button == mReceivedHeading) {
        SortBy("received", UIDataSource::kSortDescending);
    }
}

int32_t HUDMailPane::GetMailCount() const {
    const UIDataSource* rows = Inbox();
    return rows != nullptr ? rows->GetChildCount() : 0;
}

// The row number follows the current sort order, so the same number can mean another mail after a
// heading click or a new arrival.
std::u16string HUDMailPane::GetMailProperty(int32_t row, const char* name) const {
    const UIDataSource* rows = Inbox();
    const UIData* data = rows != nullptr ? rows->GetChildByIndex(row) : nullptr;
    std::u16string value;
    if (data == nullptr || !data->GetProperty(name, value)) {
        return {};
    }
    return value;
}
