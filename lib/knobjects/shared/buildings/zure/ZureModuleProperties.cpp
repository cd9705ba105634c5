/*
 * Fills zure module records from key and text pairs. A table ties each key to a member, and
 * SetProperty tries that table first, then hands what it did not apply to the ball record. The
 * table is one function-local static shared by all records of this class.
 */
#include "knobjects/shared/buildings/zure/ZureModuleProperties.h"

#include "core/FileLocal.h"
#include "knobjects/shared/properties/RecordKeyTable.h"

namespace {
namespace FILE_LOCAL {
const RecordKeyTable<ZureModuleProperties>& ModuleKeys() {
    // Built on the first call and reused after that. A new member that records should be able to
    // set needs its own row here, or its key falls through to BallProperties.
    static const RecordKeyTable<ZureModuleProperties> table = [] {
        using Z = ZureModuleProperties;
        RecordKeyTable<Z> t;
        t.Add("zure_module", &Z::moduleType);
        t.Add("zure_module_outfit_point_cost", &Z::outfitPointCost);
        t.Add("zure_module_ntu_cost", &Z::ntuCost);
        t.Add("zure_module_fill_timer", &Z::fillTimer);
        t.Add("zure_module_max_type_number", &Z::maxTypeNumber);
        t.Add("zure_module_outfit_theft_percentage", &Z::outfitTheftPercentage);
        t.Add("zure_module_grief_penalty", &Z::griefPenalty);
        t.Add("zure_module_outfit_point_member_threshold", &Z::outfitPointMemberThreshold);
        t.Add("zure_module_outfit_point_reduction", &Z::outfitPointReduction);
        t.Add("zure_module_outfit_members", &Z::outfitMembers);
        t.Add("zure_module_min_timer", &Z::minTimer);
        t.Add("zure_module_max_timer", &Z::maxTimer);
        t.Add("zure_module_fast_warning_time", &Z::fastWarningTime);
        t.Add("zure_module_slow_warning_time", &Z::slowWarningTime);
        t.Add("zure_module_destruction_radius", &Z::destructionRadius);
        t.Add("zure_module_lifespan", &Z::moduleLifespan);
        return t;
    }();
    return table;
}
}  // namespace FILE_LOCAL
}  // namespace

// Until a record names a type, moduleType reads "invalid", the same word ZureModuleTypeName gives
// for a number outside 1 to 9. The call in the body discards its result and serves to build the
// table before the first key arrives.
ZureModuleProperties::ZureModuleProperties() : moduleType(InternName("invalid")) {
    FILE_LOCAL::ModuleKeys();
}

ZureModuleProperties::~ZureModuleProperties() = default;

bool ZureModuleProperties::SetProperty(StringRef key, const char* text) {
    if (FILE_LOCAL::ModuleKeys().Apply(*this, key, text)) {
        return true;
    }
    return BallProperties::SetProperty(key, text);
}
