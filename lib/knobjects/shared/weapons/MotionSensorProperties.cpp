/*
 * Reads two keys of its own, the life span and the detection time, and offers the others to
 * GameObjectProperties. The table behind this is shared by all records.
 */
#include "knobjects/shared/weapons/MotionSensorProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<MotionSensorProperties>& MotionSensorKeys() {
    static const RecordKeyTable<MotionSensorProperties> table = [] {
        RecordKeyTable<MotionSensorProperties> t;
        t.Add("lifespan", &MotionSensorProperties::lifespan);
        t.Add("detection_duration", &MotionSensorProperties::detectionDuration);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

MotionSensorProperties::MotionSensorProperties() {
    // Building the table here means it exists before SetProperty looks up its first key.
    FILE_LOCAL::MotionSensorKeys();
}

MotionSensorProperties::~MotionSensorProperties() = default;

bool MotionSensorProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::MotionSensorKeys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
