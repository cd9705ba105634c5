#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "knclient/hud/mappanes/OverheadMapSideWindow.h"
#include "ui/UIRef.h"

class UIData;
class UIDataSource;
class UIListbox;

// The empire benefits beside the overhead map ("EmpireBenefits"): one row
// per benefit of the markup's list with its title, description and the
// empire that holds it now.  An optional benefit nobody holds leaves the
// list and comes back, sorted into place, when an empire gains it.
// Refreshed at most every 2 s while shown; the close button switches the
// map's option off.
class OverheadMapEmpireBenefitsList final : public OverheadMapSideWindow {
public:
    static constexpr uint32_t kRefreshMilliseconds = 2000;

    // One benefit of the list, read from its row once per run.
    struct EmpireBenefitRow {
        StringRef item;     // the row's name
        StringRef benefit;  // the facility whose benefit it is ("benefit")
        int32_t flag = 0;   // 1..9 from "benefiteffect", else 0
        int32_t id = 0;     // the row's 1-based position, also its record id
        bool optional = false;
    };
    struct Holder {
        std::u16string text;
        bool held = false;
    };

    explicit OverheadMapEmpireBenefitsList(OverheadMapUI* map);
    ~OverheadMapEmpireBenefitsList() override;

    bool AttachWidget(UIWidget* page) override;
    void DetachWidget() override;
    void Update(uint32_t now);

    // OL is asked first, then AU, then ZU; empty when nobody holds it.
    static Holder GetHolderText(StringRef benefit, int32_t flag);
    static const std::vector<EmpireBenefitRow>& GetBenefitTable();
    UIDataSource* GetRows() const { return mRows; }
    size_t GetTakenOutCount() const { return mTakenOut.size(); }

    void FillTexts();
    void RefreshHolders();

private:
    void BuildBenefitTable();

    UIListbox* mList = nullptr;
    UIDataSource* mRows = nullptr;
    uint32_t mLastRefresh = 0;
    bool mTextsToFill = true;
    // Optional rows nobody holds, out of the data source until held again.
    std::map<int32_t, UIRef<UIData>> mTakenOut;
};
