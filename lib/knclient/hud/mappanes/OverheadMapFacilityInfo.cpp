/*
 * Presents one facility's state in the window beside the overhead map, reading a zone building
 * record it does not own. Show stores the record, fills all the texts and starts two timed events.
 * The fast one renews states, benefits and control room, the slow one claim and modules, and each
 * schedules its own successor. Hiding or detaching drops the record and cancels both events, and
 * the refresh methods skip their facility reads without a record. Widgets the page lacks stay null
 * and are passed over.
 */
#include "knclient/hud/mappanes/OverheadMapFacilityInfo.h"

#include "core/FileLocal.h"

#include <cstdio>

#include "core/GameClock.h"
#include "core/text/StringRef.h"
#include "core/text/WideFormat.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/KorvaneUI.h"
#include "knclient/ui/StringTable.h"
#include "knclient/ui/TextFormat.h"
#include "knobjects/shared/buildings/BallTypeNames.h"
#include "knobjects/shared/buildings/zure/ZureModuleTypes.h"
#include "knshare/zones/EmpireBenefits.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneCaptureFlagInfo.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIListbox.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// The virus type that stands for none.
constexpr int32_t kNoVirus = 8;
// A mask on the same state word whose bits 8 to 12 feed the benefit rows.
constexpr uint32_t kSpawnTubesDestroyed = 1u << 2;

// One character per byte, undecoded; the colour codes and clock texts passed to it here are plain
// ASCII.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

// The benefit rows: the facility's part-word bit that gives the benefit, the
// empire benefit that locks it (0: none), and the two texts (no text: the
// row's own text stays).
struct FacilityBenefitRow {
    const char* text;
    const char* icon;
    // A shift count, not a mask: 8 means the bit 0x100 of the state word.
    uint32_t partBit;
    uint32_t empireBenefit;
    const char* key;
    // May be null only where empireBenefit is 0: such a row is never locked, so the null key is
    // never looked up.
    const char* lockedKey;
};
// The position in this table is also the index into mBenefits, so entry and widgets must stay in
// step.
constexpr FacilityBenefitRow kFacilityBenefitRows[] = {
    {"AmpBenefitText", "AmpBenefitIcon", 8, 1, "@FacilityInfoBenefitAmp",
     "@FacilityInfoBenefitAmp_lock_i2"},
    {"BioBenefitText", "BioBenefitIcon", 10, 3, "@FacilityInfoBenefitBio",
     "@FacilityInfoBenefitBio_lock_i1"},
    {"DropBenefitText", "DropBenefitIcon", 9, 4, "@FacilityInfoBenefitDrop",
     "@FacilityInfoBenefitDrop_lock_i4"},
    {"InterBenefitText", "InterBenefitIcon", 11, 0, "@FacilityInfoBenefitInter", nullptr},
    {"TechBenefitText", "TechBenefitIcon", 12, 0, nullptr, nullptr},
};

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapFacilityInfo::OverheadMapFacilityInfo(OverheadMapUI* map)
    : OverheadMapSideWindow(map, "HUDFacilityInfo") {}

OverheadMapFacilityInfo::~OverheadMapFacilityInfo() {
    // Cancels the timed events as well, so none is left pointing at a destroyed window.
    OverheadMapFacilityInfo::DetachWidget();
}

