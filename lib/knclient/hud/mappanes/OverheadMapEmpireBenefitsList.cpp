/*
 * Shows which empire holds each benefit by writing into the rows of a listbox's data source.
 * AttachWidget numbers the rows and, on the first pass of the run, copies their properties into a
 * table shared by all instances; from then on rows are found by that number. Update fills the
 * titles once per attached page and then refreshes the holders at intervals. Rows taken out of the
 * source are kept alive in mTakenOut, and DetachWidget hands them back.
 */
#include "knclient/hud/mappanes/OverheadMapEmpireBenefitsList.h"

#include "core/FileLocal.h"

#include <string>

#include "knclient/hud/map/OverheadMapUI.h"
#include "knshare/DamageTokens.h"
#include "knshare/zones/EmpireBenefits.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UIListbox.h"

namespace {
namespace FILE_LOCAL {

// Process-wide and never cleared here; its ids fit a later list only while that list numbers its
// rows in the same order.
std::vector<OverheadMapEmpireBenefitsList::EmpireBenefitRow> gBenefitTable;
bool gBenefitTableBuilt = false;

// Keeps the length in UTF-16 units: anything outside ASCII becomes '?', so such a name simply
// matches no ASCII identifier.
std::string NarrowBenefitText(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

// Orders by the rows' own "sortkey" property, not by id. Run again after each removal or return of
// a row.
void SortBenefitRows(UIDataSource* rows) {
    rows->SetSortKey(UIDataSource::kSortAscending, UIDataSource::kSortInteger, "sortkey");
    rows->Sort();
}

}  // namespace FILE_LOCAL
}  // namespace

OverheadMapEmpireBenefitsList::OverheadMapEmpireBenefitsList(OverheadMapUI* map)
    : OverheadMapSideWindow(map, "HelpEmpireBenefits",
                            [](OverheadMapUI& window, bool on) { window.ShowEmpireBenefits(on); }) {
}

OverheadMapEmpireBenefitsList::~OverheadMapEmpireBenefitsList() {
    OverheadMapEmpireBenefitsList::DetachWidget();
}

const std::vector<OverheadMapEmpireBenefitsList::EmpireBenefitRow>&
OverheadMapEmpireBenefitsList::GetBenefitTable() {
    return FILE_LOCAL::gBenefitTable;
}

bool OverheadMapEmpireBenefitsList::AttachWidget(UIWidget* page) {
    if (!OverheadMapSideWindow::AttachWidget(page)) {
        return false;
    }
    mList = FindTyped<UIListbox>(page, "EmpireBenefitsListbox", UITypeId::Listbox);
    mRows = mList != nullptr ? mList->GetDataSource() : nullptr;
    if (mList != nullptr) {
        mList->AddCallback(this);
    }
    // Newly attached rows have no texts yet, and a last refresh of 0 lets the next visible Update
    // run without waiting out the interval.
    mTextsToFill = true;
    mLastRefresh = 0;
    if (mRows != nullptr) {
        BuildBenefitTable();
    }
    SetFlag(kKeepPlacementOnShow, true);
    (void)LoadLayout();
    return true;
}

void OverheadMapEmpireBenefitsList::BuildBenefitTable() {
    // Rows are found by their position in the markup's list.  The table is
    // read once per run, but every list the UI loads gets its rows
    // numbered, so a reloaded UI finds its rows as the first one did.
    UIObjectList children;
    mRows->GetChildren(children);
    int32_t id = 0;
    const bool build = !FILE_LOCAL::gBenefitTableBuilt;
    for (UIBaseObject* child : children) {
        auto* row = dynamic_cast<UIData*>(child);
        if (row == nullptr) {
            continue;
        }
        // Only UIData children use up a number: a data row, another object and a data row get 1,
        // none and 2. Numbering comes before the sort below, so the ids follow the order of the
        // children as loaded.
        row->SetId(++id);
        if (!build) {
            continue;
        }
        EmpireBenefitRow entry;
        entry.item = InternName(row->GetName().c_str());
        std::u16string value;
        if (row->GetProperty("benefit", value)) {
            entry.benefit = InternName(FILE_LOCAL::NarrowBenefitText(value).c_str());
        }
        // A row without this property keeps flag 0, for which GetHolderText never finds a holder.
        if (row->GetProperty("benefiteffect", value)) {
            entry.flag = BenefitEffectFlag(FILE_LOCAL::NarrowBenefitText(value).c_str());
        }
        entry.id = id;
        (void)row->GetPropertyBoolean("optional", entry.optional);
        FILE_LOCAL::gBenefitTable.push_back(entry);
    }
    FILE_LOCAL::gBenefitTableBuilt = true;
    FILE_LOCAL::SortBenefitRows(mRows);
}

void OverheadMapEmpireBenefitsList::DetachWidget() {
    // The rows taken out go back to the list they came from.
    if (mRows != nullptr) {
        for (auto& [id, row] : mTakenOut) {
            (void)mRows->AddChild(row.Get());
        }
    }
    // Cleared only after the rows are back in the source; earlier, these references would be gone
    // and a list attached again would lack the rows.
    mTakenOut.clear();
    if (mList != nullptr) {
        // The destructor also comes through here, so the list is not left with a callback to a
        // destroyed window.
        mList->RemoveCallback(this);
    }
    mList = nullptr;
    mRows = nullptr;
    OverheadMapSideWindow::DetachWidget();
}

void OverheadMapEmpireBenefitsList::Update(uint32_t now) {
    UIWidget* page = GetWidget();
    if (page == nullptr || !page->IsVisible()) {
        return;
    }
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 it
    // is 512, still below 2000.
    if (mLastRefresh != 0 && now - mLastRefresh < kRefreshMilliseconds) {
        return;
    }
    mLastRefresh = now;
    if (mRows == nullptr) {
        return;
    }
    if (mTextsToFill) {
        // Must precede RefreshHolders: texts reach only rows still in the source, and a row taken
        // out first would come back without title and description.
        FillTexts();
        mTextsToFill = false;
    }
    RefreshHolders();
}

void OverheadMapEmpireBenefitsList::FillTexts() {
    if (mRows == nullptr) {
        return;
    }
    for (const EmpireBenefitRow& entry : GetBenefitTable()) {
        UIData* row = mRows->GetChildById(entry.id);
        if (row == nullptr) {
            continue;
        }
        // The item name makes both keys: a row named "X" reads "@X_Title" and "@X_Description".
        // The null test is needed because a std::string must not be built from null.
        const std::string item = entry.item.c_str() != nullptr ? entry.item.c_str() : "";
        (void)row->SetProperty("title", OverheadMapUI::Localize(("@" + item + "_Title").c_str()));
        (void)row->SetProperty("description",
                               OverheadMapUI::Localize(("@" + item + "_Description").c_str()));
    }
}

OverheadMapEmpireBenefitsList::Holder OverheadMapEmpireBenefitsList::GetHolderText(
    StringRef benefit, int32_t flag) {
    static constexpr struct {
        int32_t empire;
        const char16_t* text;
    } kOrder[] = {{1, u"OL"}, {0, u"AU"}, {2, u"ZU"}};
    for (const auto& asked : kOrder) {
        // An empire must have both the facility and the benefit flag; the test for a positive flag
        // also comes before its cast to unsigned. The first match ends the search, so at most one
        // empire is named.
        if (EmpireBenefits::HasFacility(asked.empire, benefit) && flag > 0 &&
            EmpireBenefits::HasBenefit(asked.empire, static_cast<uint32_t>(flag))) {
            return {asked.text, true};
        }
    }
    return {};
}

void OverheadMapEmpireBenefitsList::RefreshHolders() {
    if (mRows == nullptr) {
        return;
    }
    // Walks the table, not the source's children, so rows can be removed and added during the
    // loop.
    for (const EmpireBenefitRow& entry : GetBenefitTable()) {
        const Holder holder = GetHolderText(entry.benefit, entry.flag);
        if (UIData* row = mRows->GetChildById(entry.id)) {
            (void)row->SetProperty("empire", holder.text);
            // A benefit that is not optional stays listed with an empty holder text.
            if (!holder.held && entry.optional) {
                // The reference is taken before RemoveChild, so the row outlives its removal from
                // the source.
                mTakenOut[entry.id] = UIRef<UIData>(row);
                (void)mRows->RemoveChild(row);
                FILE_LOCAL::SortBenefitRows(mRows);
            }
            continue;
        }
        const auto taken = mTakenOut.find(entry.id);
        if (!entry.optional || !holder.held || taken == mTakenOut.end()) {
            continue;
        }
        // A reference of its own keeps the row alive between the erase and AddChild.
        UIRef<UIData> row = taken->second;
        mTakenOut.erase(taken);
        (void)row->SetProperty("empire", holder.text);
        (void)mRows->AddChild(row.Get());
        FILE_LOCAL::SortBenefitRows(mRows);
    }
}
