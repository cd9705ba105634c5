// The character window's Events tab (the first-time checklist) and
// Missions tab (training missions, their requirements and the start).
#include <algorithm>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/views/CharacterInfoOverlay.h"
#include "knclient/hud/views/CharacterInfoParts.h"
#include "knclient/hud/views/CharacterMissionLink.h"
#include "knclient/hud/windows/HUDDialog.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AwardPropertyManager.h"
#include "knobjects/shared/avatar/CertificationTable.h"
#include "knshare/EventManager.h"
#include "knshare/MissionData.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// The requirement text's colour escapes: not met, met, plain.
constexpr const char16_t* kRed = u"\\#FF0808";
constexpr const char16_t* kGreen = u"\\#00D790";
constexpr const char16_t* kWhite = u"\\#FFFFFF";
// Goes between entries and comes after a kWhite, so that the comma does not take the colour of the
// entry before it.
constexpr const char16_t* kSeparator = u", ";
// StartMission's answers the window acts on.
constexpr uint32_t kStarted = 0;
constexpr uint32_t kAlreadyRunning = 4;

// Whether the player has still to meet the event.
bool IsPending(const Avatar& avatar, StringRef name) {
    // Asks the client's lacksFirstTimeEvent service when there is a current object manager and the
    // service is set, and falls back to the avatar's own record otherwise. The two answer opposite
    // questions, so the avatar's reply is negated.
    ClientGameObjectManager* clients = ClientGameObjectManager::Current();
    if (clients != nullptr && clients->GetServices().lacksFirstTimeEvent) {
        return clients->GetServices().lacksFirstTimeEvent(avatar, name);
    }
    return !avatar.HasFirstTimeEvent(name);
}

// Stands an empty key in for a StringRef whose c_str() is null, so Localized is handed a real
// string in either case.
std::u16string Text(StringRef key) {
    return charinfo::Localized(key.c_str() != nullptr ? key.c_str() : "");
}

// Without a session the zone reads as 0. A mission that lists zones is then matched against 0,
// while one with an empty list is unaffected.
int32_t CurrentZone() {
    SessionFace* game = HUDSession();
    return game != nullptr ? game->GetZone() : 0;
}

// Decides the row's MissionStart flag. The ranks are minimums: with mBattleRank 5, an avatar of
// rank 5 passes and one of rank 4 fails. The empire is not looked at here, because RefreshMissions
// drops the missions of other empires before it asks.
bool IsAvailable(const MissionData& mission, const Avatar& avatar) {
    if (avatar.GetBattleRank() < mission.mBattleRank ||
        avatar.GetCommandRank() < mission.mCommandRank ||
        !avatar.HasAllCertifications(mission.mCertifications)) {
        return false;
    }
    // An empty zone list puts no limit on where the mission starts; otherwise the current zone has
    // to be in the list.
    const int32_t zone = CurrentZone();
    if (!mission.mZones.empty() &&
        std::find(mission.mZones.begin(), mission.mZones.end(), zone) == mission.mZones.end()) {
        return false;
    }
    // With no prerequisites all_of returns true, so such a mission passes.
    return std::all_of(mission.mPrerequisites.begin(), mission.mPrerequisites.end(),
                       [&avatar](StringRef name) { return avatar.HasCompletedMission(name); });
}

