#pragma once
// Small steps the player pane's files share; each skips a missing widget or
// row.
#include <string>
#include <string_view>

#include "ui/UIData.h"
#include "ui/UIWidget.h"

class ClientSquadDefinitionManager;
class ClientSquadHandler;

namespace playerpane {

inline void SetShown(UIWidget* widget, bool shown) {
    if (widget != nullptr) {
        widget->SetVisible(shown);
    }
}

inline void SetEnabled(UIWidget* widget, bool enabled) {
    if (widget != nullptr) {
        widget->SetEnabled(enabled);
    }
}

inline std::u16string Property(const UIData* row, std::string_view name) {
    std::u16string value;
    if (row != nullptr) {
        (void)row->GetProperty(name, value);
    }
    return value;
}

inline bool Has(const UIData* row, std::string_view name) {
    std::u16string value;
    return row != nullptr && row->GetProperty(name, value);
}

inline void Set(UIData* row, std::string_view name, const std::u16string& value) {
    if (row != nullptr) {
        (void)row->SetProperty(name, value);
    }
}

inline const char16_t* Bool(bool value) {
    return value ? u"true" : u"false";
}

// A heading row: flagged, or one of the three platoon keys.
bool IsHeadingRow(const UIData* row);

// The game's squad handler and definition manager; null outside a session.
ClientSquadHandler* SquadHandler();
ClientSquadDefinitionManager* Definitions();
// The squad handler reports the player in a squad.
bool InSquad();
// The player leads the local squad.
bool LeadsSquad();

}  // namespace playerpane
