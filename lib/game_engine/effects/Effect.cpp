/*
 * Brings an effect to its creation defaults and writes its word stream. Reset lets one object
 * serve many lives: it overwrites the per-life values but carries over the stream's storage and
 * limit, the list links and the owner. SetStreamCapacity then sets the limit that PushWord checks,
 * and PushFloat goes through PushWord, so both obey it.
 */
#include "game_engine/effects/Effect.h"

#include "game_engine/effects/Effector.h"

namespace engine3d {

Effect::Effect() {
    rotation.SetIdentity();
    handle_.Install(this, HandleTag::Effect);
}

Effect::~Effect() {
    linkMark = kDeadMark;
}

void Effect::Reset(Effector* from, std::vector<PointTrail*>* freedTrails) {
    for (LayerSlot& slot : layers) {
        // The trail has to be handed over before the slot is overwritten, which drops the pointer.
        if (slot.trail != nullptr && freedTrails != nullptr) {
            freedTrails->push_back(slot.trail);
        }
        slot = LayerSlot();
    }
    // Everything but the stream's storage, the links, the list node and the
    // handle.
    std::vector<uint32_t> keptStream = std::move(stream);
    // Clearing keeps the allocated storage, so the next life can fill the stream without
    // allocating again.
    keptStream.clear();
    const uint32_t keptLimit = streamLimitWords_;
    Effect* keptNext = next;
    Effect* keptPrevious = previous;
    void* keptBlock = owningBlock;
    EffectFactory* keptOwner = owner;

    name = from != nullptr ? from->name : StringRef();
    stateFlags = EffectState::FirstFrame;
    if (from != nullptr && from->Has(Effector::Infinite)) {
        stateFlags |= EffectState::EffectInfinite;
    }
    modeFlags = 0;
    pending = 0;
    cursor = 0;
    streamLength = 0;
    overflowed = false;
    timeScale = 1.0f;
    revision = 0;
    trailDecayTime = 0.2f;
    worldPosition = previousPosition = velocity = position = Vector3d();
    orientation[0] = orientation[1] = orientation[2] = 0;
    attachIndex = 0;
    attachObject = nullptr;
    lifespan = age = startDelay = force = 0;
    forceDirection = Vector3d();
    fadeStartTime = 0;
    fadeRate = 255.0f;
    alpha = 255;
    fadeStartAlpha = 0;
    alphaFactor = 1.0f;
    fadeNear = fadeFar = 0;
    rotation.SetIdentity();
    gravityVelocity = attachOffset = Vector3d();
    audioDistance = 32.0f;
    audioVolume = 63;
    audioFlags = 0;
    dynamicLight = nullptr;
    colourOverride = 0;
    effector = from;
    friction = 0.9f;
    radius = 0.05f;
    restitution = 0.2f;
    wellPosition = wellOffset = Vector3d();
    wellSpeed = 0;
    rayCollisionValue = 0;
    rayCollisionCallback = nullptr;
    segmentEnd = requestedEnd = Vector3d();
    rayCollisionFlags = 0x10000F;
    serial = parentSerial = 0;
    lastWorldPosition = Vector3d();
    actionReceiver = nullptr;
    tier = 0;
    physicsGroup = nullptr;
    physicsBody = nullptr;
    spool.reset();

    // A handle still installed is kept; a new one is made only when there is none.
    if (handle_.Record() == nullptr) {
        handle_.Install(this, HandleTag::Effect);
    }
    stream = std::move(keptStream);
    streamLimitWords_ = keptLimit;
    next = keptNext;
    previous = keptPrevious;
    owningBlock = keptBlock;
    owner = keptOwner;
}

void Effect::SetStreamCapacity(uint32_t bytes) {
    // Rounds down to whole words: 10 bytes allow 2 words, and the third push sets overflowed.
    streamLimitWords_ = bytes / 4;
    stream.clear();
    // At the unlimited setting nothing is reserved, as that would ask for about 4 GB.
    stream.reserve(streamLimitWords_ < kUnlimited ? streamLimitWords_ : 0);
}

void Effect::PushWord(uint32_t word) {
    if (stream.size() >= streamLimitWords_) {
        overflowed = true;
        return;
    }
    stream.push_back(word);
    streamLength = uint32_t(stream.size() * 4);
}

void Effect::PushFloat(float value) {
    uint32_t word;
    static_assert(sizeof word == sizeof value);
    // Copies the bits unchanged: 1.0f is stored as 0x3F800000.
    __builtin_memcpy(&word, &value, sizeof word);
    PushWord(word);
}

}  // namespace engine3d
