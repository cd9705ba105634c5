#pragma once
#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/weapons/HEMineProperties.h"

// The client record of deployed explosives: the distance they are drawn to
// (below 0: always).
class ClientExplosiveProperties : public ClientGameObjectProperties {
public:
    static constexpr const char* kSourceName = "lib/knclient/ClientExplosiveProperties";

    ClientExplosiveProperties();
    ~ClientExplosiveProperties() override;

    // render_range, then the client base only.
    bool SetProperty(StringRef key, const char* text) override;

    float renderRange = -1.0f;
};

// A mine: the effects of its detonation and of a dud.
class ClientHEMineProperties : public ClientExplosiveProperties, public virtual HEMineProperties {
public:
    static constexpr const char* kSourceName = "lib/knclient/ClientHEMineProperties";

    ClientHEMineProperties();
    ~ClientHEMineProperties() override;

    // The mine keys, then the explosive record, then the shared mine record.
    bool SetProperty(StringRef key, const char* text) override;

    StringRef detonateEffect = StringRef::EmptyName();
    StringRef dudEffect = StringRef::EmptyName();
};
