/*
 * Fills the continent window beside the overhead map from the zone data each time Update runs on a
 * visible page. AttachWidget looks up the text widgets and DetachWidget forgets them, so Update
 * tests each pointer before use. One zone number steers the whole pass: the selected zone, else
 * the shown one, with 0 standing for the global view. That number picks the title, the population
 * source, the incentives and whether the status line appears.
 */
#include "knclient/hud/mappanes/OverheadMapContinentInfo.h"

#include "core/FileLocal.h"

#include <string>

#include "core/text/WideFormat.h"
#include "knclient/hud/map/OverheadMapUI.h"
#include "knclient/map/ClientZoneDataManager.h"
#include "knclient/ui/StringTable.h"
#include "knshare/zones/EmpireIncentives.h"
#include "knshare/zones/ZoneTable.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIText.h"

namespace {
namespace FILE_LOCAL {

// Indexed by empire number, in the same order as mPopulation and the counts read in Update;
// reordering one alone would show an empire's share under another's widget.
constexpr const char* kPopulationTexts[3] = {"TRPopulationText", "NCPopulationText",
                                             "VSPopulationText"};

// Copies byte by byte without decoding, so it suits plain ASCII keys; null gives an empty string.
// The cast through unsigned char keeps a byte above 0x7F from being sign-extended.
std::u16string Widen(const char* text) {
    std::u16string out;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return out;
}

std::u16string Percent(uint32_t value) {
    std::u16string out;
    (void)WideFormatAppend(out, u"%d%%", value);
    return out;
}

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapContinentInfo::OverheadMapContinentInfo(OverheadMapUI* map)
    : OverheadMapSideWindow(map, "HUDContinentInfo",
                            [](OverheadMapUI& window, bool on) { window.ShowContinentInfo(on); }) {}

OverheadMapContinentInfo::~OverheadMapContinentInfo() {
    OverheadMapContinentInfo::DetachWidget();
}

// Truncates, so the shares need not add up to 100: 1 of 3 gives 100 / 3 = 33. A negative count is
// taken as 0, and a sum of 0 or less divides by 1.
uint32_t OverheadMapContinentInfo::Share(int32_t count, int32_t sum) {
    const auto divisor = static_cast<uint32_t>(sum > 0 ? sum : 1);
    return static_cast<uint32_t>(count > 0 ? count : 0) * 100u / divisor;
}

bool OverheadMapContinentInfo::AttachWidget(UIWidget* page) {
    if (!OverheadMapSideWindow::AttachWidget(page)) {
        return false;
    }
    mTitle = FindTyped<UIText>(page, "Title.TitleText", UITypeId::Text);
    for (int32_t e = 0; e < 3; ++e) {
        mPopulation[e] = FindTyped<UIText>(page, FILE_LOCAL::kPopulationTexts[e], UITypeId::Text);
    }
    mLines[0] = FindTyped<UIText>(page, "InformationLine0", UITypeId::Text);
    mLines[1] = FindTyped<UIText>(page, "InformationLine1", UITypeId::Text);
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

void OverheadMapContinentInfo::DetachWidget() {
    mTitle = nullptr;
    mPopulation[0] = mPopulation[1] = mPopulation[2] = nullptr;
    mLines[0] = mLines[1] = nullptr;
    OverheadMapSideWindow::DetachWidget();
}

void OverheadMapContinentInfo::Update(uint32_t now) {
    (void)now;
    UIWidget* page = GetWidget();
    // A hidden page keeps its last texts until the first Update after it is shown again.
    if (page == nullptr || !page->IsVisible() || mMap == nullptr) {
        return;
    }
    const uint32_t continent =
        mMap->GetSelectedZone() != 0 ? mMap->GetSelectedZone() : mMap->GetShownZone();
    const auto zone = static_cast<int32_t>(continent);
    if (mTitle != nullptr) {
        // The text widget resolves the key when drawn.
        mTitle->SetText(FILE_LOCAL::Widen(continent != 0 ? GetZoneLabelKey(zone)
                                                         : "@ContinentInfoGlobalTitle"));
    }
    ClientZoneDataManager* zones = ClientZoneDataManager::Instance();
    int32_t counts[4] = {0, 0, 0, 0};
    int32_t sum = 0;
    // Stays true in the global view and without zone data, where the zero counts then read "0%";
    // only a single continent can turn it false.
    bool known = true;
    if (zones != nullptr && continent != 0) {
        zones->GetZonePopulation(continent, counts);
        // The fourth count has no text of its own but belongs to the sum: counts of 30, 30, 30 and
        // 10 show 30% three times.
        sum = counts[0] + counts[1] + counts[2] + counts[3];
        known = zones->IsPopulationSensorTriggered(continent);
    } else if (zones != nullptr) {
        zones->GetEmpirePopulations(counts);
        sum = zones->GetTotalPopulation();
    }
    for (int32_t e = 0; e < 3; ++e) {
        if (mPopulation[e] != nullptr) {
            mPopulation[e]->SetText(known ? FILE_LOCAL::Percent(Share(counts[e], sum))
                                          : OverheadMapUI::Localize("@ContinentInfoNoData"));
        }
    }
    if (mLines[0] != nullptr) {
        const int32_t empire = mMap->GetPlayerEmpire();
        // Zeroed first, so a player empire outside the table's range yields a line of zeros
        // instead of unset values.
        int32_t percentages[EmpireIncentives::kValueCount] = {};
        if (empire >= 0 && empire < EmpireIncentives::kEmpireCount) {
            GetEmpireIncentives().GetPercentages(continent, empire, percentages);
        }
        mLines[0]->SetText(StringTable::GetInstance().Format(
            "@ContinentInfoIncentives", percentages[0], percentages[1], percentages[2],
            percentages[3], percentages[4], percentages[5]));
    }
    if (mLines[1] != nullptr) {
        if (continent != 0) {
            const OverheadMapUI::ZoneStatusText status =
                mMap->GetZoneStatusText(continent, mMap->GetPlayerEmpire());
            mLines[1]->SetText(status.text);
            mLines[1]->SetVisible(status.show);
        } else {
            mLines[1]->SetVisible(false);
        }
    }
}
