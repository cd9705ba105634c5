// The outfit pane's member list and outfit fields, built from the outfit
// manager's own outfit: one row per member, written only where a text
// changed, and the window's buttons.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/TextConversion.h"
#include "core/WideFormat.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDOutfitPane.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/StringTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/UIWidgetListening.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Fills the outfit pane from the outfit manager's own outfit. RefreshMemberList drives the work:
// it passes each listed member to UpdateMemberRow, which writes texts into that member's row in
// the data source, then it drops rows of members no longer listed and sets the fields through
// SetFieldText. Rows are found again by character id, so a refresh without clearing reuses them.
// AttachWidget ties the list box to that same data source, and OnShow rebuilds the list from
// nothing. Without an accepted membership both the rows and the fields are emptied.
constexpr uint32_t kSecondsPerDay = 86400;
// ClearFields blanks exactly these names. A field missing here would keep the previous outfit's
// text once the player has no outfit.
constexpr const char* kFieldNames[] = {"OutfitName",         "OutfitLeader",    "OutfitPoints",
                                       "OutfitCreditsLabel", "OutfitCredits",   "OutfitMemberCount",
                                       "FormationDate",      "MessageOfTheDay", "OutfitBaseName"};

std::u16string Decimal(int64_t value) {
    return ToWideString(std::to_string(value).c_str());
}