bool OverheadMapFacilityInfo::AttachWidget(UIWidget* page) {
    if (!OverheadMapSideWindow::AttachWidget(page)) {
        return false;
    }
    // The widget class is deduced from the member passed in, while the type id is given by hand;
    // the two must agree on each line.
    auto Find = [page]<class T>(T*& widget, const char* path, int32_t type) {
        widget = FindTyped<T>(page, path, type);
    };
    Find(mTitle, "Title.TitleText", UITypeId::Text);
    Find(mType, "FacilityTypeText", UITypeId::Text);
    Find(mControlRoom, "ControlRoomStateText", UITypeId::Text);
    Find(mGenerator, "GeneratorStateText", UITypeId::Text);
    Find(mSpawnTubes, "SpawnTubesStateText", UITypeId::Text);
    Find(mSilo, "NTUSiloStateText", UITypeId::Text);
    Find(mMainTerminal, "MainTerminalStateText", UITypeId::Text);
    Find(mClaimedBy, "ClaimedByText", UITypeId::Text);
    Find(mClaimHeader, "ClaimDurationHeaderText", UITypeId::Text);
    Find(mClaimDuration, "ClaimDurationText", UITypeId::Text);
    Find(mUnclaimed, "UnclaimedText", UITypeId::Text);
    Find(mNoModules, "NoModulesText", UITypeId::Text);
    Find(mModuleSource, "ZureModuleDataSource", UITypeId::DataSource);
    static_assert(std::size(FILE_LOCAL::kFacilityBenefitRows) == kBenefitRows);
    for (int i = 0; i < kBenefitRows; ++i) {
        const FILE_LOCAL::FacilityBenefitRow& row = FILE_LOCAL::kFacilityBenefitRows[i];
        Find(mBenefits[i].text, row.text, UITypeId::Text);
        Find(mBenefits[i].icon, row.icon, UITypeId::Image);
    }
    // A page without a data source of its own uses the one behind the modules listbox. If that is
    // missing too, RefreshModules builds no rows and shows the "no modules" text.
    if (mModuleSource == nullptr) {
        if (auto* list = FindTyped<UIListbox>(page, "ModulesListbox", UITypeId::Listbox)) {
            mModuleSource = list->GetDataSource();
        }
    }
    if (mModuleSource != nullptr) {
        // Drops rows that came with the page, so the list holds only what RefreshModules adds.
        mModuleSource->Clear();
    }
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

void OverheadMapFacilityInfo::DetachWidget() {
    CancelEvents();
    mTitle = mType = mControlRoom = mGenerator = mSpawnTubes = mSilo = mMainTerminal = nullptr;
    mClaimedBy = mClaimHeader = mClaimDuration = mUnclaimed = mNoModules = nullptr;
    mModuleSource = nullptr;
    for (BenefitRow& row : mBenefits) {
        row = BenefitRow{};
    }
    mFacility = nullptr;
    OverheadMapSideWindow::DetachWidget();
}

bool OverheadMapFacilityInfo::SetVisible(bool show) {
    // Making the window visible again does not bring the record back; the texts stay as they were
    // until Show is called with a facility.
    if (!show) {
        // The record belongs to the zone data: a hidden window keeps none.
        mFacility = nullptr;
        CancelEvents();
    }
    return OverheadMapSideWindow::SetVisible(show);
}

void OverheadMapFacilityInfo::CancelEvents() {
    // Taken by reference, so that setting it to null clears the slot itself and a second call
    // finds nothing to remove.
    for (TimedEvent*& event : mScheduled) {
        if (event != nullptr && mEvents != nullptr) {
            mEvents->RemoveTimedEvent(event, this);
        }
        event = nullptr;
    }
}

// The type doubles as the index of the slot in mScheduled. The slot is overwritten without
// cancelling what it held, so callers empty it first. Without a session or its event list nothing
// is scheduled, and that refresh chain ends.
void OverheadMapFacilityInfo::Schedule(int type, uint32_t delay) {
    SessionFace* game = HUDSession();
    mEvents = game != nullptr ? game->GetTimedEvents() : nullptr;
    mScheduled[type] =
        mEvents != nullptr ? mEvents->AddTimedEvent(type, delay, 0, 0, 0, this) : nullptr;
}

bool OverheadMapFacilityInfo::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    if (event == nullptr) {
        return true;
    }
    const int type = event->type;
    // Checked before the type is used as an index; an event of another type changes nothing here.
    if (type == kSlowEvent || type == kFastEvent) {
        // The event finishes now; its successor is a new one.
        mScheduled[type] = nullptr;
    }
    if (type == kSlowEvent) {
        RefreshClaim();
        RefreshClaimDuration();
        RefreshModules();
        Schedule(kSlowEvent, kSlowMilliseconds);
    } else if (type == kFastEvent) {
        // Has to run before RefreshControlRoom: it writes the control room's plain state, which
        // the later call replaces with the text that includes the time left.
        RefreshStates();
        RefreshBenefits();
        RefreshControlRoom();
        Schedule(kFastEvent, kFastMilliseconds);
    }
    return true;
}

void OverheadMapFacilityInfo::SetText(UIText* text, const std::u16string& value) {
    if (text != nullptr) {
        text->SetText(value);
    }
}

