/*
 * Shows how the population is spread over the zones, as one percentage row per eligible zone,
 * largest first. Attaching looks up the buttons and the list's data source, which Update then
 * refills at a limited rate. Detaching undoes the callbacks and drops the pointers, so a later
 * Update finds no rows and does nothing to the list.
 */
#include "knclient/hud/OverheadMapPopulationList.h"

#include "core/FileLocal.h"

#include <string>

#include "core/WideFormat.h"
#include "knclient/hud/HUD.h"
#include "knclient/hud/OverheadMapContinentInfo.h"
#include "knclient/hud/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knshare/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// The cast is unchecked, so the type id passed in has to be the one that belongs to T.
template <typename T>
T* Find(UIWidget* page, const char* path, int32_t type) {
    return static_cast<T*>(page->GetObjectFromPathTyped(path, type));
}

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapPopulationList::~OverheadMapPopulationList() {
    OverheadMapPopulationList::DetachWidget();
}

bool OverheadMapPopulationList::AttachWidget(UIWidget* page) {
    if (!HUDWindow::AttachWidget(page) || page == nullptr) {
        return false;
    }
    mCloseButton = FILE_LOCAL::Find<UIButton>(page, "Title.CloseButton", UITypeId::Button);
    mHelpButton = FILE_LOCAL::Find<UIButton>(page, "Title.HelpButton", UITypeId::Button);
    mList = FILE_LOCAL::Find<UIListbox>(page, "ContinentList", UITypeId::Listbox);
    mRows = mList != nullptr ? mList->GetDataSource() : nullptr;
    for (UIButton* button : {mCloseButton, mHelpButton}) {
        if (button != nullptr) {
            button->AddCallback(this);
        }
    }
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

void OverheadMapPopulationList::DetachWidget() {
    // This runs before the widget test, so the callbacks and pointers go even when no widget is
    // attached; a second call then finds only nulls.
    for (UIButton* button : {mCloseButton, mHelpButton}) {
        if (button != nullptr) {
            button->RemoveCallback(this);
        }
    }
    mCloseButton = mHelpButton = nullptr;
    mList = nullptr;
    mRows = nullptr;
    if (GetWidget() != nullptr) {
        (void)SaveLayout();
        HUDWindow::DetachWidget();
    }
}

void OverheadMapPopulationList::OnButtonPressed(UIWidget* button) {
    if (button == nullptr) {
        return;
    }
    if (button == mCloseButton) {
        // The map window closes the list when there is one; hiding directly is for a list without
        // a map.
        if (mMap != nullptr) {
            mMap->ShowPopulationList(false);
        } else {
            Hide();
        }
    } else if (button == mHelpButton) {
        if (HUD* hud = dynamic_cast<HUD*>(GetHUD())) {
            hud->ShowHelpTopic("HUDPopulationList");
        }
    }
}

void OverheadMapPopulationList::Update(uint32_t now) {
    // A stored time of 0 skips the wait, so that call rebuilds at once.
    if (mLastRebuild != 0 && now - mLastRebuild < kRebuildMilliseconds) {
        return;
    }
    // Stamped before the null checks, so a call that finds no rows or zone data also waits out the
    // interval before the next try.
    mLastRebuild = now;
    if (mRows == nullptr) {
        return;
    }
    // Cleared before the zone data is looked up: without it the list is empty rather than stale.
    mRows->Clear();
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    if (zones == nullptr) {
        return;
    }
    const int32_t total = zones->GetTotalPopulation();
    for (int32_t zone : GetZoneNumberList()) {
        const auto number = static_cast<uint32_t>(zone);
        if (IsVirtualTrainingZone(zone) || IsOptionalZone(zone) || !zones->IsZoneActive(number) ||
            !zones->IsPopulationSensorTriggered(number)) {
            continue;
        }
        const uint32_t share =
            OverheadMapContinentInfo::Share(zones->GetZoneTotalPopulation(number), total);
        UIRef<UIData> row = MakeUIRef<UIData>();
        const char* label = GetZoneLabelKey(zone);
        (void)row->SetProperty("Continent", OverheadMapUI::Localize(label != nullptr ? label : ""));
        std::u16string population;
        (void)WideFormatAppend(population, u"%d%%", share);
        (void)row->SetProperty("population", population);
        std::u16string key;
        (void)WideFormatAppend(key, u"%d", share);
        (void)row->SetProperty("sortkey", key);
        (void)mRows->AddChild(row.Get());
    }
    // The sort uses the bare number as an integer, so 9 ranks below 10; compared as text it would
    // rank above.
    mRows->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortInteger, "sortkey");
    mRows->Sort();
}
