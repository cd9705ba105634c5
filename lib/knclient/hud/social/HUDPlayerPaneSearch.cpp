// The player pane's search results and criteria, the player information
// dialog and the experience marks of the squad list.
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/chat/ClientChatManager.h"
#include "knclient/hud/social/HUDPlayerPane.h"
#include "knclient/hud/social/HUDPlayerPaneParts.h"
#include "knclient/hud/views/CertificationRows.h"
#include "knclient/squads/ClientSquadHandler.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knobjects/shared/properties/GameProperties.h"
#include "knshare/social/Squad.h"
#include "knshare/social/SquadMember.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

using namespace playerpane;

// Turns the two result lists into rows of the find list, and a selected row back into a player to
// message or show. Rows carry only text and flags, so a player is found again by the name at the
// start of the row, and headings are told apart by IsNotHeading. The criteria rows are read into a
// bit mask here for SendSearch, in the same bit order that the results use. Separately, the squad
// list gets a mark on each member row that tells who is followed by an experience waypoint and who
// could be.
constexpr int32_t kFirstExperienceWaypoint = 4;
constexpr int32_t kSecondExperienceWaypoint = 5;

// Six bytes give 48 bits, and a number outside them counts as not set. For n = 13 the test is byte
// 1, bit 5, or 0x20.
bool IsSet(const std::array<uint8_t, 6>& bits, int32_t n) {
    return n >= 0 && n < 48 && (bits[static_cast<size_t>(n / 8)] & (1u << (n % 8))) != 0;
}

// Both flags are written on every row, since the find list's buttons and actions ask for
// IsNotHeading being "true" and treat a missing value like a heading.
void AddRow(UIDataSource& rows, const std::u16string& text, bool heading, int32_t id = 0) {
    UIRef<UIData> row = MakeUIRef<UIData>();
    Set(row.Get(), "Internationalize", text);
    Set(row.Get(), "IsHeading", Bool(heading));
    Set(row.Get(), "IsNotHeading", Bool(!heading));
    row->SetId(id);
    (void)rows.AddChild(row.Get());
}

std::u16string Localized(StringTable& strings, const char* key) {
    return strings.GetString(key);
}

// The text before the first blank of a result row: the player's name.
std::u16string NameOfRow(const UIData* row) {
    const std::u16string text = Property(row, "Internationalize");
    // FillFindList puts two blanks before a hint, so "Vale  (Sniper)" gives "Vale". Without a
    // blank, find returns npos and the whole text is the name. This holds only for names that
    // contain no blank themselves.
    return text.substr(0, text.find(u' '));
}

int32_t PlayerEmpire() {
    SessionFace* game = HUDSession();
    const Avatar* avatar = game != nullptr ? game->PlayerAvatar() : nullptr;
    // Without a session or an avatar the answer is 0, which Hint treats as the first empire.
    return avatar != nullptr ? avatar->GetEmpire() : 0;
}

// A solo result's hint for a squad leader: the one certification it
// names, or "Any Certification" for more than one.
std::u16string Hint(StringTable& strings, const AvatarSearchResult& result) {
    std::vector<StringRef> names;
    GetCertificationNames(names);
    int32_t found = 0;
    std::u16string hint;
    for (const StringRef& name : names) {
        const int32_t id = GetCertificationId(name);
        // An id equal to kCertificationCount marks a name without a certification number and is
        // skipped.
        if (id == kCertificationCount || !IsSet(result.certifications, id)) {
            continue;
        }
        // The first match is kept and the search goes on; a second one settles the answer at once.
        // With no match the hint stays empty, and FillFindList then lists the bare name.
        if (++found == 1) {
            std::string key = std::string("@Cert_") + name.c_str();
            if (IsEmpireSpecificCertification(name)) {
                static const char* const kSuffixes[] = {"_au", "_ol", "_zu"};
                const int32_t empire = PlayerEmpire();
                // Empire 1 makes the key end in "_ol". A value outside 0 to 2 adds no suffix,
                // which also keeps it from indexing the table.
                key += empire >= 0 && empire < 3 ? kSuffixes[empire] : "";
            }
            hint = Localized(strings, key.c_str());
        } else {
            // Fixed and unlocalised, as the search has always shown it.
            return u"Any Certification";
        }
    }
    return hint;
}

}  // namespace FILE_LOCAL
}  // namespace

void HUDPlayerPane::SetSearchResults(std::vector<AvatarSearchResult> leaders,
                                     std::vector<AvatarSearchResult> solo) {
    // Both lists are replaced together before the refill, so the rows never mix two answers and
    // ShowSelectedPlayerInfo can look up each name that is listed.
    mLeaderResults = std::move(leaders);
    mSoloResults = std::move(solo);
    FillFindList();
}

