/*
 * Fills the motion sensor's own keys, lifespan and detection_duration, through a table of key
 * names and members, and passes other keys to GameObjectProperties.
 */
#include "knobjects/shared/MotionSensorProperties.h"

#include "knobjects/shared/RecordKeyTable.h"

namespace motionsensorproperties_detail {
const RecordKeyTable<MotionSensorProperties>& MotionSensorKeys() {
    // Built on the first call and then shared by every record, so the key names are registered
    // once.
    static const RecordKeyTable<MotionSensorProperties> table = [] {
        RecordKeyTable<MotionSensorProperties> t;
        t.Add("lifespan", &MotionSensorProperties::lifespan);
        t.Add("detection_duration", &MotionSensorProperties::detectionDuration);
        return t;
    }();
    return table;
}
}  // namespace motionsensorproperties_detail

MotionSensorProperties::MotionSensorProperties() {
    motionsensorproperties_detail::MotionSensorKeys();
}

MotionSensorProperties::~MotionSensorProperties() = default;

bool MotionSensorProperties::SetProperty(StringRef key, const char* text) {
    // When Apply takes the key the search ends, and the base never sees the text.
    if (motionsensorproperties_detail::MotionSensorKeys().Apply(*this, key, text)) {
        return true;
    }
    return GameObjectProperties::SetProperty(key, text);
}
