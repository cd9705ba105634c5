/*
 * Describes a cell's fields to the replication code and converts its stored levels to fractions
 * for display.
 */
#include "knshare/zones/TacticsCell.h"

TacticsCell::TacticsCell(const TacticsCell& other) : AutoReplication::Record() {
    AutoReplication::CopyRecordValues(*this, other);
}

const AutoReplication::FieldTable<TacticsCell>& TacticsCell::GetFieldTable() {
    using T = TacticsCell;
    // Built on the first call and shared by all cells afterwards. Each level is registered as a
    // nibble, which fits its range of 0..15.
    static const AutoReplication::FieldTable<T> table =
        AutoReplication::FieldTable<T>()
            .Add<AutoReplication::FlagKind, &T::mActive>()
            .Add<AutoReplication::NibbleKind, &T::mFirstLevel>()
            .Add<AutoReplication::NibbleKind, &T::mSecondLevel>()
            .Add<AutoReplication::NibbleKind, &T::mThirdLevel>();
    return table;
}

float TacticsCell::GetLevel(uint32_t empire) const {
    switch (empire) {
        case 0:
            // Level 3 gives about 0.2 and level 15 about 1.
            return static_cast<float>(mFirstLevel.Get()) * kLevelStep;
        case 1:
            return static_cast<float>(mSecondLevel.Get()) * kLevelStep;
        case 2:
            return static_cast<float>(mThirdLevel.Get()) * kLevelStep;
        default:
            return 0.0f;
    }
}