bool HUDPlayerPane::GetSearchCriteria(uint8_t out[6]) const {
    const UIDataSource* rows = GetRows(kCriteriaListbox);
    // False means only that there is no list, and out is then left untouched. A list with nothing
    // checked still succeeds, with a mask of zeros.
    if (rows == nullptr) {
        return false;
    }
    std::fill(out, out + 6, uint8_t{0});
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        const UIData* row = rows->GetChildByIndex(i);
        const int32_t id = row->GetId();
        // Under the any flag every row with a certification id counts, whatever its check mark
        // says. The range test keeps ids such as the any row's from writing beyond the mask.
        if (id >= 0 && id < kCertificationCount &&
            (mAnyCertification || playerpane::Property(row, "IsChecked") == u"true")) {
            out[id / 8] = static_cast<uint8_t>(out[id / 8] | (1u << (id % 8)));
        }
    }
    return true;
}

void HUDPlayerPane::FillFindList() {
    UIDataSource* rows = GetRows(kFindListbox);
    if (rows == nullptr) {
        return;
    }
    rows->Clear();
    if (!mLeaderResults.empty()) {
        FILE_LOCAL::AddRow(
            *rows, FILE_LOCAL::Localized(mContext.strings, "@PlayerAvatarSearchSquadLeaderTitle"),
            true);
        for (const AvatarSearchResult& result : mLeaderResults) {
            FILE_LOCAL::AddRow(*rows, result.name, false);
        }
    }
    if (!mSoloResults.empty()) {
        FILE_LOCAL::AddRow(
            *rows, FILE_LOCAL::Localized(mContext.strings, "@PlayerAvatarSearchSoloPlayerTitle"),
            true);
        // The hint helps a leader choose whom to take, so other players see names alone.
        const bool leader = playerpane::LeadsSquad();
        for (const AvatarSearchResult& result : mSoloResults) {
            const std::u16string hint =
                leader ? FILE_LOCAL::Hint(mContext.strings, result) : std::u16string();
            FILE_LOCAL::AddRow(
                *rows, hint.empty() ? result.name : result.name + u"  (" + hint + u")", false);
        }
    }
    const UIListbox* list = GetListbox(kFindListbox);
    const std::u16string width = ToWideString(std::to_string(list->GetWidth()).c_str());
    // Runs after all rows are in, because it gives headings and players alike the list's present
    // width as text.
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        playerpane::Set(rows->GetChildByIndex(i), "Width", width);
    }
}

void HUDPlayerPane::UpdateFindButtons() {
    UIListbox* list = GetListbox(kFindListbox);
    bool usable = false;
    if (list != nullptr && list->GetSelectedItem() != nullptr) {
        // A heading can be selected but stands for no player. Its selection is taken back, and
        // both player buttons are disabled as if nothing were selected.
        usable = playerpane::Property(list->GetSelectedItem(), "IsNotHeading") == u"true";
        if (!usable) {
            list->SetSelectedItemIndex(-1);
        }
    }
    playerpane::SetEnabled(mWidgets[kMessageButton], usable);
    playerpane::SetEnabled(mWidgets[kInfoButton], usable);
    // Depends on the cool-down alone, not on the selection, which is why SendSearch and
    // OnTimedEvent both call this method.
    playerpane::SetEnabled(mWidgets[kSearchButton], mSearchEvent == nullptr);
}

void HUDPlayerPane::MessageSelectedPlayer() {
    const UIData* row = SelectedRow(kFindListbox);
    // With no row selected Property returns an empty string, so this one test turns away both a
    // missing row and a heading.
    if (playerpane::Property(row, "IsNotHeading") != u"true") {
        return;
    }
    std::u16string name = FILE_LOCAL::NameOfRow(row);
    if (!name.empty()) {
        ClientChatManager::Instance().StartTell(&name);
    }
}

void HUDPlayerPane::ShowSelectedPlayerInfo() {
    const UIData* row = SelectedRow(kFindListbox);
    if (playerpane::Property(row, "IsNotHeading") != u"true") {
        return;
    }
    const std::u16string name = FILE_LOCAL::NameOfRow(row);
    if (auto* title = As<UIText>(mWidgets[kInfoTitle])) {
        title->SetText(name);
    }
    if (UIDataSource* info = GetRows(kInfoListbox)) {
        // ShowPlayerInfo only appends rows, so the previous player's have to be cleared before it
        // is called.
        info->Clear();
    }
    // Leaders are searched first and the first equal name wins. If none matches, the dialog is not
    // opened.
    for (const auto* list : {&mLeaderResults, &mSoloResults}) {
        for (const AvatarSearchResult& result : *list) {
            if (result.name == name) {
                ShowPlayerInfo(result);
                if (KorvaneUI* ui = mContext.ui) {
                    (void)ui->ShowDialog("AvatarSearchPlayerInfo");
                }
                return;
            }
        }
    }
}