void OverheadMapFacilityInfo::Show(const ZoneBuildingInfo* facility) {
    // A null facility leaves the window, its record and its running events as they were.
    if (facility == nullptr) {
        return;
    }
    mEmpire = 3;
    // Set ahead of the refresh calls below, which all read the facility from this member.
    mFacility = facility;
    if (mTitle != nullptr) {
        const char* name = facility->GetObjectName().c_str();
        mTitle->SetText(
            OverheadMapUI::Localize((std::string("@") + (name != nullptr ? name : "")).c_str()));
        mEmpire = facility->GetEmpire();
    }
    SetText(mType, OverheadMapUI::Localize(facility->IsCapitol() ? "@FacilityInfoTypeLLU"
                                                                 : "@FacilityInfoTypeHaH"));
    RefreshStates();
    RefreshBenefits();
    RefreshControlRoom();
    RefreshModules();
    RefreshClaim();
    RefreshClaimDuration();
    // Empties both slots before they are filled again. Showing a second facility while the first
    // is still up would otherwise leave two chains of events running side by side.
    CancelEvents();
    Schedule(kSlowEvent, kSlowMilliseconds);
    Schedule(kFastEvent, kFastMilliseconds);
}

// Returns a colour code to put in front of the text: levels 0 and 1 are red, 2 to 5 yellow, and
// from 6 on the empty string leaves the text's own colour.
const char* OverheadMapFacilityInfo::ResourceColor(int32_t level) {
    if (level < 2) {
        return "\\#FF0000";
    }
    return level < 6 ? "\\#FFFF00" : "";
}

void OverheadMapFacilityInfo::RefreshStates() {
    const ZoneBuildingInfo* facility = mFacility;
    if (facility == nullptr) {
        return;
    }
    // A hack by the facility's own empire does not count and reads as normal.
    const bool hacked = facility->IsHacked() && facility->GetHackEmpire() != facility->GetEmpire();
    SetText(mControlRoom,
            OverheadMapUI::Localize(hacked ? "@FacilityInfoHacked" : "@FacilityInfoNormal"));
    // 0 is normal, 1 critical, and any other value reads as destroyed.
    const uint32_t generator = facility->GetStateCode();
    SetText(mGenerator, OverheadMapUI::Localize(generator == 0   ? "@FacilityInfoNormal"
                                                : generator == 1 ? "@FacilityInfoCritical"
                                                                 : "@FacilityInfoDestroyed"));
    SetText(mSpawnTubes, OverheadMapUI::Localize(
                             (facility->GetStateWord() & FILE_LOCAL::kSpawnTubesDestroyed) != 0
                                 ? "@FacilityInfoDestroyed"
                                 : "@FacilityInfoNormal"));
    if (mSilo != nullptr) {
        const int32_t level = facility->GetLevel();
        std::u16string text = FILE_LOCAL::Widen(ResourceColor(level));
        // The level counts in tens: level 3 is shown as 30, in yellow.
        text += StringTable::GetInstance().Format("@FacilityInfoResourceLevel", level * 10);
        mSilo->SetText(text);
    }
    if (mMainTerminal != nullptr) {
        const int32_t virus = facility->GetStatusCode();
        SessionFace* game = HUDSession();
        // Without a session the player's empire is taken as 3, the same value Show starts mEmpire
        // from.
        const int32_t player = game != nullptr ? game->GetPlayerEmpire() : 3;
        std::u16string text;
        // The order of the tests decides how much is told. No virus reads as normal; the empire
        // whose virus it is gets its name; others see only that the terminal is infected, and only
        // once the status flag is set.
        if (virus == FILE_LOCAL::kNoVirus) {
            text = OverheadMapUI::Localize("@FacilityInfoNormal");
        } else if (facility->GetStatusEmpire() == player) {
            // The virus name is itself turned into a key: "X" is looked up as "@X", and the result
            // is put into the detailed text.
            const StringRef& name = VirusName(static_cast<uint32_t>(virus));
            const std::u16string virusName =
                OverheadMapUI::Localize((std::string("@") + name.c_str()).c_str());
            text = KorvaneUI::FormatText(OverheadMapUI::Localize("@FacilityInfoInfectedDetailed"),
                                         std::vector<std::u16string>{virusName});
        } else if (facility->HasFlags(ZoneBuildingInfo::kFlagStatus)) {
            text = OverheadMapUI::Localize("@FacilityInfoInfected");
        } else {
            // Another empire's virus not yet known to be active: the normal
            // text, never the previous facility's.
            text = OverheadMapUI::Localize("@FacilityInfoNormal");
        }
        mMainTerminal->SetText(text);
    }
}

