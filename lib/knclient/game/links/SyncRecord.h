#pragma once
#include <cstdint>
#include <vector>

#include "knclient/messages/ClockCalibrationMessage.h"

// The server's side of a world sync report, collected between the report's
// start and its report step.
struct SyncRecord {
    uint32_t mServerChecksum = 0;
    std::vector<SyncObjectRecord> mEntries;
};
