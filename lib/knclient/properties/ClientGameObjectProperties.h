#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "core/text/StringRef.h"
#include "knobjects/shared/properties/GameObjectProperties.h"

// The client half of an object type's property record: what only the client
// needs to present the object (mesh sequences, physics models, attachment
// bones, the ambient sound, cloak and impact effects, the camera jolt on
// damage, presentation flags and a table of named sounds).  Every client
// record derives from it and, virtually, from the shared record of its
// class, so one object holds one GameObjectProperties part.
class ClientGameObjectProperties : public virtual GameObjectProperties {
public:
    enum ClientFlag : uint32_t {
        kGetsSpherePack = 0,
        kUsesPhysics = 1,
        kMultMeshSequencesSingleEffects = 2,
        kUseAlternateAttachBoneNameIfAvailable = 3,
        kAmbientSoundIndoorTest = 4,
        kNameVisibleByNameDisplayManager = 5,
        kIsADeployableObject = 6,
        kRenderInDebugOnly = 7,
        kNeedsPower = 8,
        kUsesFullSkeleton = 9,
    };
    static constexpr uint32_t kDefaultClientFlags =
        (1u << kGetsSpherePack) | (1u << kAmbientSoundIndoorTest);
    // The source name the list parsers log.
    static constexpr const char* kSourceName = "lib/knclient/properties/ClientGameObjectProperties";

    ClientGameObjectProperties();
    ~ClientGameObjectProperties() override;

    // "soundkey_<name>" keys (any case), then the client keys, then the
    // shared record.
    bool SetProperty(StringRef key, const char* text) override;

    // The entry stored under the name, or the shared default entry.
    const SoundEntry& GetSoundEntry(StringRef name) const;
    // The entry of "deployed" (weapons and mines ask for it).
    const SoundEntry& GetDeployedSoundEntry() const;
    // {empty name, 0.5, 30.0}, built once for the process.
    static const SoundEntry& DefaultSoundEntry();

    bool TestClientFlag(uint32_t bit) const { return bit < 32 && ((clientFlags >> bit) & 1u) != 0; }
    bool GetsSpherePack() const { return TestClientFlag(kGetsSpherePack); }
    bool UsesPhysics() const { return TestClientFlag(kUsesPhysics); }
    bool NeedsPower() const { return TestClientFlag(kNeedsPower); }
    bool UsesFullSkeleton() const { return TestClientFlag(kUsesFullSkeleton); }

    uint32_t clientFlags = kDefaultClientFlags;
    std::vector<StringRef> meshSequences;
    StringRef destroyedMeshSequence = StringRef::EmptyName();
    StringRef physicsModel = StringRef::EmptyName();
    StringRef destroyedPhysicsModel = StringRef::EmptyName();
    StringRef animationPackage = StringRef::NullName();
    StringRef parentAttachmentBone = StringRef::NullName();
    StringRef childAttachmentBone = StringRef::NullName();
    StringRef displayName = StringRef::EmptyName();
    StringRef attachBone = StringRef::EmptyName();
    StringRef alternativeAttachBone = StringRef::NullName();
    StringRef targetPositionBone = StringRef::EmptyName();
    float targetPositionOffset[3] = {0.0f, 0.0f, 0.0f};
    float cloakMaxPercent = 20.0f;
    StringRef cloakEffect;
    StringRef impactEffect;
    StringRef ambientSound = StringRef::EmptyName();
    float ambientSoundMinRange = 2.0f;
    float ambientSoundMaxRange = 10.0f;
    float ambientSoundVolume = 0.8f;
    std::vector<StringRef> secondaryPhysicsAggregateNames;
    float joltDamageTriggerValue = 50.0f;
    float joltTurbulence = 0.25f;
    float joltTurbulenceDuration = 0.25f;
    float joltFrequency = 33.33f;
    // Ordered by atom address, as the names are compared.
    std::map<StringRef, SoundEntry> sounds;
};
