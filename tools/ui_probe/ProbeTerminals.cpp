#include "ui_probe/ProbeTerminals.h"

#include <vector>

#include "core/TextConversion.h"
#include "knclient/terminals/BFMTerminalUI.h"
#include "knclient/terminals/TerminalItemGrid.h"
#include "knclient/terminals/VehicleRows.h"
#include "knclient/ui/KorvaneUI.h"
#include "ui/UIDataSource.h"
#include "ui/UIPage.h"
#include "ui/UITypeIds.h"
#include "ui/styles/UIImageStyle.h"

namespace ui_probe {

namespace {

TerminalItem Row(const char* name, uint32_t flags) {
    TerminalItem entry;
    entry.typeName = InternName(name);
    entry.flags = flags;
    entry.displayName = ToWideString(name);
    return entry;
}

// The icon styles of the sample content, as the screens look them up.
bool FindIcon(UIBaseObject& root, StringRef name, ItemIcon& icon) {
    const std::string path = std::string("/ItemIcons1GridHigh.") + name.c_str();
    auto* style =
        static_cast<UIImageStyle*>(root.GetObjectFromPathTyped(path, UITypeId::ImageStyle));
    if (style == nullptr) {
        return false;
    }
    icon.path = path;
    icon.width = style->GetWidth();
    icon.height = style->GetHeight();
    return true;
}

}  // namespace

bool ShowTerminalRows(KorvaneUI& ui, std::istringstream& in, std::string& error) {
    std::string which;
    auto* hud = static_cast<UIPage*>(ui.FindUIObject("hud", UITypeId::Page));
    if (!(in >> which) || (which != "weapons" && which != "vehicles")) {
        error = "terminalrows needs weapons or vehicles";
        return false;
    }
    if (hud == nullptr) {
        error = "the markup has no hud page";
        return false;
    }
    const bool weapons = which == "weapons";
    auto* page = static_cast<UIPage*>(
        hud->GetObjectFromPathTyped(weapons ? "BFMTerminal" : "VehicleTerminal", UITypeId::Page));
    auto* rows = page != nullptr
                     ? static_cast<UIDataSource*>(page->GetObjectFromPathTyped(
                           weapons ? "WeaponsPage.OrderTerminalDataSource" : "VehicleDataSource",
                           UITypeId::DataSource))
                     : nullptr;
    if (rows == nullptr) {
        error = "the hud page has no " + which + " list";
        return false;
    }
    UIBaseObject& root = *page;
    if (weapons) {
        ItemGridRules rules = BFMTerminalUI::Layout().grid;
        rules.listboxWidth = 300;
        rules.findIcon = [&root](StringRef name, ItemIcon& icon) {
            return FindIcon(root, name, icon);
        };
        (void)FillItemGrid(*rows,
                           {Row("frame_gun", TerminalItem::kAvailable),
                            Row("sample_frame", TerminalItem::kAvailable | TerminalItem::kLocked)},
                           rules);
        if (auto* list =
                static_cast<UIPage*>(page->GetObjectFromPathTyped("WeaponsPage", UITypeId::Page))) {
            list->SetVisible(true);
        }
    } else {
        VehicleRowRules rules;
        rules.listboxWidth = 300;
        rules.findIcon = [&root](StringRef name, ItemIcon& icon) {
            return FindIcon(root, name, icon);
        };
        rules.armorOk = [](StringRef name) { return name != InternName("jeep"); };
        (void)FillVehicleRows(
            *rows, {Row("jeep", TerminalItem::kAvailable), Row("buggy", TerminalItem::kAvailable)},
            rules);
    }
    page->SetVisible(true);
    return true;
}

}  // namespace ui_probe