// Writes the text only when it differs, so an unchanged row sorts nothing.
void SetRowText(UIData& row, const char* property, const std::u16string& text) {
    std::u16string now;
    // A property that can't be read counts as different, so a new row gets its text even when that
    // text is empty.
    if (!row.GetProperty(property, now) || now != text) {
        (void)row.SetProperty(property, text);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// The outfit's own title wins when it has one and defaultOnly is false; otherwise the string table
// supplies the standard one. Ranks outside 0 to 7 get the unknown title before the outfit is
// asked.
std::u16string HUDOutfitPane::GetTitleText(const ClientOutfit* outfit, int32_t rank,
                                           bool defaultOnly) {
    if (rank < 0 || rank > 7) {
        return StringTable::GetInstance().Lookup("@OutfitTitleUnknown");
    }
    if (!defaultOnly && outfit != nullptr && !outfit->GetTitle(rank).empty()) {
        return outfit->GetTitle(rank);
    }
    char key[32];
    // The keys count the other way from the ranks: rank 7 gives @OutfitTitle1 and rank 0 gives
    // @OutfitTitle8.
    std::snprintf(key, sizeof key, "@OutfitTitle%d", static_cast<int>(8 - rank));
    return StringTable::GetInstance().Lookup(key);
}

// The order of the tests decides: an unaccepted invitation hides the online state, and secondsAgo
// matters only for an accepted member who is offline.
std::u16string HUDOutfitPane::FormatLastOnline(bool accepted, bool online, uint32_t secondsAgo) {
    StringTable& strings = StringTable::GetInstance();
    if (!accepted) {
        return strings.Lookup("@OutfitInvited");
    }
    if (online) {
        return strings.Lookup("@OutfitOnline");
    }
    // Whole days, truncated.
    const uint32_t days = secondsAgo / FILE_LOCAL::kSecondsPerDay;
    if (days == 0) {
        return strings.Lookup("@OutfitOfflineToday");
    }
    // Covers 86400 to 172799 seconds. At 172800 the division gives 2 and the counted text below
    // takes over.
    if (days == 1) {
        return strings.Lookup("@OutfitOfflineYesterday");
    }
    char16_t text[256];
    (void)WideFormat(text, std::size(text), strings.GetString("@OutfitOfflineDays"),
                     static_cast<int32_t>(days));
    return text;
}

// A nonzero override replaces the game clock. Without a clock the answer is 0, which
// UpdateMemberRow turns into an age of 0.
uint32_t HUDOutfitPane::NowSeconds() const {
    if (mNowOverride != 0) {
        return mNowOverride;
    }
    const GameClock* clock = GameClock::Instance();
    return clock != nullptr ? clock->wallSeconds : 0;
}

void HUDOutfitPane::UpdateMemberRow(UIDataSource& source, UIData* row,
                                    const ClientOutfitMember& member, const ClientOutfit& outfit) {
    using FILE_LOCAL::SetRowText;
    // Holds a newly made row until the source has it, and tells the end of the method whether
    // there is a row to add.
    UIRef<UIData> made;
    if (row == nullptr) {
        made = MakeUIRef<UIData>();
        row = made.Get();
    }
    const bool accepted = member.IsAccepted();
    const bool own = member.GetCharacterId() == outfit.GetLocalMemberId();
    const uint32_t now = NowSeconds();
    const uint32_t last = member.GetLastOnline();
    // Both values are unsigned, so a last time later than now would wrap to a huge age. That case,
    // and a last time of 0, count as 0 seconds.
    const uint32_t ago = last != 0 && now > last ? now - last : 0;
    int64_t lastOnKey = 0;
    if (!accepted) {
        lastOnKey = kNotAcceptedKey;
    } else if (!member.IsOnline()) {
        // The more recent the visit, the smaller the key: with a reference of 1000, last 900 gives
        // 100 and last 400 gives 600. Online members keep 0. Measuring from a fixed reference
        // instead of the clock leaves an unchanged member's key, and so his row, untouched. The
        // casts come first so that the difference can go negative instead of wrapping.
        lastOnKey = static_cast<int64_t>(mLastOnReference) - static_cast<int64_t>(last);
    }
    SetRowText(*row, "DatabaseID", FILE_LOCAL::Decimal(member.GetCharacterId()));
    // The name is shown as typed: a text, never a key.
    SetRowText(*row, "Internationalize", member.GetName());
    SetRowText(*row, "Title", GetTitleText(&outfit, member.GetTitleIndex(), false));
    // The leader (rank 7) sorts first by ascending key.
    SetRowText(*row, "TitleID", FILE_LOCAL::Decimal(8 - member.GetTitleIndex()));
    // Points are kept in hundredths and shown whole: 1299 shows as 12.
    SetRowText(*row, "Points", FILE_LOCAL::Decimal(member.GetPoints() / 100));
    SetRowText(*row, "LastOn", FormatLastOnline(accepted, member.IsOnline(), ago));
    SetRowText(*row, "LastOnValue", FILE_LOCAL::Decimal(lastOnKey));
    // The player's own row keeps its colour whether or not he has accepted; the grey is for other
    // members' open invitations.
    SetRowText(*row, "Color", own ? u"#FFFF80" : accepted ? u"#FFFFFF" : u"#808080");
    if (made) {
        // The id is what RefreshMemberList looks a row up by next time. It is set before the row
        // joins the source, and after the texts, so the row arrives complete.
        row->SetId(static_cast<int32_t>(member.GetCharacterId()));
        (void)source.AddChild(row);
    }
}

void HUDOutfitPane::RefreshMemberList(bool clear) {
    UIWidget* page = GetWidget();
    auto* source = page != nullptr ? static_cast<UIDataSource*>(page->GetObjectFromPathTyped(
                                         kMemberSource, UITypeId::DataSource))
                                   : nullptr;
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfit* own = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
    // Set on the first refresh and then kept, so that keys written at different times stay
    // comparable.
    if (mLastOnReference == 0) {
        mLastOnReference = NowSeconds() + kLastOnReferenceSeconds;
    }
    // An outfit the player is only invited to counts as none here.
    const bool formed = own != nullptr && own->IsLocalAccepted();
    if (source != nullptr && (clear || !formed)) {
        source->Clear();
    }
    if (!formed) {
        ClearFields();
        return;
    }
    std::vector<OutfitMember*> members;
    (void)own->GetMembers(members);
    std::vector<int32_t> listed;
    const ClientOutfitMember* leader = nullptr;
    for (OutfitMember* entry : members) {
        const auto* member = dynamic_cast<const ClientOutfitMember*>(entry);
        if (member == nullptr) {
            continue;
        }
        if (member->GetTitleIndex() == 7 && member->IsAccepted()) {
            leader = member;
        }
        // An invitation shows only to whoever sent it.
        if (!member->IsAccepted() && member->GetInviterId() != own->GetLocalMemberId()) {
            continue;
        }
        const auto id = static_cast<int32_t>(member->GetCharacterId());
        // Recorded even when there is no source. The pass below removes each row whose id is not
        // in this list, such as that of a member who left.
        listed.push_back(id);
        if (source != nullptr) {
            UpdateMemberRow(*source, source->GetChildById(id), *member, *own);
        }
    }
    if (source != nullptr) {
        // Runs from the end because removing a row shifts the ones after it; going forward would
        // skip the next row.
        for (int32_t i = source->GetChildCount() - 1; i >= 0; --i) {
            UIData* row = source->GetChildByIndex(i);
            if (row != nullptr &&
                std::find(listed.begin(), listed.end(), row->GetId()) == listed.end()) {
                (void)source->RemoveChild(row);
            }
        }
    }
    // The outfit's own words are shown as they are.
    SetFieldText("OutfitName", own->GetName());
    SetFieldText("OutfitPoints", FILE_LOCAL::Decimal(own->GetPoints() / 100));
    SetFieldText("MessageOfTheDay", own->GetMessage());
    SetFieldText("OutfitMemberCount", FILE_LOCAL::Decimal(own->GetMemberTotal()));
    if (leader != nullptr) {
        SetFieldText("OutfitLeader", leader->GetName());
    }
}

// Does nothing when the page or the named text is missing, so callers need not check for either.
void HUDOutfitPane::SetFieldText(const char* name, const std::u16string& text) {
    UIWidget* page = GetWidget();
    auto* field = page != nullptr
                      ? static_cast<UIText*>(page->GetObjectFromPathTyped(name, UITypeId::Text))
                      : nullptr;
    if (field != nullptr && field->GetLocalText() != text) {
        field->SetLocalText(text);
    }
}

void HUDOutfitPane::ClearFields() {
    for (const char* name : FILE_LOCAL::kFieldNames) {
        SetFieldText(name, std::u16string());
    }
}

// A null widget returns true without reaching the base class. With a real widget, a refusal by the
// base class returns false and nothing below runs.
bool HUDOutfitPane::AttachWidget(UIWidget* widget) {
    if (widget == nullptr || !HUDWindow::AttachWidget(widget)) {
        return widget == nullptr;
    }
    mCloseButton =
        static_cast<UIButton*>(widget->GetObjectFromPathTyped("CloseButton", UITypeId::Button));
    mListButton = static_cast<UIButton*>(
        widget->GetObjectFromPathTyped("OutfitListButton", UITypeId::Button));
    SetWidgetsListening({mCloseButton, mListButton}, this, true);
    // The list box shows the member rows this window keeps.
    auto* list =
        static_cast<UIListbox*>(widget->GetObjectFromPathTyped("OutfitListbox", UITypeId::Listbox));
    // A source the list box already has is left in place.
    if (list != nullptr && list->GetDataSource() == nullptr) {
        list->SetDataSource(static_cast<UIDataSource*>(
            widget->GetObjectFromPathTyped(kMemberSource, UITypeId::DataSource)));
    }
    ClearFields();
    SetFlag(kNeedsMouse, true);
    (void)LoadLayout();
    return true;
}

void HUDOutfitPane::OnShow(UIWidget* widget) {
    HUDWindow::OnShow(widget);
    // Only this window's own widget triggers the rebuild.
    if (widget != nullptr && widget == GetWidget()) {
        RefreshMemberList(true);
    }
}
