#pragma once
#include <cstdint>

#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/buildings/BallProperties.h"
#include "knobjects/shared/buildings/zure/ZureModuleProperties.h"

// The client record of balls (flags, monolith units, zure modules): which
// axes it spins about and how fast, the effects on its carrier, and the
// message shown on pick-up.
class ClientBallProperties : public ClientGameObjectProperties, public virtual BallProperties {
public:
    enum BallFlag : uint32_t { kRotateX = 0, kRotateY = 1, kRotateZ = 2 };
    static constexpr const char* kSourceName = "lib/knclient/ClientBallProperties";

    ClientBallProperties();
    ~ClientBallProperties() override;

    // The ball keys, then the client base, then the shared ball record.
    bool SetProperty(StringRef key, const char* text) override;

    bool RotatesAbout(uint32_t axis) const { return axis < 3 && ((ballFlags >> axis) & 1u) != 0; }

    uint32_t ballFlags = 0;
    StringRef carrierEffect = StringRef::EmptyName();
    StringRef vehicleCarrierEffect = StringRef::EmptyName();
    StringRef firstPersonEffect = StringRef::EmptyName();
    uint32_t rotatePeriod = 1000;  // milliseconds
    StringRef pickupMessage = StringRef::EmptyName();
};

// A zure module: joins the ball record with the shared module record.
class ClientZureModuleProperties : public ClientBallProperties,
                                   public virtual ZureModuleProperties {
public:
    ClientZureModuleProperties();
    ~ClientZureModuleProperties() override;
    // The shared module record first (its result unused), then the ball
    // record, whose result counts.
    bool SetProperty(StringRef key, const char* text) override;
};
