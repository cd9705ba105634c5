#pragma once
#include <cstdint>

namespace engine3d {

// The effect script words. A word's id is also the opcode byte its record
// starts with in an effector's code; 47 and 111 to 114 have no word and are
// written only into instance streams.
enum EffectOpcode : uint8_t {
    kEfBegin = 0,
    kEfCentered = 1,
    kEfRandomFrame = 2,
    kEfWorldSpace = 3,
    kEfWorldOnly = 4,
    kEfExpireAnimComplete = 5,
    kEfExplicitFramerate = 6,
    kEfAngle = 7,
    kEfAngleChange = 8,
    kEfMaterial = 9,
    kEfAudio = 10,
    kEfColor = 11,
    kEfLifespan = 12,
    kEfTimescale = 13,
    kEfMesh = 14,
    kEfForce = 15,
    kEfForceVector = 16,
    kEfSpin = 17,
    kEfPointPair = 18,
    kEfPointWidth = 19,
    kEfPointPairChange = 20,
    kEfPointWidthChange = 21,
    kEfLight = 22,
    kEfGravity = 23,
    kEfCollision = 24,
    kEfCollisionDeath = 25,
    kEfBounceDeath = 26,
    kEfFadeOutEnd = 27,
    kEfFadeIn = 28,
    kEfEffect = 29,
    kEfStartDelay = 30,
    kEfOffsetPos = 31,
    kEfEmitter = 32,
    kEfHitEffect = 33,
    kEfExpireEffect = 34,
    kEfEveryOther = 35,
    kEfFAccel = 36,
    kEfRaytrace = 37,
    kEfEnd = 38,
    kEfColorRamp1 = 39,
    kEfColorRamp8 = 46,
    kEfColorRampClose = 47,
    kEfExecute = 48,
    kEfAlwaysEmit = 49,
    kEfFlicker = 50,
    kEfJoltCamera = 51,
    kEfAudioDistance = 52,
    kEfAudioVolume = 53,
    kEfAudioPriority = 54,
    kEfAudioAutoUpdate = 55,
    kEfEmitCount = 56,
    kEfWavePackage = 57,
    kEfEmitterImmediate = 58,
    kEfOrientToVelocityVector = 59,
    kEfPointPair2 = 60,
    kEfPointPairChange2 = 61,
    kEfOffsetOrientation = 62,
    kEfWind = 63,
    kEfFadeHeadOn = 64,
    kEfFadeSide = 65,
    kEfSize = 66,
    kEfSizeChange = 67,
    kEfInitialWidth = 68,
    kEfWidthChange = 69,
    kEfPointPair1 = 70,
    kEfPointPairChange1 = 71,
    kEfInitialOrientation = 72,
    kEfOrientationChange = 73,
    kEfInitialScale = 74,
    kEfScaleChange = 75,
    kEfAttachedLight = 76,
    kEfLayer = 77,
    kEfLayerOffset = 78,
    kEfOneShot = 79,
    kEfAlignWorld = 80,
    kEfRandomAlpha = 81,
    kEfFriction = 82,
    kEfRadius = 83,
    kEfRestitution = 84,
    kEfPointTrail = 85,
    kEfPointTrailWidthChange = 86,
    kEfPointTrailRollV = 87,
    kEfPointTrailRollDV = 88,
    kEfColorRampLoop = 89,
    kEfColorRampPingPong = 90,
    kEfColorRampFixup = 91,
    kEfPointTrailDecayTime = 92,
    kEfSpinUp = 93,
    kEfSpinDown = 94,
    kEfEffectOn = 95,
    kEfEffectOff = 96,
    kEfToggleEffect = 97,
    kEfChangeLight = 98,
    kEfSetSwapPackage = 99,
    kEfRemoveSwapPackage = 100,
    kEfDecal = 101,
    kEfFadeDistance = 102,
    kEfGravityWell = 103,
    kEfGravityWellOffset = 104,
    kEfTriggerAnimation = 105,
    kEfStopAnimation = 106,
    kEfMaterialYon = 107,
    kEfNeverCull = 108,
    kEfTerminateChildren = 109,
    kEfClampOk = 110,
    kEfPointStream = 115,
    kEfEmitEnd = 116,
};

// One script word and its id.
struct EffectKeyword {
    const char* text;
    uint8_t id;
};

// The 114 words, in id order (two ids have two words each).
extern const EffectKeyword kEffectKeywords[114];

// Record shapes that several words share in an instance stream: a bare word
// (a flag without operands), a three-float vector copied as sampled, and a
// timed object action (name, time, value, target).  The instantiation walk
// writes them and the frame walk steps over them from this one list.
enum class EffectRecordKind { kOther, kFlag, kVector, kTimedAction };

constexpr EffectRecordKind RecordKindOf(uint32_t op) {
    switch (op) {
        case kEfCentered:
        case kEfRandomFrame:
        case kEfRaytrace:
        case kEfFlicker:
        case kEfOrientToVelocityVector:
        case kEfFadeHeadOn:
        case kEfFadeSide:
        case kEfLayer:
        case kEfAlignWorld:
        case kEfEmitEnd:
            return EffectRecordKind::kFlag;
        case kEfForceVector:
        case kEfPointPairChange:
        case kEfGravity:
        case kEfOffsetPos:
        case kEfPointPair2:
        case kEfPointPairChange2:
        case kEfWind:
        case kEfPointPairChange1:
        case kEfScaleChange:
        case kEfLayerOffset:
        case kEfGravityWellOffset:
            return EffectRecordKind::kVector;
        case kEfEffectOn:
        case kEfEffectOff:
        case kEfToggleEffect:
        case kEfChangeLight:
        case kEfTriggerAnimation:
        case kEfStopAnimation:
            return EffectRecordKind::kTimedAction;
        default:
            return EffectRecordKind::kOther;
    }
}

}  // namespace engine3d
