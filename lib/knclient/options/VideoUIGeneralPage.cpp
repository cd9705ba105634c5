/*
 * Ties the general page's check boxes and drop-down boxes to options through one constant table.
 * Bind stores the widget of table row i in mWidgets[i], and the other methods rely on that shared
 * index to get from a widget to its option. Refresh copies the options into the widgets, while
 * Apply and ApplyOne copy the other way through Write.
 */
#include "knclient/options/VideoUIGeneralPage.h"

#include "knclient/options/KeyMapUIRows.h"
#include "knclient/options/Settings.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/widgets/UICheckbox.h"
#include "ui/widgets/UIDropdownbox.h"

namespace {

// Decides both the widget type that is looked up and the option's type: kBox is a check box with a
// bool, kRow a drop-down box whose selected index is the int value, and kFree a widget of any type
// without an option.
enum class Kind { kBox, kRow, kFree };
struct GeneralPageRow {
    const char* widget;
    const char* option;  // null: bound, but no option of its own
    Kind kind;
    // Bind makes the widget invisible, but a hidden row with an option is still refreshed and
    // written.
    bool hidden;
};
// The array has kRows entries, so a new row needs kRows raised too. With fewer rows than kRows the
// rest would be zeroed and have a null widget name.
constexpr GeneralPageRow kRowTable[VideoUIGeneralPage::kRows] = {
    {"ShowDamageIndicator", "game showDamageIndicator", Kind::kBox, false},
    {"InvertMapMousewheelZoom", "game invertMapMousewheelZoom", Kind::kBox, false},
    {"AlwaysRunCheck", "game always run", Kind::kBox, false},
    {"HeadBobEnabledCheck", "game head bob", Kind::kBox, false},
    {"ShowEjectedCasingsCheck", "game ejected casings", Kind::kBox, false},
    {"ExclamationHelp", "game exclamationhelp", Kind::kBox, false},
    {"RenderNames", "game name display type", Kind::kRow, false},
    {"CullWatermark", "game cullwatermark", Kind::kRow, false},
    {"RadarAutoCheck", "game radar auto", Kind::kBox, false},
    {"HideUICheck", "game hideui", Kind::kBox, false},
    {"SessionStatsCheck", nullptr, Kind::kFree, false},
    {"ChatColorsCheck", "game chat colors", Kind::kBox, false},
    {"RadarSettingsIndoor", "game radar indoor", Kind::kRow, false},
    {"RadarSettingsOutdoor", "game radar outdoor", Kind::kRow, false},
    {"RadarSettingsCourtyard", "game radar courtyard", Kind::kRow, false},
    {"RadarRotateCheck", "game radar rotate", Kind::kBox, false},
    {"OneSquadPerLineCheck", "game one squad per line", Kind::kBox, false},
    {"AllowSquadListOverlapCheck", "game squad list overlap", Kind::kBox, false},
    {"OutfitBenefitTextCheck", "game outfit benefit text", Kind::kBox, true},
    {"OutfitBenefitPingCheck", "game outfit benefit ping", Kind::kBox, true},
    {"IgnoreTrades", "game ignore trade requests", Kind::kRow, true},
    {"IgnoreTradesText", nullptr, Kind::kFree, true},
    {"AutoReloadCheck", "game auto reload", Kind::kBox, false},
    {"AutoLFSCheck", "game lfs auto on", Kind::kBox, false},
    {"MapEdgeScrollCheck", "game map edge scroll", Kind::kBox, false},
};

}  // namespace

void VideoUIGeneralPage::Bind(UIPage* page, std::vector<UIWidget*>& handled) {
    Clear();
    if (page == nullptr) {
        return;
    }
    for (size_t i = 0; i < mWidgets.size(); ++i) {
        const GeneralPageRow& row = kRowTable[i];
        // The typed lookup is what makes the casts in Refresh and Write valid, so each kind must
        // ask for the type those methods cast to.
        const int32_t type = row.kind == Kind::kBox   ? UITypeId::Checkbox
                             : row.kind == Kind::kRow ? UITypeId::Dropdownbox
                                                      : UITypeId::Widget;
        auto* widget = static_cast<UIWidget*>(keymapui::FindTyped(page, row.widget, type));
        mWidgets[i] = widget;
        if (widget == nullptr) {
            // A widget missing from the markup stays null in its slot, and the later rows keep
            // their index.
            continue;
        }
        if (row.hidden) {
            widget->SetVisible(false);
        }
        // The label is only hidden; the session box is bound without an
        // option (a press only marks a change).
        if (row.kind != Kind::kFree || widget->IsA(UITypeId::Checkbox)) {
            handled.push_back(widget);
        }
    }
}

int32_t VideoUIGeneralPage::IndexOf(const UIWidget* widget) const {
    for (size_t i = 0; i < mWidgets.size(); ++i) {
        // The null test stops a null argument from matching the empty slot of a missing widget.
        // RenderNames, the seventh row, gives 6.
        if (widget != nullptr && mWidgets[i] == widget) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void VideoUIGeneralPage::Refresh(const Settings& settings) {
    for (size_t i = 0; i < mWidgets.size(); ++i) {
        const GeneralPageRow& row = kRowTable[i];
        if (mWidgets[i] == nullptr || row.option == nullptr) {
            continue;
        }
        if (row.kind == Kind::kBox) {
            // Kind kFree cannot get here, since its rows have no option; whatever is not a box is
            // therefore a drop-down box.
            static_cast<UICheckbox*>(mWidgets[i])->SetChecked(settings.GetBool(row.option));
        } else {
            static_cast<UIDropdownbox*>(mWidgets[i])
                ->SetSelectedItemIndex(settings.GetInt(row.option));
        }
    }
}

// The index must be below kRows, as it is not checked here; Apply loops over the array and
// ApplyOne takes it from IndexOf.
void VideoUIGeneralPage::Write(Settings& settings, size_t index) {
    const GeneralPageRow& row = kRowTable[index];
    UIWidget* widget = mWidgets[index];
    if (widget == nullptr || row.option == nullptr) {
        return;
    }
    // The setters change nothing for an equal value, so an unchanged
    // watermark sends nothing and unchanged help events stay as they are.
    if (row.kind == Kind::kBox) {
        (void)settings.SetBool(row.option, static_cast<UICheckbox*>(widget)->IsChecked());
    } else {
        (void)settings.SetInt(row.option,
                              static_cast<UIDropdownbox*>(widget)->GetSelectedItemIndex());
    }
}

// Writes each bound row with an option, not only the changed ones.
void VideoUIGeneralPage::Apply(Settings& settings) {
    for (size_t i = 0; i < mWidgets.size(); ++i) {
        Write(settings, i);
    }
}

void VideoUIGeneralPage::ApplyOne(Settings& settings, const UIWidget* widget) {
    const int32_t index = IndexOf(widget);
    // A widget of another page gives -1 and is ignored. One without an option, such as
    // SessionStatsCheck, is found, but Write returns without storing.
    if (index >= 0) {
        Write(settings, static_cast<size_t>(index));
    }
}