void OverheadMapFacilityInfo::RefreshBenefits() {
    const ZoneBuildingInfo* facility = mFacility;
    if (facility == nullptr) {
        return;
    }
    const uint32_t parts = facility->GetStateWord();
    for (int i = 0; i < kBenefitRows; ++i) {
        const FILE_LOCAL::FacilityBenefitRow& row = FILE_LOCAL::kFacilityBenefitRows[i];
        // A lock comes from the facility's empire, not from the building: the row is then shown
        // even if its part bit is clear, with the locked text in place of the normal one.
        const bool locked =
            row.empireBenefit != 0 && EmpireBenefits::HasBenefit(mEmpire, row.empireBenefit);
        // For a state word of 0x500 bits 8 and 10 are set, so the Amp and Bio rows appear; the
        // Drop row joins them only if the empire has benefit 4.
        const bool shown = ((parts >> row.partBit) & 1u) != 0 || locked;
        if (UIText* text = mBenefits[i].text) {
            text->SetVisible(shown);
            // Without a key the row is just shown or hidden, and a hidden row's text is left
            // alone.
            if (shown && row.key != nullptr) {
                text->SetText(OverheadMapUI::Localize(locked ? row.lockedKey : row.key));
            }
        }
        if (UIWidget* icon = mBenefits[i].icon) {
            icon->SetVisible(shown);
        }
    }
}

void OverheadMapFacilityInfo::RefreshControlRoom() {
    const ZoneBuildingInfo* facility = mFacility;
    if (mControlRoom == nullptr || facility == nullptr) {
        return;
    }
    const bool hacked = facility->IsHacked() && facility->GetHackEmpire() != facility->GetEmpire();
    if (!hacked) {
        mControlRoom->SetText(OverheadMapUI::Localize("@FacilityInfoNormal"));
        return;
    }
    const std::u16string hackedText = OverheadMapUI::Localize("@FacilityInfoHacked");
    // The building's own hack time is the starting value; it stands whenever no matching capture
    // flag is found below.
    uint32_t seconds = CeilSeconds(facility->GetHackTimeLeft());
    if (facility->IsCapitol() && mMap != nullptr) {
        ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
        const uint32_t viewed = mMap->GetViewedContinent();
        const auto* flags =
            zones != nullptr && viewed != 0 ? zones->GetZoneCaptureFlags(viewed) : nullptr;
        if (flags != nullptr) {
            for (const ZoneCaptureFlagInfo* flag : *flags) {
                // For a capitol the time comes from the capture flag whose first guid is this
                // building. Flags are looked up for the viewed continent, so with none viewed the
                // building's own time is used.
                if (flag->GetFirstGuid() == facility->GetGuid()) {
                    seconds = CeilSeconds(flag->GetTimeLeft());
                    break;
                }
            }
        }
    }
    // With no time left to show, the state stands alone instead of next to a zero duration.
    if (seconds == 0) {
        mControlRoom->SetText(hackedText);
        return;
    }
    char16_t duration[32] = {};
    (void)FormatDuration(duration, seconds, true);
    mControlRoom->SetText(
        KorvaneUI::FormatText(OverheadMapUI::Localize("@FacilityInfoStatusHacked"),
                              {hackedText, std::u16string(duration)}));
}

void OverheadMapFacilityInfo::RefreshClaim() {
    const ZoneBuildingInfo* facility = mFacility;
    if (facility == nullptr) {
        return;
    }
    // A claim id of 0 means unclaimed. The claim texts and the unclaimed text are switched from
    // this one value, so they never show together.
    const bool claimed = facility->GetClaimId() != 0;
    if (mClaimHeader != nullptr) {
        mClaimHeader->SetVisible(claimed);
    }
    if (mClaimedBy != nullptr) {
        // The outfit's name comes from the server: shown as it stands, never
        // read as a key or for its codes.
        mClaimedBy->SetText(std::u16string());
        mClaimedBy->SetLocalText(claimed ? facility->GetClaimantName() : std::u16string());
        mClaimedBy->SetVisible(claimed);
    }
    if (mUnclaimed != nullptr) {
        mUnclaimed->SetVisible(!claimed);
    }
}

