/*
 * Reads the client settings of a ball and of the ball variant that is also a zure module. A key
 * found in the ball table stops there; any other is offered to the client base and then to the
 * shared ball record, whose result is returned. The module class runs its own shared record first
 * and then this same path.
 */
#include "knclient/properties/ClientBallProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
using Record = ClientBallProperties;

const RecordKeyTable<Record>& Keys() {
    static const RecordKeyTable<Record> table = [] {
        RecordKeyTable<Record> t;
        // These are bit numbers, not masks: RotatesAbout shifts by the axis, so rotate_z with bit
        // 2 is the value 4 in ballFlags.
        t.AddFlag("rotate_x", &Record::ballFlags, Record::kRotateX);
        t.AddFlag("rotate_y", &Record::ballFlags, Record::kRotateY);
        t.AddFlag("rotate_z", &Record::ballFlags, Record::kRotateZ);
        t.Add("carrier_effect", &Record::carrierEffect);
        t.Add("vehicle_carrier_effect", &Record::vehicleCarrierEffect);
        t.Add("first_person_effect", &Record::firstPersonEffect);
        t.Add("rotate_period", &Record::rotatePeriod);
        t.Add("pickup_message", &Record::pickupMessage);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

ClientBallProperties::ClientBallProperties() = default;
ClientBallProperties::~ClientBallProperties() = default;

bool ClientBallProperties::SetProperty(StringRef key, const char* text) {
    if (const auto* row = FILE_LOCAL::Keys().Find(key)) {
        return row->Read(*this, text);
    }
    (void)ClientGameObjectProperties::SetProperty(key, text);
    return BallProperties::SetProperty(key, text);
}

ClientZureModuleProperties::ClientZureModuleProperties() = default;
ClientZureModuleProperties::~ClientZureModuleProperties() = default;

bool ClientZureModuleProperties::SetProperty(StringRef key, const char* text) {
    (void)ZureModuleProperties::SetProperty(key, text);
    return ClientBallProperties::SetProperty(key, text);
}