// One requirement list: G "@MissionNone" when empty, else each entry in its
// colour after a plain separator.
template <class List, class Met, class Label>
void AppendList(std::u16string& out, const List& list, Met met, Label label) {
    if (list.empty()) {
        out += kGreen;
        out += charinfo::Localized("@MissionNone");
        return;
    }
    bool first = true;
    // The separator goes before each entry but the first, so none trails. A (met) and B (not met)
    // give green A, a white comma, red B. The last colour stays in force in the text, which is why
    // the caller puts kWhite in front of its next label.
    for (const auto& entry : list) {
        if (!first) {
            out += kWhite;
            out += kSeparator;
        }
        first = false;
        out += met(entry) ? kGreen : kRed;
        out += label(entry);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// ---- events ----

void CharacterInfoOverlay::RefreshEvents() {
    auto* list = Get<UIListbox>(kEventList);
    UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr;
    if (mAvatar == nullptr || source == nullptr) {
        return;
    }
    // The loop below just adds rows, so without this a second refresh would list the events twice.
    source->Clear();
    // Read once, so the header and the rows follow the same filter state.
    const bool filterOn = IsFilterOn();
    charinfo::SetText(mWidgets[kEventHeader],
                      charinfo::Localized(filterOn ? "@FirstTimeEventListNotCompletedOn"
                                                   : "@FirstTimeEventListNotCompletedOff"));
    const int32_t empire = mAvatar->GetEmpire();
    for (const auto& [name, event] : EventManager::Get()->GetEvents()) {
        // An event with empire 3 is listed whatever the avatar's empire is; other values must
        // match it. For an avatar of empire 1, events marked 1 and 3 stay and one marked 2 is
        // passed over.
        if (event.empire != 3 && event.empire != empire) {
            continue;
        }
        const bool done = !FILE_LOCAL::IsPending(*mAvatar, name);
        // With the filter on, just the done events are listed. With it off, done and pending ones
        // both are, and IsChecked tells them apart.
        if (filterOn && !done) {
            continue;
        }
        // Internationalize carries the localized text and is the sort key below.
        // OnListboxDoubleClick reads IsChecked and EventSign back from the row to show a done
        // event's message again.
        UIRef<UIData> row = MakeUIRef<UIData>();
        (void)row->SetProperty("Internationalize", FILE_LOCAL::Text(event.checklistDescription));
        (void)row->SetProperty("IsChecked", done ? u"true" : u"false");
        (void)row->SetProperty(
            "EventSign",
            ToWideString(event.message.c_str() != nullptr ? event.message.c_str() : ""));
        (void)source->AddChild(row.Get());
    }
    // The key is the localized text, so the order of the rows depends on the player's language and
    // not on the event names.
    source->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortText, "Internationalize");
    SetRowWidths(list);
}

// ---- missions ----

void CharacterInfoOverlay::RefreshMissions() {
    auto* list = Get<UIListbox>(kMissionList);
    UIDataSource* source = list != nullptr ? list->GetDataSource() : nullptr;
    if (mAvatar == nullptr || source == nullptr) {
        return;
    }
    source->Clear();
    // With no link the names stay empty and the loop does not run, which is why the loop uses link
    // without testing it again.
    std::vector<StringRef> names;
    CharacterMissionLink* link = GetMissionLink();
    if (link != nullptr) {
        link->GetTrainingMissionNames(names);
    }
    for (StringRef name : names) {
        StringRef description;
        const MissionData* mission = link->FindMission(name, description);
        if (mission == nullptr ||
            (mission->mEmpire != 3 && mission->mEmpire != mAvatar->GetEmpire())) {
            continue;
        }
        const bool available = FILE_LOCAL::IsAvailable(*mission, *mAvatar);
        // Mission keeps the raw name, by which a selection, the start button and a double click
        // find the mission again. MissionStart is what enables the button and the double click,
        // and color greys the row by the same flag.
        UIRef<UIData> row = MakeUIRef<UIData>();
        (void)row->SetProperty("Mission", ToWideString(name.c_str()));
        (void)row->SetProperty("Internationalize",
                               charinfo::Localized(std::string("@mission_") + name.c_str()));
        (void)row->SetProperty("IsChecked",
                               mAvatar->HasCompletedMission(name) ? u"true" : u"false");
        (void)row->SetProperty("MissionStart", available ? u"true" : u"false");
        (void)row->SetProperty("color", available ? u"#FFFFFF" : u"#909090");
        (void)source->AddChild(row.Get());
    }
    // Available missions first, each group by name.
    source->SetSortKeys(UIDataSource::kSortDescending, UIDataSource::kSortText, "MissionStart",
                        UIDataSource::kSortAscending, UIDataSource::kSortText, "Internationalize");
    SetRowWidths(list);
    if (source->GetChildCount() > 0) {
        // The first available mission not yet completed, else the first row.
        int32_t selected = 0;
        // Counts on the sort order set above: "true" sorts after "false" as text, so descending
        // order puts the available rows first and the first unavailable one ends the search. For
        // the rows available and done, available and not done, unavailable, index 1 is picked. If
        // the available ones are all done, index 0 stays.
        for (int32_t i = 0; i < source->GetChildCount(); ++i) {
            const UIData* row = source->GetChildByIndex(i);
            if (!charinfo::RowFlag(row, "MissionStart", false)) {
                break;
            }
            if (!charinfo::RowFlag(row, "IsChecked", false)) {
                selected = i;
                break;
            }
        }
        list->SetSelectedItemIndex(selected);
    }
    // Set here at the end and not by SelectTab, so a call that returned early for want of an
    // avatar or a list leaves the tab unfilled and SelectTab tries again.
    mFilled |= 1u << kMissions;
}

void CharacterInfoOverlay::OnMissionSelected() {
    auto* list = Get<UIListbox>(kMissionList);
    // The list is used without a null test because OnListboxSelect calls this after matching a
    // non-null widget against kMissionList. A new caller has to keep to that.
    UIData* row = list->GetSelectedItem();
    std::string name;
    // With no row, or a row without a mission name, both texts are blanked and the start button is
    // disabled, so nothing stays on show from an earlier selection.
    if (row == nullptr || !row->GetPropertyNarrow("Mission", name)) {
        charinfo::SetText(mWidgets[kMissionDescription], std::u16string());
        charinfo::SetText(mWidgets[kMissionRequirement], std::u16string());
        charinfo::SetEnabled(mWidgets[kStartMission], false);
        return;
    }
    // The flag was worked out when the rows were built, so the button is as current as the last
    // RefreshMissions.
    charinfo::SetEnabled(mWidgets[kStartMission], charinfo::RowFlag(row, "MissionStart", false));
    CharacterMissionLink* link = GetMissionLink();
    StringRef description;
    // The row gives a plain string, so the name is interned to get the StringRef that FindMission
    // takes. The same call fills in the description.
    const MissionData* mission =
        link != nullptr ? link->FindMission(InternName(name.c_str()), description) : nullptr;
    if (mission != nullptr) {
        charinfo::SetText(mWidgets[kMissionDescription], FILE_LOCAL::Text(description));
        ShowMissionRequirements(*mission);
    }
}

// Builds six lines in one string for a single text widget: two ranks, certifications, awards,
// prerequisites and zones. The colours are therefore switched by escapes inside the text, and each
// label after the first starts with kWhite to end the colour of the line before.
void CharacterInfoOverlay::ShowMissionRequirements(const MissionData& mission) {
    if (mAvatar == nullptr) {
        return;
    }
    const Avatar& avatar = *mAvatar;
    using FILE_LOCAL::kGreen;
    using FILE_LOCAL::kRed;
    using FILE_LOCAL::kWhite;
    std::u16string text = charinfo::Localized("@MissionMinBattleRank");
    // The reverse of the test in IsAvailable, so an equal rank counts as met: 5 needed and 5 held
    // is green.
    text += mission.mBattleRank > avatar.GetBattleRank() ? kRed : kGreen;
    text += charinfo::Decimal(mission.mBattleRank) + u"\n";
    text += kWhite + charinfo::Localized("@MissionMinCommandRank");
    text += mission.mCommandRank > avatar.GetCommandRank() ? kRed : kGreen;
    text += charinfo::Decimal(mission.mCommandRank) + u"\n";

    text += kWhite + charinfo::Localized("@MissionCertifications");
    std::vector<int32_t> certifications;
    // Turns the bit set into the list of numbers that AppendList can walk: bits 2 and 7 set give
    // {2, 7}.
    for (size_t i = 0; i < mission.mCertifications.size(); ++i) {
        if (mission.mCertifications.test(i)) {
            certifications.push_back(static_cast<int32_t>(i));
        }
    }
    FILE_LOCAL::AppendList(
        text, certifications,
        [&avatar](int32_t number) { return avatar.HasCertification(number, false); },
        [](int32_t number) {
            return charinfo::Localized(std::string("@cert_") +
                                       GetCertificationName(number).c_str());
        });
    text += u"\n";

    text += kWhite + charinfo::Localized("@MissionAwards");
    AwardPropertyManager* awards = AwardPropertyManager::Get();
    FILE_LOCAL::AppendList(
        text, mission.mAwards, [&avatar](int32_t id) { return avatar.HasAward(id); },
        [awards](int32_t id) {
            // Without a manager or a name the key becomes "@award__displayname", since a null
            // pointer must not be appended to a std::string.
            const char* name = awards != nullptr ? awards->GetAwardName(id).c_str() : nullptr;
            return charinfo::Localized(std::string("@award_") + (name != nullptr ? name : "") +
                                       "_displayname");
        });
    text += u"\n";

    text += kWhite + charinfo::Localized("@MissionPrerequisites");
    FILE_LOCAL::AppendList(
        text, mission.mPrerequisites,
        [&avatar](StringRef name) { return avatar.HasCompletedMission(name); },
        [](StringRef name) {
            return charinfo::Localized(std::string("@mission_") + name.c_str());
        });
    text += u"\n";

    text += kWhite + charinfo::Localized("@MissionZones");
    if (mission.mZones.empty()) {
        text += kGreen + charinfo::Localized("@MissionAll");
    } else {
        const int32_t zone = FILE_LOCAL::CurrentZone();
        // One answer for the whole list, since being in one of the zones is enough: with zones 4
        // and 9 listed and the player in 9, both labels are green.
        const bool here =
            std::find(mission.mZones.begin(), mission.mZones.end(), zone) != mission.mZones.end();
        bool first = true;
        // Zones of another faction are left out.
        for (int32_t listed : mission.mZones) {
            const int32_t faction = GetZoneFaction(listed);
            if (faction != 3 && faction != avatar.GetEmpire()) {
                continue;
            }
            if (!first) {
                text += kWhite;
                text += FILE_LOCAL::kSeparator;
            }
            // Cleared after the faction test, so a skipped zone at the front leaves no leading
            // separator.
            first = false;
            text += here ? kGreen : kRed;
            const char* label = GetZoneLabelKey(listed);
            text += charinfo::Localized(label != nullptr ? label : "");
        }
    }
    text += u"\n";
    charinfo::SetText(mWidgets[kMissionRequirement], text);
}

void CharacterInfoOverlay::StartSelectedMission(StringRef name) {
    CharacterMissionLink* link = GetMissionLink();
    // Without a link the result is 2, which is neither of the answers handled below, so the window
    // stays as it is. The start is asked for before the HUD is tested, so it goes ahead even when
    // there is no HUD to react.
    const uint32_t result = link != nullptr ? link->StartMission(name) : 2;
    HUD* hud = Hud();
    if (hud == nullptr) {
        return;
    }
    if (result == FILE_LOCAL::kStarted) {
        hud->HideCharacterInfo();
    } else if (result == FILE_LOCAL::kAlreadyRunning) {
        if (HUDDialog* dialog = hud->CreateDialog(false)) {
            dialog->SetText(charinfo::Localized("@MissionAlreadyRunning"));
            (void)dialog->SetVisible(true);
        }
    }
}