void HUDPlayerPane::ShowPlayerInfo(const AvatarSearchResult& result) {
    if (auto* title = As<UIText>(mWidgets[kInfoTitle])) {
        title->SetText(result.name);
    }
    UIDataSource* info = GetRows(kInfoListbox);
    if (info == nullptr) {
        return;
    }
    // TakeSearchAnswer fills these lines for squad leaders only: the squad's purpose, then its
    // member count and size, such as "3/10". Empty lines therefore mark a solo player, and the
    // choice of text below relies on that too.
    if (!result.squadInfo.empty()) {
        FILE_LOCAL::AddRow(
            *info, FILE_LOCAL::Localized(mContext.strings, "@PlayerAvatarSearchSquadInfo"), true);
        for (const std::u16string& line : result.squadInfo) {
            FILE_LOCAL::AddRow(*info, line, false);
        }
    }
    CertificationSet filter;
    for (int32_t n = 0; n < kCertificationCount; ++n) {
        filter.set(static_cast<size_t>(n), FILE_LOCAL::IsSet(result.certifications, n));
    }
    // No bit set means no certification in particular, so a single row says so in place of a list.
    // Its wording differs for solo players and leaders.
    if (filter.none()) {
        FILE_LOCAL::AddRow(
            *info, FILE_LOCAL::Localized(mContext.strings, "@PlayerAvatarSearchLookingFor"), true);
        FILE_LOCAL::AddRow(
            *info,
            FILE_LOCAL::Localized(mContext.strings,
                                  result.squadInfo.empty()
                                      ? "@PlayerAvatarSearchAnyCertificationsSolo"
                                      : "@PlayerAvatarSearchAnyCertificationsLeader"),
            false, kAnyCertificationRow);
        return;
    }
    std::vector<StringRef> names;
    GetCertificationNames(names);
    std::vector<CertificationRow> rows;
    // The filter limits the rows to the result's certifications. The empire is that of the player
    // looking, not one taken from the result.
    BuildCertificationRows(rows, names, FILE_LOCAL::PlayerEmpire(), &filter);
    for (const CertificationRow& row : rows) {
        FILE_LOCAL::AddRow(*info, row.text, row.heading, row.sortNumber);
    }
}

void HUDPlayerPane::UpdateExperienceMarks() {
    UIDataSource* rows = GetRows(kSquadListbox);
    const Avatar* avatar = PlayerAvatar();
    const ClientSquadHandler* squads = playerpane::SquadHandler();
    const Squad* squad =
        squads != nullptr && playerpane::InSquad() ? squads->GetOwnSquad() : nullptr;
    SessionFace* game = HUDSession();
    const GameProperties* record = game != nullptr ? game->GetGameProperties() : nullptr;
    // The limits are the game's: without its record the marks stay as they are.
    if (rows == nullptr || avatar == nullptr || squad == nullptr || record == nullptr) {
        return;
    }
    const GameProperties& properties = *record;
    const uint32_t rank = avatar->GetCommandRank();
    // A squad that is not null was read through squads, so the handler needs no test of its own
    // here.
    const bool leader = squads->IsLocalSquadLeader();
    // A second waypoint needs both the rank and the squad size. If the record asked for rank 3 and
    // 5 members, rank 3 with 4 members would still give a limit of 1.
    const int32_t limit = rank >= properties.squadXpRankRequiredForTwoWaypoints &&
                                  static_cast<uint32_t>(squad->GetMemberCount()) >=
                                      properties.squadXpMinimumMembersToHaveSecondWaypoint
                              ? 2
                              : 1;
    int32_t followed[2] = {-1, -1};
    int32_t used = 0;
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t slot =
            i == 0 ? FILE_LOCAL::kFirstExperienceWaypoint : FILE_LOCAL::kSecondExperienceWaypoint;
        // A waypoint in use counts against the limit even when it follows nobody; followed then
        // keeps -1 for it.
        if (squad->GetWaypointState(slot) != 0) {
            ++used;
            int32_t memberSlot = -1;
            followed[i] = squad->GetFollowedMemberSlot(slot, memberSlot) ? memberSlot : -1;
        }
    }
    for (int32_t i = 0; i < rows->GetChildCount(); ++i) {
        UIData* row = rows->GetChildByIndex(i);
        const SquadMember* member =
            playerpane::IsHeadingRow(row)
                ? nullptr
                : squad->FindMemberByName(playerpane::Property(row, "Internationalize"));
        // Headings, and rows whose name is not in the squad, hide the mark. Its text and colour
        // are left as they were.
        if (member == nullptr) {
            playerpane::Set(row, "ExpVisible", u"false");
            continue;
        }
        // Grey is the default: the member is not followed and cannot be given a waypoint now.
        const char16_t* mark = u"P";
        const char16_t* colour = u"#777777";
        // Tested first, so a followed member stays blue even when the limit is used up.
        if (member->GetSlot() == followed[0] || member->GetSlot() == followed[1]) {
            mark = u"Q";
            // White below means the local player, as leader, still has a waypoint to give and may
            // give it to this member. Below the rank for any member, only the squad leader's own
            // row qualifies. With a limit of 1 and one waypoint used, no row turns white.
            colour = u"#0000FF";
        } else if (leader && used < limit &&
                   (rank >= properties.squadXpRankRequiredForAnymemberWaypoint ||
                    member->IsSquadLeader())) {
            colour = u"#FFFFFF";
        }
        playerpane::Set(row, "Exp", mark);
        playerpane::Set(row, "ExpVisible", u"true");
        playerpane::Set(row, "ExpColor", colour);
    }
}
