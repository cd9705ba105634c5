/*
 * Switches a window between its full and compact layouts and keeps the choice in the layout file.
 * The check box is the only state: Load sets it from the file, and Save reads it back through
 * IsFull.
 */
#include "knclient/hud/HUDSizeLayouts.h"

#include "core/files/IniFile.h"
#include "ui/UIWidget.h"
#include "ui/widgets/UICheckbox.h"

namespace HUDSizeLayouts {
namespace {
constexpr const char* kFullSizeKey = "full_size";

void SetShown(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}
}  // namespace

void Show(UIWidget* page, UIWidget* full, UIWidget* compact, bool showFull) {
    SetShown(full, showFull);
    SetShown(compact, !showFull);
    // The page takes its height from the layout just shown; if that one is missing, the page keeps
    // its old height.
    UIWidget* shown = showFull ? full : compact;
    if (page != nullptr && shown != nullptr) {
        page->SetHeight(shown->GetHeight());
    }
}

void Load(const char* section, const IniFile& file, UICheckbox* toggle, UIWidget* page,
          UIWidget* full, UIWidget* compact) {
    const bool showFull = file.ReadBool(section, kFullSizeKey, true);
    // Without the check box the full layout stays, whatever was read.
    if (toggle == nullptr) {
        return;
    }
    // The box means compact, so the stored value is inverted: full_size false gives a checked box.
    toggle->SetChecked(!showFull);
    // Only compact needs a switch here; for full, the widgets are left as they are.
    if (!showFull) {
        Show(page, full, compact, false);
    }
}

void Save(const char* section, const IniFile& file, const UICheckbox* toggle) {
    (void)file.WriteBool(section, kFullSizeKey, IsFull(toggle));
}

bool IsFull(const UICheckbox* toggle) {
    return toggle == nullptr || !toggle->IsChecked();
}

}  // namespace HUDSizeLayouts
