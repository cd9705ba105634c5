#pragma once

// One cell of the overhead map's tactical layer, and the replicated list of
// them that the server sends.

#include <cstdint>

#include "knshare/AutoReplication.h"

struct TacticsCell : AutoReplication::Record {
    static constexpr float kLevelStep = 0.06666667f;  // one fifteenth

    TacticsCell() = default;
    // A copy keeps the record stamp; its fields carry the current stamp.
    TacticsCell(const TacticsCell& other);
    TacticsCell& operator=(const TacticsCell&) = delete;

    static const AutoReplication::FieldTable<TacticsCell>& GetFieldTable();

    // The cell shows a marker even when no empire level is shown.
    bool IsActive() const { return mActive.Get(); }
    // Empire 0, 1 or 2's level (0..15) as a fraction of 15; 0 for any other.
    float GetLevel(uint32_t empire) const;

    AutoReplication::Field<bool> mActive;
    AutoReplication::Field<uint32_t> mFirstLevel;
    AutoReplication::Field<uint32_t> mSecondLevel;
    AutoReplication::Field<uint32_t> mThirdLevel;
};

// The cells in the server's order; observed by the tactical display.
class TacticsVector : public AutoReplication::Vector<TacticsCell, AutoReplication::NonIndexed,
                                                     AutoReplication::SingleCallback> {
public:
    TacticsVector() = default;
};
