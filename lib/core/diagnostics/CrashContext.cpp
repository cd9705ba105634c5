/*
 * Keeps the values the crash log prints up to date by overwriting static storage in place. The
 * texts go through CopyText, which takes null as empty, and Reset restores the starting values.
 */
#include "core/diagnostics/CrashContext.h"

#include <cstring>

void CrashContext::CopyText(char (&target)[kTextCapacity], const char* text) {
    if (text == nullptr) {
        text = "";
    }
    const size_t length = strnlen(text, kTextCapacity - 1);
    memcpy(target, text, length);
    target[length] = '\0';
}

void CrashContext::EnterMap(const char* name, int64_t now) {
    // Saved before mapName is overwritten; in the other order both buffers would hold the new
    // name.
    CopyText(previousMapName, mapName);
    CopyText(mapName, name);
    mapEntryTime = now;
}

void CrashContext::SetMission(const char* mission, const char* step) {
    CopyText(currentMission, mission);
    CopyText(currentMissionStep, step);
}

void CrashContext::SetLastSample3d(const char* name, const void* data, uint32_t length) {
    // Lowered while name and range change, so a crash in between reports no sample instead of a
    // mix of two.
    hasLastSample3d = false;
    CopyText(lastSample3dName, name);
    lastSample3dData = reinterpret_cast<uintptr_t>(data);
    lastSample3dLength = length;
    hasLastSample3d = true;
}

void CrashContext::ClearLastSample3d() {
    hasLastSample3d = false;
}

void CrashContext::Reset() {
    shuttingDown = false;
    positionLastFrame[0] = positionLastFrame[1] = positionLastFrame[2] = 0.0f;
    CopyText(mapName, "none");
    mapEntryTime = 0;
    CopyText(previousMapName, "none");
    lastTimedEvent = nullptr;
    describeTimedEvent = nullptr;
    audioMemoryMapped = false;
    SetMission("", "");
    hasLastSample3d = false;
    CopyText(lastSample3dName, "");
    lastSample3dData = 0;
    lastSample3dLength = 0;
}
