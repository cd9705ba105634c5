/*
 * Maps the two capture-time keys of a record onto its float fields through one key table that all
 * instances share. SetProperty tries that table first and passes a key it does not take to the
 * terminal record.
 */
#include "knobjects/shared/terminals/CaptureTerminalProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<CaptureTerminalProperties>& CaptureKeys() {
    static const RecordKeyTable<CaptureTerminalProperties> table = [] {
        RecordKeyTable<CaptureTerminalProperties> t;
        t.Add("capture_time_seconds", &CaptureTerminalProperties::captureTimeSeconds);
        t.Add("blackops_capture_time_seconds",
              &CaptureTerminalProperties::blackopsCaptureTimeSeconds);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

CaptureTerminalProperties::CaptureTerminalProperties() {
    // The call builds the table with the first record, ahead of any SetProperty; later
    // constructions find it ready.
    FILE_LOCAL::CaptureKeys();
}

CaptureTerminalProperties::~CaptureTerminalProperties() = default;

bool CaptureTerminalProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::CaptureKeys().Apply(*this, key, text)) {
        return true;
    }
    return TerminalProperties::SetProperty(key, text);
}
