// The outfit pane's member list and outfit fields, built from the outfit
// manager's own outfit: one row per member, written only where a text
// changed, and the window's buttons.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/GameClock.h"
#include "core/text/TextConversion.h"
#include "core/text/WideFormat.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/social/HUDOutfitPane.h"
#include "knclient/squads/ClientOutfit.h"
#include "knclient/squads/ClientOutfitManager.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

constexpr uint32_t kSecondsPerDay = 86400;
// ClearFields blanks exactly these. A text field added to the pane must be listed here too, or its
// old text stays when there is no formed outfit.
constexpr const char* kFieldNames[] = {"OutfitName",         "OutfitLeader",    "OutfitPoints",
                                       "OutfitCreditsLabel", "OutfitCredits",   "OutfitMemberCount",
                                       "FormationDate",      "MessageOfTheDay", "OutfitBaseName"};

}  // namespace FILE_LOCAL
}  // namespace

std::u16string HUDOutfitPane::Decimal(int64_t value) {
    return ToWideString(std::to_string(value).c_str());
}

// Writes a property only if it is missing or differs, so refreshing an unchanged row makes no
// SetProperty calls.
void HUDOutfitPane::SetRowText(UIData& row, const char* property, const std::u16string& text) {
    std::u16string now;
    if (!row.GetProperty(property, now) || now != text) {
        (void)row.SetProperty(property, text);
    }
}

// Gives the outfit's custom title if there is one, otherwise the default from the string table.
// With defaultOnly the custom title is passed over, which is how FinishTitleEditor recognises an
// unchanged default.
std::u16string HUDOutfitPane::GetTitleText(const ClientOutfit* outfit, int32_t rank,
                                           bool defaultOnly) {
    // The range check also protects GetTitle below from a rank outside 0 to 7.
    if (rank < 0 || rank > 7) {
        return StringTable::GetInstance().Lookup("@OutfitTitleUnknown");
    }
    if (!defaultOnly && outfit != nullptr && !outfit->GetTitle(rank).empty()) {
        return outfit->GetTitle(rank);
    }
    char key[32];
    // The string keys count the other way from the ranks: rank 7 reads "@OutfitTitle1" and rank 0
    // reads "@OutfitTitle8".
    std::snprintf(key, sizeof key, "@OutfitTitle%d", static_cast<int>(8 - rank));
    return StringTable::GetInstance().Lookup(key);
}

std::u16string HUDOutfitPane::FormatLastOnline(bool accepted, bool online, uint32_t secondsAgo) {
    StringTable& strings = StringTable::GetInstance();
    // The invitation is tested first, so an invited player shows as invited even while online.
    if (!accepted) {
        return strings.Lookup("@OutfitInvited");
    }
    if (online) {
        return strings.Lookup("@OutfitOnline");
    }
    // Whole days, truncated.
    const uint32_t days = secondsAgo / FILE_LOCAL::kSecondsPerDay;
    // 86399 seconds give 0 days and read as today; 172799 give 1, yesterday; from 172800 on the
    // number of days is shown. These are spans of 24 hours, not calendar days.
    if (days == 0) {
        return strings.Lookup("@OutfitOfflineToday");
    }
    if (days == 1) {
        return strings.Lookup("@OutfitOfflineYesterday");
    }
    char16_t text[256];
    (void)WideFormat(text, std::size(text), strings.GetString("@OutfitOfflineDays"),
                     static_cast<int32_t>(days));
    return text;
}

uint32_t HUDOutfitPane::NowSeconds() const {
    // A nonzero override replaces the clock; 0 means that none is set.
    if (mNowOverride != 0) {
        return mNowOverride;
    }
    const GameClock* clock = &mContext.clock;
    return clock != nullptr ? clock->wallSeconds : 0;
}

