/*
 * Reads the two capture-time keys of a record into their fields. One static key table serves all
 * records; SetProperty tries it first and hands keys it does not take to TerminalProperties.
 */
#include "knobjects/shared/CaptureTerminalProperties.h"

#include "knobjects/shared/RecordKeyTable.h"

namespace captureterminalproperties_detail {
const RecordKeyTable<CaptureTerminalProperties>& CaptureKeys() {
    // Built on the first call and then kept, so later calls only return the reference.
    static const RecordKeyTable<CaptureTerminalProperties> table = [] {
        RecordKeyTable<CaptureTerminalProperties> t;
        t.Add("capture_time_seconds", &CaptureTerminalProperties::captureTimeSeconds);
        t.Add("blackops_capture_time_seconds",
              &CaptureTerminalProperties::blackopsCaptureTimeSeconds);
        return t;
    }();
    return table;
}
}  // namespace captureterminalproperties_detail

CaptureTerminalProperties::CaptureTerminalProperties() {
    // Builds the table with the first record rather than with the first key.
    captureterminalproperties_detail::CaptureKeys();
}

CaptureTerminalProperties::~CaptureTerminalProperties() = default;

bool CaptureTerminalProperties::SetProperty(StringRef key, const char* text) {
    if (captureterminalproperties_detail::CaptureKeys().Apply(*this, key, text)) {
        return true;
    }
    return TerminalProperties::SetProperty(key, text);
}
