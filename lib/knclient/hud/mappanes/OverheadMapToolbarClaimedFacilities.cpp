// The claimed-facility list of the overhead map and the legend's pages.
#include "knclient/hud/mappanes/OverheadMapToolbars.h"

#include <cstdio>
#include <string>

#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knobjects/shared/registry/EmpireNames.h"
#include "knshare/zones/ZoneBuildingInfo.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIListbox.h"

namespace {

// Each byte becomes one UTF-16 unit with no decoding, so only ASCII comes through unchanged. That
// suits the digits and colons passed here; facility names go through Localize instead.
std::u16string Widen(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The cast has no run-time check, so the type id passed must be the one that belongs to T. A null
// page gives null, which lets AttachWidget run without a page.
template <typename T>
T* FindTyped(UIWidget* page, const char* path, int32_t type) {
    return page != nullptr ? static_cast<T*>(page->GetObjectFromPathTyped(path, type)) : nullptr;
}

}  // namespace

// Unregisters from the listbox, so that it keeps no callback to a destroyed toolbar. The qualified
// name states which version runs, since a destructor does not dispatch to a derived class.
OverheadMapToolbarClaimedFacilities::~OverheadMapToolbarClaimedFacilities() {
    OverheadMapToolbarClaimedFacilities::DetachWidget();
}

bool OverheadMapToolbarClaimedFacilities::AttachWidget(UIWidget* page) {
    (void)OverheadMapToolbarOf::AttachWidget(page);
    mList = FindTyped<UIListbox>(page, "FacilitiesListbox", UITypeId::Listbox);
    mRows = FindTyped<UIDataSource>(page, "ClaimedFacilityDataSource", UITypeId::DataSource);
    // A page without a data source of that name falls back to the one the listbox already has;
    // with neither, mRows stays null and Rebuild does nothing.
    if (mRows == nullptr && mList != nullptr) {
        mRows = mList->GetDataSource();
    }
    if (mList != nullptr) {
        mList->AddCallback(this);
    }
    return true;
}

// May run twice, as when a detach is followed by the destructor: the list pointer is then null,
// and the base is called only while a widget is held.
void OverheadMapToolbarClaimedFacilities::DetachWidget() {
    if (mList != nullptr) {
        mList->RemoveCallback(this);
    }
    mList = nullptr;
    mRows = nullptr;
    if (GetWidget() != nullptr) {
        OverheadMapToolbarOf::DetachWidget();
    }
}

// The rows are rebuilt before the page is shown, so it opens with the claims and durations of that
// moment. Hiding leaves the rows alone.
bool OverheadMapToolbarClaimedFacilities::SetVisible(bool show) {
    if (show) {
        Rebuild();
    }
    return OverheadMapToolbarOf::SetVisible(show);
}

// Gives days, hours and minutes and drops the seconds. For 93784000 ms the quotient is 1 day with
// 7384000 left, which holds 2 hours and then 3 whole minutes: "01:02:03". The largest 32-bit value
// is 49 days, so two digits are enough for the days.
std::string OverheadMapToolbarClaimedFacilities::FormatClaimDuration(uint32_t milliseconds) {
    const uint32_t rest = milliseconds % 86400000u;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(milliseconds / 86400000u),
                  static_cast<int>(rest / 3600000u), static_cast<int>(rest % 3600000u / 60000u));
    return text;
}

void OverheadMapToolbarClaimedFacilities::Rebuild() {
    if (mRows == nullptr) {
        return;
    }
    // Cleared before the manager is looked up, so a missing manager leaves an empty list, not old
    // rows.
    mRows->Clear();
    const ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    if (zones == nullptr) {
        return;
    }
    // Without a map the player counts as empire 3, which the test for own facilities excludes, so
    // each row then comes out white.
    const int32_t player = GetMap() != nullptr ? GetMap()->GetPlayerEmpire() : 3;
    for (int32_t zone : GetZoneNumberList()) {
        if (IsCavernZone(zone)) {
            continue;
        }
        const auto* buildings = zones->GetZoneBuildings(static_cast<uint32_t>(zone));
        if (buildings == nullptr) {
            continue;
        }
        for (const auto& building : *buildings) {
            if (building == nullptr || building->GetClaimId() == 0) {
                continue;
            }
            const uint32_t duration = building->GetClaimDuration();
            const int32_t empire = building->GetEmpire();
            const char* name = building->GetObjectName().c_str();
            const char* abbreviation = EmpireAbbreviationKey(empire);
            // Besides the visible columns the row carries the raw duration for the sort, and the
            // zone and guid that OnListboxDoubleClick reads back as integers.
            UIRef<UIData> row = MakeUIRef<UIData>();
            (void)row->SetProperty("FacilityName",
                                   OverheadMapUI::Localize(
                                       (std::string("@") + (name != nullptr ? name : "")).c_str()));
            (void)row->SetProperty(
                "FacilityEmpire",
                OverheadMapUI::Localize(abbreviation != nullptr ? abbreviation : ""));
            (void)row->SetProperty("FacilityClaimDurationValue", Widen(std::to_string(duration)));
            (void)row->SetProperty("FacilityClaimDuration", Widen(FormatClaimDuration(duration)));
            // The player's own empire's facilities in grey, the others' white.
            const bool own = empire == player && empire != 3;
            (void)row->SetProperty("FacilityColor", own ? u"#C0C0C0" : u"#FFFFFF");
            (void)row->SetProperty("FacilityZoneID", Widen(std::to_string(zone)));
            (void)row->SetProperty("FacilityMapGuid", Widen(std::to_string(building->GetGuid())));
            (void)mRows->AddChild(row.Get());
        }
    }
    // Longest claim first, sorted on the raw milliseconds as integers. Compared as text, "9000"
    // would rank above "10000".
    mRows->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortInteger,
                      "FacilityClaimDurationValue");
    mRows->Sort();
}

void OverheadMapToolbarClaimedFacilities::OnListboxDoubleClick(UIWidget* listbox) {
    if (listbox == nullptr || listbox != mList || GetMap() == nullptr) {
        return;
    }
    // The row is taken from the list's selection, not from the event. With nothing selected, or
    // with either number unreadable, the map does not move.
    const UIData* row = mList->GetSelectedItem();
    int32_t zone = 0;
    int32_t guid = 0;
    if (row == nullptr || !row->GetPropertyInteger("FacilityZoneID", zone) ||
        !row->GetPropertyInteger("FacilityMapGuid", guid)) {
        return;
    }
    GetMap()->CenterOnFacility(static_cast<uint32_t>(zone), static_cast<uint32_t>(guid));
}

// A level for which the legend has no page shows page 0 instead.
void OverheadMapLegend::SetViewLevel(int32_t level) {
    OverheadMapToolbarOf::SetViewLevel(GetViewPage(level) != nullptr ? level : 0);
}