// Fills one member's row, or makes it when row is null. A new row is filled completely before it
// joins the source.
void HUDOutfitPane::UpdateMemberRow(UIDataSource& source, UIData* row,
                                    const ClientOutfitMember& member, const ClientOutfit& outfit) {
    UIRef<UIData> made;
    if (row == nullptr) {
        made = MakeUIRef<UIData>();
        row = made.Get();
    }
    const bool accepted = member.IsAccepted();
    const bool own = member.GetCharacterId() == outfit.GetLocalMemberId();
    const uint32_t now = NowSeconds();
    const uint32_t last = member.GetLastOnline();
    // The subtraction is unsigned, so a last time that lies after now would wrap to a huge number;
    // such a time, like an unknown one of 0, counts as 0 seconds ago.
    const uint32_t ago = last != 0 && now > last ? now - last : 0;
    // The key behind the "LastOn" text, for sorting: 0 while online, otherwise larger the longer
    // ago the member was seen. With a reference of 1000, last times of 900 and 400 give 100 and
    // 600.
    int64_t lastOnKey = 0;
    if (!accepted) {
        lastOnKey = kNotAcceptedKey;
    } else if (!member.IsOnline()) {
        lastOnKey = static_cast<int64_t>(mLastOnReference) - static_cast<int64_t>(last);
    }
    SetRowText(*row, "DatabaseID", Decimal(member.GetCharacterId()));
    // The name is shown as typed: a text, never a key.
    SetRowText(*row, "Internationalize", member.GetName());
    SetRowText(*row, "Title", GetTitleText(&outfit, member.GetTitleIndex(), false));
    // The leader (rank 7) sorts first by ascending key.
    SetRowText(*row, "TitleID", Decimal(8 - member.GetTitleIndex()));
    SetRowText(*row, "Points", Decimal(member.GetPoints() / 100));
    SetRowText(*row, "LastOn", FormatLastOnline(accepted, member.IsOnline(), ago));
    SetRowText(*row, "LastOnValue", Decimal(lastOnKey));
    SetRowText(*row, "Color", own ? u"#FFFF80" : accepted ? u"#FFFFFF" : u"#808080");
    if (made) {
        // RefreshMemberList finds the row again by this id and must use the same cast to int32_t,
        // since large ids may turn negative.
        row->SetId(static_cast<int32_t>(member.GetCharacterId()));
        (void)source.AddChild(row);
    }
}

// Brings the rows in line with the outfit: existing rows are updated in place, new ones added and
// departed ones removed. With clear set, all rows are built anew.
void HUDOutfitPane::RefreshMemberList(bool clear) {
    UIDataSource* source = FindSource(kMemberSource);
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfit* own = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
    // The reference is taken once and then kept, so a member's sort key stays the same between
    // refreshes and its row need not be rewritten. It lies ahead of the present to keep offline
    // keys above 0.
    if (mLastOnReference == 0) {
        mLastOnReference = NowSeconds() + kLastOnReferenceSeconds;
    }
    // An outfit still being formed, or one the local player has not joined yet, is shown as none
    // at all.
    const bool formed = own != nullptr && own->IsFormed() && own->IsLocalAccepted();
    if (source != nullptr && (clear || !formed)) {
        source->Clear();
    }
    if (!formed) {
        ClearFields();
        return;
    }
    // Sorting is switched off while rows change, and the order in use is kept here to be restored
    // at the end.
    const int32_t shownOrder = source != nullptr ? source->GetSortOrder() : 0;
    if (source != nullptr) {
        source->SetSortKey(UIDataSource::kSortNone, source->GetSortKind(),
                           source->GetSortProperty());
    }
    std::vector<OutfitMember*> members;
    (void)own->GetMembers(members);
    std::vector<int32_t> listed;
    const ClientOutfitMember* leader = nullptr;
    for (OutfitMember* entry : members) {
        const auto* member = ClientMemberOf(entry);
        if (member == nullptr) {
            continue;
        }
        // Noted before the invitation filter below; only an accepted member of rank 7 counts as
        // the leader.
        if (member->GetTitleIndex() == 7 && member->IsAccepted()) {
            leader = member;
        }
        // An invitation shows only to whoever sent it.
        if (!member->IsAccepted() && member->GetInviterId() != own->GetLocalMemberId()) {
            continue;
        }
        const auto id = static_cast<int32_t>(member->GetCharacterId());
        // Listed even when the row already existed: the removal below drops each row whose id is
        // not in this list.
        listed.push_back(id);
        if (source != nullptr) {
            UpdateMemberRow(*source, source->GetChildById(id), *member, *own);
        }
    }
    if (source != nullptr) {
        // Runs from the last row to the first, so removing one does not shift the rows still to be
        // visited.
        for (int32_t i = source->GetChildCount() - 1; i >= 0; --i) {
            UIData* row = source->GetChildByIndex(i);
            if (row != nullptr &&
                std::find(listed.begin(), listed.end(), row->GetId()) == listed.end()) {
                (void)source->RemoveChild(row);
            }
        }
        // Rows were rebuilt unsorted; they sort once now.
        source->SetSortKey(shownOrder, source->GetSortKind(), source->GetSortProperty());
    }
    // The outfit's own words are shown as they are.
    SetOutfitName(own->GetName());
    // Points are held in hundredths and shown whole, cut off: 12345 shows as 123. The members'
    // points are treated the same way.
    SetPoints(own->GetPoints() / 100);
    SetMessageOfTheDay(own->GetMessage());
    SetFormationDate(own->GetFormationDate());
    SetMemberCount(own->GetMemberTotal());
    if (leader != nullptr) {
        SetLeaderName(leader->GetName());
    }
}

