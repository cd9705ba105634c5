#pragma once
#include <cstdint>

#include "core/text/KorvaneSearch.h"
#include "game_engine/world/RangeSearchManager.h"

namespace engine3d {

// The listener the engine keeps for a client object's search part: it hands
// the range search's messages on as the object's sphere-pack messages, and it
// remembers what the object asked to hear so that a re-registration or a new
// sphere pack of the same object keeps listening.
class SearchListener : public E3D_SpherePackMessageInterface {
public:
    explicit SearchListener(KorvaneSearch& owner) : owner_(owner) {}

    // Code c arrives as message 1001 + c; the guid is the other object's,
    // from the message's data when it has some, else from its value.
    void Receive(int32_t code, const SpherePackInfo* info, int32_t value) override {
        const int32_t guid = info != nullptr ? info->guid : value;
        (void)owner_.OnSpherePackMessage(KorvaneSearch::kObjectEntered + code, value, guid);
    }

    KorvaneSearch& Owner() const { return owner_; }

    // What ListenToRange asked for; a radius of 0 means no range search.
    uint32_t rangeMask = 0;
    float rangeRadius = 0.0f;

private:
    KorvaneSearch& owner_;
};

}  // namespace engine3d
