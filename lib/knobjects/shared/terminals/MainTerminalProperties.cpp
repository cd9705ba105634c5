/*
 * Maps the virus delay key onto its field through a key table built once and shared by all
 * records. Keys the table does not take fall through to the terminal record.
 */
#include "knobjects/shared/terminals/MainTerminalProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<MainTerminalProperties>& MainTerminalKeys() {
    static const RecordKeyTable<MainTerminalProperties> table = [] {
        RecordKeyTable<MainTerminalProperties> t;
        t.Add("virus_switch_delay_seconds", &MainTerminalProperties::virusSwitchDelaySeconds);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

MainTerminalProperties::MainTerminalProperties() {
    // Builds the shared table with the first record, so SetProperty finds it ready.
    FILE_LOCAL::MainTerminalKeys();
}

MainTerminalProperties::~MainTerminalProperties() = default;

bool MainTerminalProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::MainTerminalKeys().Apply(*this, key, text)) {
        return true;
    }
    return TerminalProperties::SetProperty(key, text);
}
