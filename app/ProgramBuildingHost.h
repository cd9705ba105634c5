#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "knclient/engine/KorvaneEngine.h"

// What `building_change` reaches in the program until the client building
// family exists: each request is logged and kept, so a person at the
// console sees which building would change and to which state.  The client
// building replaces it as the front's host when it lands.
class ProgramBuildingHost final : public BuildingInteriorHost {
public:
    struct Request {
        uint16_t guid;
        bool immediate;
        int32_t state;
    };
    void SetInteriorState(GameObject& building, bool immediate, int32_t state) override;
    const std::vector<Request>& GetRequests() const { return mRequests; }

private:
    std::vector<Request> mRequests;
};
