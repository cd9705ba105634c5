#pragma once

class IniFile;
class UICheckbox;
class UIWidget;

// Windows with a full and a compact layout share one switch: the "ToggleSize"
// box (checked means compact) picks the shown layout, the window's page takes
// that layout's height, and the choice is kept in the layout file as
// "full_size".  Every widget may be missing from a page; a window without the
// box always stays full.
namespace HUDSizeLayouts {

void Show(UIWidget* page, UIWidget* full, UIWidget* compact, bool showFull);
void Load(const char* section, const IniFile& file, UICheckbox* toggle, UIWidget* page,
          UIWidget* full, UIWidget* compact);
void Save(const char* section, const IniFile& file, const UICheckbox* toggle);
bool IsFull(const UICheckbox* toggle);

}  // namespace HUDSizeLayouts
