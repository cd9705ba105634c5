/*
 * Lists the active continents whose population may be seen, each with its share of the total
 * population in percent. AttachWidget takes the row store from the list box, and Update, driven by
 * its caller, empties and refills that store at a limited rate. DetachWidget drops both pointers,
 * after which Update finds no store and does nothing but keep its clock.
 */
#include "knclient/hud/mappanes/OverheadMapPopulationList.h"

#include <string>

#include "core/text/WideFormat.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/hud/mappanes/OverheadMapContinentInfo.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIListbox.h"

OverheadMapPopulationList::OverheadMapPopulationList(OverheadMapUI* map)
    : OverheadMapSideWindow(map, "HUDPopulationList",
                            [](OverheadMapUI& window, bool on) { window.ShowPopulationList(on); }) {
}

OverheadMapPopulationList::~OverheadMapPopulationList() {
    OverheadMapPopulationList::DetachWidget();
}

bool OverheadMapPopulationList::AttachWidget(UIWidget* page) {
    if (!OverheadMapSideWindow::AttachWidget(page)) {
        return false;
    }
    mList = FindTyped<UIListbox>(page, "ContinentList", UITypeId::Listbox);
    mRows = mList != nullptr ? mList->GetDataSource() : nullptr;
    if (mList != nullptr) {
        mList->AddCallback(this);
    }
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

void OverheadMapPopulationList::DetachWidget() {
    if (mList != nullptr) {
        mList->RemoveCallback(this);
    }
    mList = nullptr;
    mRows = nullptr;
    OverheadMapSideWindow::DetachWidget();
}

void OverheadMapPopulationList::Update(uint32_t now) {
    // Zero means that no rebuild has run yet, so the first call passes at once. The unsigned
    // difference survives a wrap of the clock: a last time of 0xFFFFFF00 and a now of 0x100 give
    // 512, still under 2000.
    if (mLastRebuild != 0 && now - mLastRebuild < kRebuildMilliseconds) {
        return;
    }
    // Stamped before the checks below, so a call that finds no row store or no zone manager also
    // waits out the interval.
    mLastRebuild = now;
    if (mRows == nullptr) {
        return;
    }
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
        // The sort below compares integers, so the key is the bare number: a share of 12 shows as
        // "12%" but sorts as "12".
        std::u16string key;
        (void)WideFormatAppend(key, u"%d", share);
        (void)row->SetProperty("sortkey", key);
        (void)mRows->AddChild(row.Get());
    }
    mRows->SetSortKey(UIDataSource::kSortDescending, UIDataSource::kSortInteger, "sortkey");
    mRows->Sort();
}