// Gives days, hours and minutes and drops the seconds: 93784000 ms is 1 day with 7384000 ms left,
// which is 2 hours and 3 minutes, so "01:02:03". The 32-bit range ends just below 50 days, so two
// digits are enough for the days.
std::u16string OverheadMapFacilityInfo::FormatClaimDuration(uint32_t milliseconds) {
    const uint32_t days = milliseconds / 86400000u;
    const uint32_t rest = milliseconds % 86400000u;
    std::u16string text;
    (void)WideFormatAppend(text, u"%02d:%02d:%02d", days, rest / 3600000u,
                           rest % 3600000u / 60000u);
    return text;
}

void OverheadMapFacilityInfo::RefreshClaimDuration() {
    const ZoneBuildingInfo* facility = mFacility;
    if (facility == nullptr || mClaimDuration == nullptr) {
        return;
    }
    const bool claimed = facility->GetClaimId() != 0;
    // An unclaimed facility keeps the old text in the widget, which is hidden below.
    if (claimed) {
        mClaimDuration->SetText(FormatClaimDuration(facility->GetClaimDuration()));
    }
    mClaimDuration->SetVisible(claimed);
}

// Gives hours and minutes: 5430000 ms becomes "01:30". Hours do not roll over into days, so
// 90000000 ms reads "25:00", and a time that has run out reads "00:00".
std::u16string OverheadMapFacilityInfo::FormatModuleLifespan(int32_t milliseconds) {
    const int32_t left = milliseconds < 1 ? 0 : milliseconds;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", left / 3600000, left % 3600000 / 60000);
    return FILE_LOCAL::Widen(text);
}

void OverheadMapFacilityInfo::RefreshModules() {
    if (mModuleSource != nullptr && mFacility != nullptr) {
        // The list is rebuilt from nothing on each refresh, so a module that has gone needs no
        // removal of its own.
        mModuleSource->Clear();
        const uint32_t lattice = mFacility->GetModuleMaskB();
        const uint32_t cavernLock = mFacility->GetModuleMaskA();
        for (uint32_t type = 2; type <= 7; ++type) {
            const bool held = mFacility->HasModuleTimer(type);
            // Both masks are indexed by module type: type 3 is the bit 0x8.
            const bool fromLattice = (lattice & (1u << type)) != 0;
            const bool fromCavern = (cavernLock & (1u << type)) != 0;
            if (!held && !fromLattice && !fromCavern) {
                continue;
            }
            char colour[16];
            std::snprintf(colour, sizeof colour, "#%06X", ZureModuleTypeColor(type) & 0xFFFFFFu);
            // A type gets one row even if several sources apply: held wins over lattice, lattice
            // over cavern lock. The same ranking picks white, yellow or green here, the Lifespan
            // text, and the sort order 0, 1 or 2 below.
            const uint32_t textColour = held ? 0xFFFFFFu : fromLattice ? 0xFFE400u : 0x00FF00u;
            char textColourText[16];
            std::snprintf(textColourText, sizeof textColourText, "#%06X", textColour);
            UIRef<UIData> row = MakeUIRef<UIData>();
            (void)row->SetProperty("ModuleName",
                                   OverheadMapUI::Localize(ZureModuleTypeTextKey(type, true)));
            (void)row->SetProperty("ModuleColor", FILE_LOCAL::Widen(colour));
            (void)row->SetProperty("TextColor", FILE_LOCAL::Widen(textColourText));
            (void)row->SetProperty(
                "Lifespan",
                held ? FormatModuleLifespan(mFacility->GetModuleTimeLeft(type))
                     : OverheadMapUI::Localize(fromLattice ? "@FacilityInfoLatticeBenefit"
                                                           : "@FacilityInfoCavernLock"));
            (void)row->SetProperty("SortOrder", held ? u"0" : fromLattice ? u"1" : u"2");
            (void)mModuleSource->AddChild(row.Get());
        }
        if (mModuleSource->GetChildCount() > 0) {
            mModuleSource->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortInteger,
                                      "SortOrder");
        }
    }
    if (mNoModules != nullptr) {
        // Judged by the rows actually in the source after the rebuild, so the text and the list
        // cannot disagree.
        mNoModules->SetVisible(mModuleSource == nullptr || mModuleSource->GetChildCount() == 0);
    }
}
