/*
 * Fills the main terminal's own key, virus_switch_delay_seconds, through a table of key names and
 * members, and passes other keys to TerminalProperties.
 */
#include "knobjects/shared/MainTerminalProperties.h"

#include "knobjects/shared/RecordKeyTable.h"

namespace mainterminalproperties_detail {
const RecordKeyTable<MainTerminalProperties>& MainTerminalKeys() {
    // Built on the first call and then shared by every record.
    static const RecordKeyTable<MainTerminalProperties> table = [] {
        RecordKeyTable<MainTerminalProperties> t;
        t.Add("virus_switch_delay_seconds", &MainTerminalProperties::virusSwitchDelaySeconds);
        return t;
    }();
    return table;
}
}  // namespace mainterminalproperties_detail

MainTerminalProperties::MainTerminalProperties() {
    mainterminalproperties_detail::MainTerminalKeys();
}

MainTerminalProperties::~MainTerminalProperties() = default;

bool MainTerminalProperties::SetProperty(StringRef key, const char* text) {
    // The own table goes first; the base sees a key only when Apply returns false.
    if (mainterminalproperties_detail::MainTerminalKeys().Apply(*this, key, text)) {
        return true;
    }
    return TerminalProperties::SetProperty(key, text);
}
