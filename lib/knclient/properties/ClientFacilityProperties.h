#pragma once
#include <cstdint>

#include "knclient/properties/ClientGameObjectProperties.h"
#include "knobjects/shared/buildings/pads/SpawnPointProperties.h"
#include "knobjects/shared/buildings/pads/SpawnTubeProperties.h"
#include "knobjects/shared/buildings/pads/WarpgateProperties.h"
#include "knobjects/shared/buildings/zure/ZureReceptacleProperties.h"

// The client records of facility parts: teleport pads, spawn tubes, force
// domes, doors, billboards, and the spawn points, zure receptacles and
// warp gates that only join the client base with their shared record.

// A teleport pad: the effect of a teleport and three named sounds.
class ClientTeleportPadProperties : public ClientGameObjectProperties {
public:
    ClientTeleportPadProperties();
    ~ClientTeleportPadProperties() override;
    // effect_teleport, then the client base, then GameObjectProperties.
    bool SetProperty(StringRef key, const char* text) override;

    const SoundEntry& GetTeleportAwaySound() const;
    const SoundEntry& GetTeleportInSound() const;
    const SoundEntry& GetActivateSound() const;

    StringRef teleportEffect = StringRef::EmptyName();
};

// A spawn tube: where motion sensors may not be deployed around it.
class ClientSpawnTubeProperties : public ClientGameObjectProperties,
                                  public virtual SpawnTubeProperties {
public:
    ClientSpawnTubeProperties();
    ~ClientSpawnTubeProperties() override;
    // The tube keys, then GameObjectProperties, then the client base.
    bool SetProperty(StringRef key, const char* text) override;

    bool motionSensorCheckDeploy = false;
    float motionSensorNoDeployMinHeight = 0.0f;
    float motionSensorNoDeployMaxHeight = 3.8f;
    float motionSensorNoDeployRadius = 1.2f;
    int32_t motionSensorSpawnTubeAngleHack = 0;  // angle units
};

// A force dome: the sound height, and per facility kind (amp, comm, cryo,
// tech, dsp) a generator offset and the name its effect names are composed
// of (effect prefix + kind name + one of the three suffixes).
class ClientForceDomeProperties : public ClientGameObjectProperties {
public:
    static constexpr uint32_t kFacilityKinds = 5;

    ClientForceDomeProperties();
    ~ClientForceDomeProperties() override;
    // The dome keys, then the client base, then GameObjectProperties.
    bool SetProperty(StringRef key, const char* text) override;

    const SoundEntry& GetExtendSound() const;
    const SoundEntry& GetRetractSound() const;
    const SoundEntry& GetActivateSound() const;
    const SoundEntry& GetDeactivateSound() const;
    const SoundEntry& GetAmbientHumSound() const;

    float soundZOffset = 20.0f;
    float ampGeneratorOffset[3] = {0.0f, 0.0f, 0.0f};
    float commGeneratorOffset[3] = {0.0f, 0.0f, 0.0f};
    float cryoGeneratorOffset[3] = {0.0f, 0.0f, 0.0f};
    float techGeneratorOffset[3] = {0.0f, 0.0f, 0.0f};
    float dspGeneratorOffset[3] = {0.0f, 0.0f, 0.0f};
    StringRef ampName;
    StringRef commName;
    StringRef cryoName;
    StringRef techName;
    StringRef dspName;
    StringRef effectPrefix;
    StringRef activateSuffix;
    StringRef activeSuffix;
    StringRef deactivateSuffix;
};

// A door: its open and close sounds, and whether it plays effects on use.
class ClientDoorProperties : public ClientGameObjectProperties {
public:
    ClientDoorProperties();
    ~ClientDoorProperties() override;
    // The door keys, then the client base only.
    bool SetProperty(StringRef key, const char* text) override;

    SoundEntry openSound;
    SoundEntry closeSound;
    bool useEffects = false;
};

// A billboard: the corners of its video screen and when the video plays.
class ClientBillboardProperties : public ClientGameObjectProperties {
public:
    ClientBillboardProperties();
    ~ClientBillboardProperties() override;
    // The billboard keys, then the client base, then GameObjectProperties.
    bool SetProperty(StringRef key, const char* text) override;

    float offsetCenter[3] = {0.0f, 0.0f, 0.0f};
    float offsetTopLeft[3] = {0.0f, 0.0f, 0.0f};
    float offsetBottomRight[3] = {0.0f, 0.0f, 0.0f};
    float videoTriggerDistance = 5.0f;
    float videoTriggerZDeltaLimit = 5.0f;
    float videoSoundRange = 15.0f;
    float videoSoundMaxVolume = 0.8f;
};

// Records that only join the client base with a shared record: a key goes
// to the shared part first (its result unused), then to the client base,
// whose result counts.
class ClientSpawnPointProperties : public ClientGameObjectProperties,
                                   public virtual SpawnPointProperties {
public:
    ClientSpawnPointProperties();
    ~ClientSpawnPointProperties() override;
    bool SetProperty(StringRef key, const char* text) override;
};

class ClientZureReceptacleProperties : public ClientGameObjectProperties,
                                       public virtual ZureReceptacleProperties {
public:
    ClientZureReceptacleProperties();
    ~ClientZureReceptacleProperties() override;
    bool SetProperty(StringRef key, const char* text) override;
};

class ClientWarpgateProperties : public ClientGameObjectProperties,
                                 public virtual WarpgateProperties {
public:
    ClientWarpgateProperties();
    ~ClientWarpgateProperties() override;
    bool SetProperty(StringRef key, const char* text) override;
};