// Looks the field up by name on each call, so no pointer is kept. A missing page or field is
// passed over, and an equal text is not written again.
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

void HUDOutfitPane::SetOutfitName(const std::u16string& name) {
    SetFieldText("OutfitName", name);
}

void HUDOutfitPane::SetLeaderName(const std::u16string& name) {
    SetFieldText("OutfitLeader", name);
}

void HUDOutfitPane::SetPoints(uint32_t points) {
    SetFieldText("OutfitPoints", Decimal(points));
    // The buttons are worked out again with each points update, so every refresh of a formed
    // outfit also passes through UpdateButtons.
    UpdateButtons();
}

void HUDOutfitPane::SetMemberCount(uint32_t count) {
    SetFieldText("OutfitMemberCount", Decimal(count));
}

void HUDOutfitPane::SetFormationDate(uint32_t seconds) {
    std::u16string date;
    FormatDateOf(date, seconds);
    SetFieldText("FormationDate", date);
}

void HUDOutfitPane::SetMessageOfTheDay(const std::u16string& text) {
    SetFieldText("MessageOfTheDay", text);
}

// Goes from the selected row's "DatabaseID" text back to the member in the manager's own outfit.
// The result is null without a selection or an outfit, so callers must test it.
ClientOutfitMember* HUDOutfitPane::GetSelectedMember() const {
    const UIData* row = mListbox != nullptr ? mListbox->GetSelectedItem() : nullptr;
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfit* own = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
    std::u16string id;
    if (row == nullptr || own == nullptr || !row->GetProperty("DatabaseID", id)) {
        return nullptr;
    }
    std::string narrow;
    (void)ToNarrowString(id, narrow);
    char* end = nullptr;
    const unsigned long value = std::strtoul(narrow.c_str(), &end, 10);
    // The whole text must be a number: "42" passes, while "42a" and an empty text give null
    // instead of a wrong member.
    if (narrow.empty() || end == nullptr || *end != '\0') {
        return nullptr;
    }
    return ClientMemberOf(own->FindMemberById(static_cast<uint32_t>(value)));
}

// Keeps one row per rank and marks which ranks the selected member may be given. OnTitleSelect and
// OnPromoteOk rely on the "Enabled" and "TitleID" texts written here.
void HUDOutfitPane::RefreshTitleList() {
    UIDataSource* source = FindSource(kTitleSource);
    if (source == nullptr) {
        return;
    }
    // The rows are made once and afterwards only updated; fewer than eight means that they are
    // incomplete, and all are built again.
    if (source->GetChildCount() < 8) {
        source->Clear();
        for (int32_t n = 0; n < 8; ++n) {
            UIRef<UIData> row = MakeUIRef<UIData>();
            row->SetId(n);
            SetRowText(*row, "Index", Decimal(n));
            // The highest rank comes first: row 0 holds rank 7 and row 7 holds rank 0. Here
            // "TitleID" is the rank itself, unlike in the member rows, where it is 8 minus the
            // rank.
            SetRowText(*row, "TitleID", Decimal(7 - n));
            SetRowText(*row, "Internationalize", Decimal(7 - n));
            SetRowText(*row, "Color", u"#808080");
            SetRowText(*row, "Enabled", u"false");
            (void)source->AddChild(row.Get());
        }
    }
    const ClientOutfitManager* outfits = ClientOutfitManager::GetInstance();
    const ClientOutfit* own = outfits != nullptr ? outfits->GetOwnOutfit() : nullptr;
    const ClientOutfitMember* selected = GetSelectedMember();
    for (int32_t i = 0; i < source->GetChildCount(); ++i) {
        UIData* row = source->GetChildByIndex(i);
        std::u16string id;
        if (row == nullptr || !row->GetProperty("TitleID", id) || id.size() != 1 || id[0] < u'0' ||
            id[0] > u'7') {
            continue;
        }
        const int32_t rank = id[0] - u'0';
        // Without an outfit or a selected member no rank may be given. A non-null own also means
        // that outfits is not null, so the call is valid.
        const bool allowed =
            own != nullptr && selected != nullptr && outfits->CanGiveRank(*selected, rank);
        SetRowText(*row, "Internationalize", GetTitleText(own, rank, false));
        SetRowText(*row, "Color", allowed ? u"#FFFFFF" : u"#808080");
        SetRowText(*row, "Enabled", allowed ? u"true" : u"false");
    }
}
