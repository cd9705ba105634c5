/*
 * Appends each request in order, repeats included, and keeps the building's guid rather than a
 * pointer to it.
 */
#include "ProgramBuildingHost.h"

#include "core/diagnostics/Log.h"
#include "knobjects/shared/registry/GameObject.h"

void ProgramBuildingHost::SetInteriorState(GameObject& building, bool immediate, int32_t state) {
    mRequests.push_back({building.GetGuid(), immediate, state});
    klog::Info("ProgramBuildingHost", "SetInteriorState", "Building %u: interior state %d",
               unsigned(building.GetGuid()), int(state));
}
