// An effect's frame: its clock, fades and motion, then the walk over its
// stream that assembles and draws its layers, spawns children, plays sounds
// and sends timed actions.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/math/CRandom.h"
#include "core/math/Matrix.h"
#include "core/math/RandomFraction.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectFactory.h"
#include "game_engine/effects/EffectLayer.h"
#include "game_engine/effects/EffectOpcodes.h"
#include "game_engine/effects/Effector.h"
#include "game_engine/world/FastPhysics.h"

namespace engine3d {

namespace {

// Object-action states: waiting for their time (the target kinds) and done.
constexpr uint32_t kActionDone = 14;
constexpr int kMinTrailSegments = 2, kMaxTrailSegments = 256;

// Reinterprets the bits and converts nothing: the word 0x3F800000 gives 1.0.
float F(uint32_t w) {
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

void SetF(uint32_t& w, float f) {
    std::memcpy(&w, &f, 4);
}

// The layer's float operands reach the drawing as float pointers, while the
// stream keeps them as 32-bit words: a float must never name a word (the
// aliasing rules), so the layer works on float copies of the operands and
// writes them back into their words when the layer ends.  The changes of
// one frame thus still carry over to the next.
class LayerFloats {
public:
    // Names a slot, not an opcode: kEfPointWidth and kEfInitialWidth share kWidth, so the later
    // record of a layer takes the slot over. kFields stays last because it sizes slots_.
    enum Field {
        kSize,
        kWidth,
        kAngle,
        kPointPair,
        kPointPair2,
        kLayerOffset,
        kOrientation,
        kScale,
        kScaleMinimum,
        kScaleMaximum,
        kSizeRange,
        kWidthRange,
        kFields
    };

    LayerFloats() = default;
    LayerFloats(const LayerFloats&) = delete;
    LayerFloats& operator=(const LayerFloats&) = delete;
    ~LayerFloats() { WriteBack(); }

    // Copies count operand words into the field's floats (a field bound
    // before gives its own words back first).
    float* Bind(Field field, uint32_t* words, int count) {
        // The pointer returned leads into slots_. Once the slot has been returned, writes through
        // it no longer reach the stream. count may be at most 3, the length of values.
        Slot& slot = slots_[size_t(field)];
        Return(slot);
        slot.words = words;
        slot.count = count;
        for (int i = 0; i < count; ++i) {
            slot.values[i] = F(words[i]);
        }
        return slot.values;
    }
    void WriteBack() {
        for (Slot& slot : slots_) {
            Return(slot);
        }
    }

private:
    struct Slot {
        uint32_t* words = nullptr;
        int count = 0;
        float values[3] = {};
    };
    static void Return(Slot& slot) {
        for (int i = 0; i < slot.count; ++i) {
            SetF(slot.words[i], slot.values[i]);
        }
        // WriteBack runs after a layer and again in the destructor. Emptying the slot keeps the
        // later run from storing old floats over words changed since.
        slot.words = nullptr;
        slot.count = 0;
    }
    std::array<Slot, kFields> slots_{};
};

// Operand words after each opcode word of the stream.
int OperandWords(uint32_t op) {
    // These counts must agree with what the cases in Update read, since the walk finds the next
    // opcode only by skipping this many words. One wrong count makes it take an operand for an
    // opcode.
    switch (RecordKindOf(op)) {
        case EffectRecordKind::kFlag:
            return 0;
        case EffectRecordKind::kVector:
            return 3;
        case EffectRecordKind::kTimedAction:
            return 4;
        case EffectRecordKind::kOther:
            break;
    }
    switch (op) {
        case 91:
            return 0;
        case 113:
        case 114:
        case 111:
        case 112:
        case 18:
        case 70:
        case 17:
        case 72:
        case 73:
        case 74:
            return 3;
        case 22:
        case 76:
        case 39:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
            return 2;
        case 32:
        case 58:
            return 11;
        case 51:
        case 85:
        case 99:
        case 100:
            return 4;
        case 115:
            return 9;
        // An opcode not listed is taken to have one operand, so a new one of another size needs
        // its own entry.
        default:
            return 1;
    }
}

uint32_t Channel(uint32_t colour, int shift) {
    return (colour >> shift) & 0xFF;
}

// Each channel moved from `from` toward `to` by the fraction.
uint32_t Blend(uint32_t from, uint32_t to, float fraction) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = float(Channel(from, shift)) / 255.0f;
        const float b = float(Channel(to, shift)) / 255.0f;
        float c = a + (b - a) * fraction;
        // Holds c at the target, from whichever side it comes, so rounding cannot carry it past.
        c = b >= a ? std::min(c, b) : std::max(c, b);
        // Scaling by 256 needs the cap to fit eight bits: black to white gives 128 at fraction
        // 0.5, and 256, cut to 255, at 1.0.
        const uint32_t packed = std::min<uint32_t>(uint32_t(std::lround(c * 256.0f)), 255u);
        out |= packed << shift;
    }
    return out;
}

uint32_t WithAlpha(uint32_t colour, int32_t alpha) {
    // Clamping before the shift turns 300 into 255 and -5 into 0 instead of wrapping to another
    // opacity.
    return (colour & 0x00FFFFFFu) | (uint32_t(std::clamp(alpha, 0, 255)) << 24);
}

}  // namespace

// Runs one frame in three stages: clock and life tests, then placing and fading, then the walk
// that executes the stream records in order. False means the effect has ended or its stream is
// broken; true is also returned for a skipped frame. State bits, layer slots and the stream's own
// operand words carry progress between frames.
bool Effect::Update(const Vector3d& camera, float frameTime, int32_t extra) {
    if (HasMode(EffectMode::EffectDisabled)) {
        return true;
    }
    if (spool != nullptr) {
        // The state is read first, since StepSpool may change it. An effect that was de-spooling
        // gives up this frame even when the step succeeds. None of these exits advances age.
        const bool wasDeSpooling = spool->state == EffectSpool::DeSpooling;
        if (!StepSpool(frameTime)) {
            return true;
        }
        if (wasDeSpooling) {
            return true;
        }
    }
    EffectFactory* factory = owner;
    // Default hooks spare the walk a null test when there is no owner. They must live as long as
    // the reference below, to the end of Update.
    EffectFrameHooks nullHooks;
    EffectFrameHooks& hooks = factory != nullptr ? factory->GetFrameHooks() : nullHooks;
    const float dt = frameTime * timeScale;
    age += dt;

    EffectLayerRecord layer;
    LayerFloats floats;
    layer.camera = camera;
    layer.frameTime = dt;
    layer.extra = extra;
    layer.firstFrame = HasState(EffectState::FirstFrame);
    const bool first = layer.firstFrame;
    bool alive = true;
    if (HasState(EffectState::Terminate)) {
        // The flag is acted on at the Update after it was set, and the walk still runs once more
        // before the return.
        alive = false;
    } else {
        // A delayed effect returns before FirstFrame is cleared, so first-frame records wait for
        // the delay to pass. Age then restarts at 0 and the excess is dropped: a delay of 1.0
        // reached at 1.25 begins life at 0, not 0.25.
        if (HasState(EffectState::Delayed)) {
            if (age < startDelay) {
                return true;
            }
            stateFlags &= ~EffectState::Delayed;
            age = 0;
        }
        // Only sets the flag, so this frame's walk goes on as usual. With lifespan 1.0 and dt
        // 0.25, the fourth Update sets it and the fifth begins with alive false.
        if (!HasState(EffectState::EffectInfinite) && age >= lifespan) {
            stateFlags |= EffectState::Terminate;
        }
        if (physicsBody != nullptr) {
            if (physicsBody->IsAccelerating()) {
                // IsAccelerating serves as the sign of a contact. While Collided stays set, later
                // contacts raise no new pending hit for kEfHitEffect.
                if (!HasState(EffectState::Collided)) {
                    stateFlags |= EffectState::Collided;
                    pending |= kPendingHit;
                }
                // alive only affects the return value. The walk still runs, so a body that dies on
                // contact can spawn its hit effect first.
                if (HasState(EffectState::CollisionDeath)) {
                    alive = false;
                }
            }
            if (physicsBody->IsAtRest()) {
                stateFlags |= EffectState::AtRest;
                if (HasState(EffectState::BounceDeath)) {
                    alive = false;
                }
            }
        }
    }

    stateFlags |= EffectState::Updated;
    modeFlags &= ~EffectMode::SegmentCulled;
    // Fetched anew each frame, as the object may have moved. Without an attachment or owner it is
    // null, and position is taken as world coordinates.
    layer.attachment = attachObject != nullptr && factory != nullptr
                           ? factory->AttachmentMatrix(attachObject, attachIndex)
                           : nullptr;
    if (first) {
        worldPosition =
            layer.attachment != nullptr ? layer.attachment->TransformPoint(position) : position;
        lastWorldPosition = worldPosition;
    }
    // Records such as kEfWind move position and leave worldPosition behind, so it is marked out of
    // date before the walk. SpawnChild may need the refresh in the middle of it.
    modeFlags |= EffectMode::PositionStale;
    // The rotation is cached: code that changes orientation has to clear MatrixValid, or the old
    // matrix stays in use.
    if (!HasState(EffectState::MatrixValid)) {
        if (orientation[0] == 0 && orientation[1] == 0 && orientation[2] == 0) {
            rotation.SetIdentity();
            stateFlags &= ~EffectState::Oriented;
        } else {
            rotation.SetRotation(orientation[0], orientation[1], orientation[2]);
            stateFlags |= EffectState::Oriented;
        }
        stateFlags |= EffectState::MatrixValid;
    }

    // Fades run on the factory's clock, so this effect's timeScale does not stretch them and a
    // child can share its parent's fade times.
    const float now = factory != nullptr ? factory->Now() : age;
    if (HasState(EffectState::FadingOut)) {
        // fadeRate is alpha lost per unit of time: from 255 at rate 100, half a unit later a is
        // 205 and alphaFactor about 0.8.
        float a = fadeStartAlpha - (now - fadeStartTime) * fadeRate;
        if (a <= 0) {
            a = 0;
            stateFlags = (stateFlags & ~EffectState::FadingOut) | EffectState::Hidden;
            // FadedOut keeps the distance fade below from showing the effect again. A Terminate
            // set here takes effect at the next Update.
            modeFlags |= EffectMode::FadedOut;
            if (HasMode(EffectMode::TerminateAfterFade)) {
                stateFlags |= EffectState::Terminate;
            }
        }
        alphaFactor = a / 255.0f;
        alpha = int32_t(std::lround(a));
    } else if (HasState(EffectState::FadingIn)) {
        float a = (now - fadeStartTime) * fadeRate + fadeStartAlpha;
        if (a >= 255) {
            a = 255;
            stateFlags &= ~EffectState::FadingIn;
        }
        alphaFactor = a / 255.0f;
        alpha = int32_t(std::lround(a));
    } else if (HasMode(EffectMode::DistanceFade) && !HasMode(EffectMode::FadedOut)) {
        // With near 100 and far 300, a distance of 150 gives 1 - 50 / 200 = 0.75 and alpha 191.
        // The division needs fadeFar to be greater than fadeNear.
        const float d = (camera - worldPosition).Length();
        if (d * d > fadeFar * fadeFar) {
            alphaFactor = 0;
            alpha = 0;
        } else {
            stateFlags &= ~EffectState::Hidden;
            if (d * d < fadeNear * fadeNear) {
                alphaFactor = 1.0f;
                alpha = 255;
            } else {
                alphaFactor = 1.0f - (d - fadeNear) / (fadeFar - fadeNear);
                alpha = int32_t(std::lround(alphaFactor * 255.0f));
            }
        }
    }

    // The walk.
    previousPosition = worldPosition;
    layer.rampClock = age;
    const bool hasBody = physicsBody != nullptr;
    // at is the index of the next unread word, slot the number of layers finished so far. A stream
    // is a run of opcodes, each followed by its operands, and closed by kEfEnd; a layer's records
    // come before the kEfLayer that draws it.
    size_t at = 0;
    int slot = 0;
    for (;;) {
        // Reached when the words run out before kEfEnd. The broken stream is reported and the
        // effect ends.
        if (at >= stream.size()) {
            if (factory != nullptr) {
                char text[96];
                std::snprintf(text, sizeof text, "REF109204: Ef=%s, mE=0x%08X T=%d", name.c_str(),
                              unsigned(reinterpret_cast<uintptr_t>(stream.data())), -1);
                factory->RaiseError(text, "game_engine/eff", __LINE__);
            }
            floats.WriteBack();
            return false;
        }
        const uint32_t op = stream[at];
        if (op == kEfEnd) {
            break;
        }
        const int n = OperandWords(op);
        // A record cut off by the end of the stream is sent to the error branch above, so the
        // cases can read their operands through w without checks of their own.
        if (at + 1 + size_t(n) > stream.size()) {
            at = stream.size();
            continue;
        }
        uint32_t* w = &stream[at + 1];
        at += 1 + size_t(n);
        // Unlike layer, the slot outlives the frame. Its bits record what is done: 0x1 fade-out
        // worked out, 0x40 frame rate taken, 0x80 material frames counted, 0x100 size below zero,
        // 0x200 trail requested. Layers beyond the last slot share it.
        LayerSlot& ls = layers[std::min(slot, kLayerSlots - 1)];
        switch (op) {
            case kEfLayer:
                if (first && hasBody && HasState(EffectState::Collision)) {
                    // The body starts where the effect does, with the
                    // surface values the script set before its first layer.
                    physicsBody->SetFriction(friction);
                    physicsBody->SetBounce(restitution);
                    physicsBody->SetPosition(worldPosition);
                    physicsBody->SetRadius(radius);
                }
                // The walk does not clear 0x100, so a layer whose size has once gone below zero is
                // not drawn again, though its records still run.
                if (!HasState(EffectState::Hidden) && (ls.flags & 0x100) == 0) {
                    layer.layerIndex = slot;
                    hooks.DrawLayer(*this, layer);
                }
                // Must follow DrawLayer, which gets the floats through the layer's pointers, and
                // precede the next layer, which binds the same slots.
                floats.WriteBack();
                layer.ResetLayer();
                ++slot;
                // Once the segment is culled, the remaining layers are skipped with their children
                // and sounds. The jump relies on kEfEnd being the last word.
                if (HasMode(EffectMode::SegmentCulled)) {
                    at = stream.size() - 1;  // the end record
                }
                break;
            case kEfCentered:
                layer.flags |= EffectLayerRecord::LayerCentered;
                break;
            case kEfRandomFrame:
                // Needs a material record earlier in the layer for the frame count. The choice is
                // kept in the slot, and on later frames the material record puts it back into
                // frameIndex.
                if (first && layer.material != nullptr) {
                    const int frames = hooks.MaterialFrameCount(layer.material);
                    if (frames > 0) {
                        ls.frame = uint8_t(RandomFractionGenerator().Next() % frames);
                        layer.frameIndex = ls.frame;
                    }
                }
                break;
            case kEfExplicitFramerate: {
                const float rate = F(w[0]);
                if ((ls.flags & 0x40) == 0) {
                    const int frames =
                        layer.material != nullptr ? hooks.MaterialFrameCount(layer.material) : 0;
                    if (frames <= 0) {
                        alive = false;
                        break;
                    }
                    ls.frameCount = uint8_t(std::min(frames, 255));
                    ls.values[1] = rate;
                    ls.flags |= 0x40;
                }
                if (ls.frameCount > 0) {
                    // The remainder loops the animation: at rate 10 and age 0.6, step 6 of a
                    // 4-frame material shows frame 2.
                    layer.frameIndex = int32_t(std::lround(age * rate)) % ls.frameCount;
                    if (HasState(EffectState::ExpireOnAnimation)) {
                        // The lifespan comes from the animation: 16 frames at rate 8 last 2.0.
                        // Once age passes it, the effect is hidden and ended in the same frame.
                        if (first && rate > 0) {
                            lifespan = float(ls.frameCount) / rate;
                        }
                        if (age > lifespan) {
                            stateFlags |= EffectState::Hidden;
                            alive = false;
                        } else {
                            alive = true;
                        }
                    }
                }
                break;
            }
            case kEfAngle:
                layer.angle = floats.Bind(LayerFloats::kAngle, w, 1);
                layer.flags |= EffectLayerRecord::LayerAngle;
                break;
            case kEfAngleChange:
                // The sum ends up in the stream's own angle operand, so the turn adds up over
                // frames. A change with no angle bound does nothing.
                if (layer.angle != nullptr) {
                    *layer.angle += dt * F(w[0]);
                }
                break;
            case kEfMaterialYon:
            case kEfMaterial: {
                Material* material = nullptr;
                if (effector != nullptr) {
                    if (const EffectReference* ref = effector->GetReference(w[0])) {
                        material = static_cast<Material*>(ref->object);
                    }
                }
                // Extends the material's far distance when the effect, or a point 1000 further
                // along z, lies past the normal one. If the larger distance is 2000, the new far
                // is 1.42 * 2000 + 5 = 2845. NeedsFlush is acted on once, after the walk.
                if (op == kEfMaterialYon && material != nullptr) {
                    const float far = hooks.FarDistance();
                    const float d1 = (camera - worldPosition).Length();
                    const float d2 = (camera - (worldPosition + Vector3d(0, 0, 1000.0f))).Length();
                    if (d1 > far || d2 > far) {
                        hooks.ExtendMaterialFar(material, 1.42f * std::max(d1, d2) + 5.0f);
                        modeFlags |= EffectMode::NeedsFlush;
                    }
                }
                layer.material = material;
                if (material != nullptr) {
                    layer.flags |= EffectLayerRecord::LayerMaterial;
                    const int frames = hooks.MaterialFrameCount(material);
                    if (frames > 0) {
                        // The first pass sets frameIndex to -1, which a kEfRandomFrame after it
                        // can replace. The count is capped because it is kept in one byte.
                        if ((ls.flags & 0x80) == 0) {
                            ls.frameCount = uint8_t(std::min(frames, 255));
                            ls.frame = 255;
                            ls.flags |= 0x80;
                            layer.frameIndex = -1;
                        } else {
                            layer.frameIndex = ls.frame;
                        }
                    }
                }
                break;
            }
            case kEfMesh:
                if (effector != nullptr) {
                    if (const EffectReference* ref = effector->GetReference(w[0])) {
                        if (ref->object != nullptr) {
                            layer.mesh = static_cast<MeshSystem*>(ref->object);
                            layer.flags |= EffectLayerRecord::LayerMesh;
                        }
                    }
                }
                break;
            case kEfColor:
                layer.colour = w[0];
                break;
            case kEfRandomAlpha:
                // The operand is ORed in whole, so it must carry alpha in its top byte and zeros
                // below, or it would change the colour.
                layer.colour = (layer.colour & 0x00FFFFFFu) | w[0];
                break;
            case kEfFadeIn: {
                const float t = F(w[0]);
                // Scales the alpha set so far, so the colour record must come first. Alpha 200 at
                // age 0.25 of a 0.5 fade: 127.5 rounds to 128, and 200 * 128 / 256 is 100. A time
                // of 0 never gets to the division.
                if (age < t) {
                    const int32_t a = int32_t(Channel(layer.colour, 24)) *
                                      int32_t(std::lround(255.0f * age / t)) / 256;
                    layer.colour = WithAlpha(layer.colour, a);
                }
                break;
            }
            case kEfFadeOutEnd: {
                // Start and slope are worked out once. With lifespan 2 and fade 0.5 they are 1.5
                // and 512; at age 1.75 k is 128, and alpha 255 becomes 127. A fade longer than the
                // life is cut to it, and the 0.001 floors keep d from being zero.
                if ((ls.flags & 0x1) == 0) {
                    float d = std::max(F(w[0]), 0.001f);
                    const float l = lifespan > 0.001f ? lifespan : 0.001f;
                    d = std::min(d, l);
                    ls.values[0] = l - d;
                    ls.values[1] = 256.0f / d;
                    ls.flags |= 0x1;
                }
                if (age >= ls.values[0]) {
                    const float l = lifespan > 0.001f ? lifespan : 0.001f;
                    const int32_t k =
                        std::clamp(int32_t(std::lround(ls.values[1] * (l - age))), 0, 255);
                    layer.colour =
                        WithAlpha(layer.colour, int32_t(Channel(layer.colour, 24)) * k / 256);
                }
                break;
            }
            case kEfFlicker: {
                // Scales alpha by 223 to 254 parts in 256, drawn anew each frame, so 255 varies
                // between 222 and 253.
                const int32_t r = int32_t(RandomFractionGenerator().Next() % 32);
                layer.colour =
                    WithAlpha(layer.colour, int32_t(Channel(layer.colour, 24)) * (223 + r) / 256);
                break;
            }
            case kEfFadeHeadOn:
                layer.flags |= EffectLayerRecord::LayerFadeHeadOn;
                break;
            case kEfFadeSide:
                layer.flags |= EffectLayerRecord::LayerFadeSide;
                break;
            case kEfOrientToVelocityVector:
                layer.flags |= EffectLayerRecord::LayerDirection;
                layer.direction = velocity;
                break;
            case kEfAlignWorld:
                layer.flags |= EffectLayerRecord::LayerAlignWorld;
                break;
            case kEfSize:
                layer.size = floats.Bind(LayerFloats::kSize, w, 1);
                layer.flags |= EffectLayerRecord::LayerSize;
                if (*layer.size < 0) {
                    ls.flags |= 0x100;
                }
                break;
            case kEfSizeChange:
            case kEfPointWidthChange:
            case kEfWidthChange: {
                const bool isSize = op == kEfSizeChange;
                // One case serves sizes and widths. The value record must come earlier in the
                // layer or the change is skipped; a missing range record leaves it unclamped.
                float* value = isSize ? layer.size : layer.width;
                float* range = isSize ? layer.sizeRange : layer.widthRange;
                if (value == nullptr) {
                    break;
                }
                *value += dt * F(w[0]);
                // std::clamp needs an upper bound no lower than the lower one, so a reversed range
                // such as 5 to 3 collapses to 5.
                if (HasMode(EffectMode::EffectClampOk) && range != nullptr) {
                    *value = std::clamp(*value, range[0], std::max(range[0], range[1]));
                }
                if (isSize && *value < 0) {
                    ls.flags |= 0x100;
                }
                break;
            }
            case kEfPointWidth:
            case kEfInitialWidth:
                layer.width = floats.Bind(LayerFloats::kWidth, w, 1);
                layer.flags |= EffectLayerRecord::LayerWidth;
                break;
            case 113:
                layer.sizeRange = floats.Bind(LayerFloats::kSizeRange, w, 2);
                break;
            case 114:
                layer.widthRange = floats.Bind(LayerFloats::kWidthRange, w, 2);
                break;
            case kEfInitialScale:
                layer.scale = floats.Bind(LayerFloats::kScale, w, 3);
                layer.flags |= EffectLayerRecord::LayerScale;
                break;
            case 111:
                layer.scaleMinimum = floats.Bind(LayerFloats::kScaleMinimum, w, 3);
                break;
            case 112:
                layer.scaleMaximum = floats.Bind(LayerFloats::kScaleMaximum, w, 3);
                break;
            case kEfScaleChange:
                if (layer.scale != nullptr) {
                    for (int i = 0; i < 3; ++i) {
                        layer.scale[i] += dt * F(w[i]);
                        if (HasMode(EffectMode::EffectClampOk) && layer.scaleMinimum != nullptr &&
                            layer.scaleMaximum != nullptr) {
                            layer.scale[i] =
                                std::clamp(layer.scale[i], layer.scaleMinimum[i],
                                           std::max(layer.scaleMinimum[i], layer.scaleMaximum[i]));
                        }
                    }
                }
                break;
            case kEfInitialOrientation:
                layer.orientation = floats.Bind(LayerFloats::kOrientation, w, 3);
                layer.flags |= EffectLayerRecord::LayerOrientation;
                break;
            case kEfOrientationChange:
                // Halves the turning rates in the stream itself, so the loss is lasting: 90
                // becomes 45 on one contact frame and 22.5 on the next.
                if (hasBody && physicsBody->IsAccelerating()) {
                    for (int i = 0; i < 3; ++i) {
                        SetF(w[i], F(w[i]) * 0.5f);
                    }
                }
                if (layer.orientation != nullptr && !HasState(EffectState::AtRest)) {
                    for (int i = 0; i < 3; ++i) {
                        layer.orientation[i] += dt * F(w[i]);
                    }
                }
                break;
            case kEfPointPair:
            case kEfPointPair1:
                layer.pointPair = floats.Bind(LayerFloats::kPointPair, w, 3);
                layer.flags |= EffectLayerRecord::LayerPointPair;
                break;
            case kEfPointPair2:
                layer.pointPair2 = floats.Bind(LayerFloats::kPointPair2, w, 3);
                layer.flags |= EffectLayerRecord::LayerPointPair2;
                break;
            case kEfPointPairChange:
            case kEfPointPairChange1:
            case kEfPointPairChange2: {
                float* pair = op == kEfPointPairChange2 ? layer.pointPair2 : layer.pointPair;
                if (pair != nullptr) {
                    for (int i = 0; i < 3; ++i) {
                        pair[i] += dt * F(w[i]);
                    }
                }
                break;
            }
            case kEfLayerOffset:
                layer.layerOffset = floats.Bind(LayerFloats::kLayerOffset, w, 3);
                layer.flags |= EffectLayerRecord::LayerOffset;
                break;
            case kEfColorRampLoop: {
                const float total = F(w[0]);
                // Restarts the ramp clock after each total: age 5 with a total of 2 gives 1. A
                // total of 0 or less falls back to plain age, as fmod by 0 is not a number.
                layer.rampClock = total > 0 ? std::fmod(age, total) : age;
                break;
            }
            case kEfColorRampPingPong: {
                const float total = F(w[0]);
                if (total > 0) {
                    // Runs the clock forward and then back: with total 2, age 3 gives 4 - 3 = 1.
                    const float c = std::fmod(age, 2.0f * total);
                    layer.rampClock = c >= total ? 2.0f * total - c : c;
                }
                break;
            }
            case kEfColorRampFixup:
                layer.rampStart = 0;
                layer.rampClock = age;
                break;
            case kEfForceVector: {
                // The direction is settled once. Unattached, it is turned by the effect's own
                // rotation; attached, it stays in the attachment's space, where position is too.
                // Normalizing makes force the speed: force 10 and dt 0.1 move the effect 1 unit. A
                // body gets its velocity once and then moves itself.
                if (first) {
                    Vector3d dir(F(w[0]), F(w[1]), F(w[2]));
                    if (attachObject == nullptr) {
                        dir = rotation.RotateVector(dir);
                    }
                    dir.Normalize();
                    forceDirection = dir;
                    if (hasBody) {
                        physicsBody->SetVelocity(forceDirection * force);
                    }
                }
                if (!hasBody) {
                    position += forceDirection * (dt * force);
                }
                break;
            }
            case kEfFAccel:
                if (!hasBody) {
                    force += dt * F(w[0]);
                }
                break;
            case kEfGravity:
                if (hasBody) {
                    if (first) {
                        physicsBody->SetAcceleration(Vector3d(F(w[0]), F(w[1]), F(w[2])));
                    }
                } else {
                    // Speed changes before position: gravity -10 and dt 0.1 give speed -1 and a
                    // move of -0.1, then -2 and -0.2. A body is given the acceleration once
                    // instead.
                    gravityVelocity += Vector3d(F(w[0]), F(w[1]), F(w[2])) * dt;
                    position += gravityVelocity * dt;
                }
                break;
            case kEfWind:
                if (!hasBody) {
                    position += Vector3d(F(w[0]), F(w[1]), F(w[2])) * dt;
                }
                break;
            case kEfOffsetPos:
                if (first) {
                    const Vector3d offset(F(w[0]), F(w[1]), F(w[2]));
                    // Attached, the offset is kept apart from position, and RefreshWorldPosition
                    // turns it with the attachment. Unattached, it is merged into position, and
                    // worldPosition follows at once so that sounds and lights later in the stream
                    // start from the moved point.
                    if (attachObject != nullptr) {
                        stateFlags |= EffectState::AttachOffset;
                        attachOffset = offset;
                        // A kEfGravityWell that ran earlier could not know the offset, so it is
                        // taken off here. One that runs later starts from -attachOffset, and the
                        // well comes out the same.
                        if (HasMode(EffectMode::WellActive)) {
                            wellPosition -= offset;
                        }
                    } else {
                        attachOffset = rotation.RotateVector(offset);
                        position += attachOffset;
                        worldPosition = lastWorldPosition = position;
                        if (hasBody) {
                            physicsBody->SetPosition(position);
                        }
                    }
                }
                break;
            case kEfGravityWell: {
                const float accel = F(w[0]);
                if (first) {
                    modeFlags |= EffectMode::WellActive;
                    // An attached well lies at the attachment's origin, in its space:
                    // -attachOffset cancels the offset that RefreshWorldPosition adds. Unattached,
                    // it is the point where the effect starts.
                    wellPosition =
                        attachObject != nullptr
                            ? (HasState(EffectState::AttachOffset) ? -attachOffset : Vector3d())
                            : worldPosition;
                } else if (!hasBody) {
                    // The distance for this frame under constant acceleration: accel 10 and dt 0.1
                    // from rest give 0.05 and speed 1, then 0.05 + 0.1 = 0.15.
                    const float s = accel * dt * dt / 2.0f + dt * wellSpeed;
                    wellSpeed += dt * accel;
                    const float d = (wellPosition - position).Length();
                    // A step that would reach or pass the well lands on it and ends the effect, so
                    // it does not swing through.
                    if (d > s) {
                        const Vector3d toward = (wellPosition - position) * (s / d);
                        position += toward;
                    } else {
                        position = wellPosition;
                        Terminate();
                    }
                }
                break;
            }
            case kEfGravityWellOffset:
                if (first) {
                    const Vector3d offset(F(w[0]), F(w[1]), F(w[2]));
                    // Must follow kEfGravityWell in the stream, since that record assigns
                    // wellPosition and would overwrite the result.
                    if (attachObject != nullptr) {
                        wellOffset = offset;
                        wellPosition =
                            HasState(EffectState::AttachOffset) ? offset - attachOffset : offset;
                    } else {
                        wellOffset = rotation.RotateVector(offset);
                        wellPosition += wellOffset;
                    }
                }
                break;
            case kEfAudio:
                if (first && factory != nullptr && effector != nullptr) {
                    if (const EffectReference* ref = effector->GetReference(w[0])) {
                        EffectSoundRequest request;
                        request.name = ref->name;
                        request.position = worldPosition;
                        std::memcpy(request.orientation, orientation, sizeof orientation);
                        request.distance = audioDistance;
                        request.volume = audioVolume;
                        request.priority = audioFlags;
                        factory->QueueSound(request);
                    }
                }
                break;
            case kEfWavePackage:
                if (first && effector != nullptr) {
                    if (const EffectReference* ref = effector->GetReference(w[0])) {
                        hooks.PlayWavePackage(ref->name, worldPosition, orientation, audioDistance,
                                              audioVolume, audioFlags);
                    }
                }
                break;
            case kEfLight:
                if (first && factory != nullptr && factory->GetQuality() == 0 &&
                    effector != nullptr) {
                    const float value = F(w[1]);
                    const EffectReference* ref = effector->GetReference(w[0]);
                    if (ref != nullptr && value > 0.01f && value < 1.0f) {
                        hooks.StartTimedLight(ref->object, worldPosition, value);
                    }
                }
                break;
            case kEfAttachedLight:
                if (first) {
                    // Quality is tested only when the light is made; an existing light is moved on
                    // later frames whatever the quality.
                    if (factory != nullptr && factory->GetQuality() <= 1 && effector != nullptr) {
                        if (const EffectReference* ref = effector->GetReference(w[0])) {
                            dynamicLight = hooks.CreateFollowingLight(ref->object, worldPosition);
                            if (dynamicLight != nullptr) {
                                stateFlags |= EffectState::HasDynamicLight;
                            }
                        }
                    }
                } else if (dynamicLight != nullptr) {
                    hooks.MoveFollowingLight(dynamicLight, worldPosition, alphaFactor);
                }
                break;
            case kEfJoltCamera:
                if (first && effector != nullptr) {
                    if (const EffectReference* ref = effector->GetReference(w[0])) {
                        hooks.JoltCamera(ref->name, worldPosition, F(w[1]), F(w[2]), F(w[3]));
                    }
                }
                break;
            case kEfRaytrace:
                if (first) {
                    SetRaytrace(true, 0, nullptr);
                }
                break;
            case kEfEffect:
                if (first && effector != nullptr) {
                    if (const EffectReference* ref = effector->GetReference(w[0])) {
                        SpawnChild(layer, static_cast<Effector*>(ref->object));
                    }
                }
                break;
            case kEfHitEffect:
                // The first kEfHitEffect record reached uses up the pending hit, even if its
                // reference is missing, so one contact makes at most one child.
                if ((pending & kPendingHit) != 0 && factory != nullptr && effector != nullptr) {
                    pending &= ~kPendingHit;
                    const EffectReference* ref = effector->GetReference(w[0]);
                    Effector* child =
                        ref != nullptr ? static_cast<Effector*>(ref->object) : nullptr;
                    if (child != nullptr) {
                        Effect* made =
                            factory->CreateEffect(child, position, orientation, attachObject,
                                                  attachIndex, nullptr, false, serial);
                        // EffectInfinite exempts the child from the lifespan test, so without
                        // EffectTerminateChildren it is ended at once.
                        if (made != nullptr && made->HasState(EffectState::EffectInfinite) &&
                            !HasMode(EffectMode::EffectTerminateChildren)) {
                            made->Terminate();
                        }
                    }
                }
                break;
            case kEfEmitter:
            case kEfEmitterImmediate: {
                // A hidden emitter leaves before its timer is read. Shown again long past its
                // time, it spawns one child, with no burst to catch up.
                if (HasState(EffectState::Hidden) ||
                    HasMode(EffectMode::HiddenByRequest | EffectMode::DomeCulled) ||
                    effector == nullptr) {
                    break;
                }
                const EffectReference* ref = effector->GetReference(w[0]);
                Effector* child = ref != nullptr ? static_cast<Effector*>(ref->object) : nullptr;
                bool spawn = op == kEfEmitterImmediate && first;
                // At or past the stored time, so an interval equal to the
                // frame time spawns in every update.
                if (F(w[10]) <= age) {
                    ScalarParameter interval;
                    // w[0] is the reference, w[1] to w[9] the interval and w[10] the next spawn
                    // time. The interval must fit its nine words, or writing it back would run
                    // into w[10]. The copy back keeps whatever Sample changed in it.
                    std::memcpy(static_cast<void*>(&interval), &w[1], sizeof interval);
                    // Counts from age, not from the time that was due: with an interval of 0.5, a
                    // spawn due at 1.0 but made at 1.2 is followed by one at 1.7.
                    const float next = age + interval.Sample();
                    std::memcpy(&w[1], &interval, sizeof interval);
                    std::memcpy(&w[10], &next, 4);
                    spawn = true;
                }
                if (spawn && child != nullptr) {
                    SpawnChild(layer, child);
                }
                break;
            }
            case kEfEmitEnd:
                // Makes the next SpawnChild place its child at segmentEnd. The flag stays up until
                // a spawn passes the visibility tests.
                modeFlags |= EffectMode::EmitEnded;
                break;
            case kEfPointTrail:
                if (factory != nullptr) {
                    factory->CountPointTrail();
                }
                // The bit is set whether or not a trail comes back, so creation is tried once; the
                // records below test ls.trail for null.
                if ((ls.flags & 0x200) == 0) {
                    ls.flags |= 0x200;
                    const int32_t segments =
                        std::clamp(int32_t(w[0]), kMinTrailSegments, kMaxTrailSegments);
                    ls.trail = hooks.CreatePointTrail(segments, F(w[1]), F(w[2]), w[3]);
                }
                break;
            case kEfPointTrailWidthChange:
            case kEfPointTrailRollV:
            case kEfPointTrailRollDV:
                // Acts on the first frame only, so the kEfPointTrail record must come earlier in
                // the same layer, whose slot holds the trail.
                if (first && ls.trail != nullptr) {
                    hooks.SetPointTrailValue(ls.trail, int(op), F(w[0]));
                }
                break;
            case kEfPointStream:
                if (first && ls.trail != nullptr) {
                    uint32_t words[9];
                    std::memcpy(words, w, sizeof words);
                    hooks.SetPointTrailStream(ls.trail, words);
                }
                break;
            case kEfSpin:
            case kEfSpinUp:
            case kEfSpinDown:
                if (auto* receiver = static_cast<EffectActionReceiver*>(actionReceiver)) {
                    // Sends the turn for this frame, not a rate: 90 with dt 0.1 sends 9.
                    const float values[3] = {dt * F(w[0]), op == kEfSpin ? dt * F(w[1]) : 0.0f,
                                             op == kEfSpin ? dt * F(w[2]) : 0.0f};
                    const int32_t event = op == kEfSpin     ? kSpin
                                          : op == kEfSpinUp ? kSpinUp
                                                            : kSpinDown;
                    receiver->OnEffectEvent(event, name, effector, values, 0, StringRef());
                }
                break;
            case kEfEffectOn:
            case kEfEffectOff:
            case kEfToggleEffect:
            case kEfChangeLight:
            case kEfTriggerAnimation:
            case kEfStopAnimation:
            case kEfSetSwapPackage:
            case kEfRemoveSwapPackage: {
                // w[0] is the name reference, w[1] the time, w[2] a value or the second name. The
                // state word doubles as the target kind, with 9, 10 and 11 meaning still waiting.
                uint32_t& state = w[3];
                const bool swap = op == kEfSetSwapPackage || op == kEfRemoveSwapPackage;
                const float time = F(w[1]);
                if ((state != 9 && state != 10 && state != 11) || age < time) {
                    break;
                }
                // The kind is saved before the word is overwritten. Marking it done ahead of the
                // null tests spends the action even without a receiver, so it is not sent later.
                const uint32_t target = state;
                state = kActionDone;
                auto* receiver = static_cast<EffectActionReceiver*>(actionReceiver);
                if (receiver == nullptr || effector == nullptr) {
                    break;
                }
                const EffectReference* nameRef = effector->GetReference(w[0]);
                const StringRef actionName = nameRef != nullptr ? nameRef->name : StringRef();
                if (!swap) {
                    // The index op - kEfEffectOn relies on these four opcodes being consecutive
                    // and in this order.
                    static const int32_t kEvents[] = {kEffectOn, kEffectOff, kToggleEffect,
                                                      kChangeLight};
                    const int32_t event = op == kEfTriggerAnimation ? kTriggerAnimation
                                          : op == kEfStopAnimation  ? kStopAnimation
                                                                    : kEvents[op - kEfEffectOn];
                    const float values[3] = {F(w[2]), 0, 0};
                    receiver->OnEffectEvent(event, actionName, effector, values, target,
                                            StringRef());
                } else {
                    const EffectReference* secondRef = effector->GetReference(w[2]);
                    const StringRef second = secondRef != nullptr ? secondRef->name : StringRef();
                    const float values[3] = {0, 0, 0};
                    if (op == kEfSetSwapPackage) {
                        receiver->OnEffectEvent(kSetSwapPackage, actionName, effector, values,
                                                target, second);
                    } else {
                        receiver->OnEffectEvent(kRemoveSwapPackage, StringRef(), effector, values,
                                                target, second);
                    }
                }
                break;
            }
            default:
                if ((op >= kEfColorRamp1 && op <= kEfColorRamp8) || op == kEfColorRampClose) {
                    const uint32_t colour = w[0];
                    const float step = F(w[1]);
                    const float s = layer.rampStart, t = layer.rampClock;
                    if (s + step <= t) {
                        layer.colour = colour;
                    } else if (s <= t && step > 0) {
                        layer.colour = Blend(layer.colour, colour, (t - s) / step);
                    }
                }
                break;
        }
    }
    // Records after the last kEfLayer are not drawn, but their changes to operands are still kept.
    floats.WriteBack();
    if (HasMode(EffectMode::NeedsFlush)) {
        modeFlags &= ~EffectMode::NeedsFlush;
        hooks.FlushDeferred();
    }
    // Cleared only here, so frames skipped by a delay or a spool do not use up the first frame.
    stateFlags &= ~EffectState::FirstFrame;
    return alive;
}

// Works on demand: after one refresh, further calls return at once until Update marks the position
// stale again. The caller supplies the attachment's matrix, or null when there is none.
void Effect::RefreshWorldPosition(const Matrix* attachment) {
    if (!HasMode(EffectMode::PositionStale)) {
        return;
    }
    modeFlags &= ~EffectMode::PositionStale;
    // A body takes precedence over an attachment. position is kept equal to the body's, because
    // children are created from it.
    if (physicsBody != nullptr) {
        worldPosition = physicsBody->GetPosition();
        position = worldPosition;
    } else if (attachment != nullptr) {
        // attachOffset is only rotated, as TransformPoint has already brought in the attachment's
        // translation.
        worldPosition =
            attachment->TransformPoint(position) + attachment->RotateVector(attachOffset);
    } else {
        worldPosition = position;
    }
    // Only infinite effects are tested, unless they opt out. DomeCulled holds back their emitters
    // and is dropped once the point is clear again.
    if (owner != nullptr && HasState(EffectState::EffectInfinite) &&
        !HasMode(EffectMode::EffectNeverCull)) {
        if (owner->IsBlockedByDome(worldPosition)) {
            modeFlags |= EffectMode::DomeCulled;
        } else {
            modeFlags &= ~EffectMode::DomeCulled;
        }
    }
}

// Creates at most one child, then passes on the parent's hiding, ownership and fade. It serves the
// kEfEffect and emitter records.
void Effect::SpawnChild(EffectLayerRecord& layer, Effector* child) {
    (void)layer;
    if (child == nullptr || owner == nullptr) {
        return;
    }
    EffectFactory& factory = *owner;
    // Stays raised until the single exit below; a new return in between would leave it set.
    modeFlags |= EffectMode::Spawning;
    if (HasMode(EffectMode::PositionStale)) {
        RefreshWorldPosition(attachObject != nullptr
                                 ? factory.AttachmentMatrix(attachObject, attachIndex)
                                 : nullptr);
    }
    // After kEfEmitEnd the child belongs at segmentEnd, provided the segment is visible.
    // AlwaysEmit waives the view test but not this one.
    const bool atEnd = HasMode(EffectMode::EmitEnded);
    const Vector3d spawnPoint = atEnd ? segmentEnd : worldPosition;
    Effect* made = nullptr;
    const bool visible = !atEnd || HasMode(EffectMode::SegmentVisible);
    if (visible &&
        (HasState(EffectState::AlwaysEmit) || factory.GetFrameHooks().IsInView(spawnPoint))) {
        if (atEnd) {
            modeFlags &= ~EffectMode::EmitEnded;
            // The end point is passed without an attachment, as a world position. The other branch
            // passes position together with the attachment it is relative to.
            made = factory.CreateEffect(child, spawnPoint, orientation, nullptr, 0, nullptr, false,
                                        serial);
        } else {
            made = factory.CreateEffect(child, position, orientation, attachObject, attachIndex,
                                        nullptr, false, serial);
        }
    }
    if (made != nullptr) {
        if (HasMode(EffectMode::HiddenByRequest)) {
            made->modeFlags |= EffectMode::HiddenByRequest;
        }
        // With EffectTerminateChildren the child moves from the free count to the owned one;
        // CountedInfinite keeps the free count from dropping for a child that was not in it.
        // Otherwise the child is ended at once, since it has no lifespan to end it.
        if (made->HasState(EffectState::EffectInfinite)) {
            if (HasMode(EffectMode::EffectTerminateChildren)) {
                if (made->HasMode(EffectMode::CountedInfinite)) {
                    made->modeFlags &= ~EffectMode::CountedInfinite;
                    --factory.GetStatistics().freeInfinite;
                }
                made->modeFlags |= EffectMode::OwnedInfinite;
                ++factory.GetStatistics().ownedInfinite;
            } else {
                made->Terminate();
            }
        }
        // Copying the start time, rate and alpha puts the child at the parent's present point of
        // the fade, so both reach zero together even if the child was made halfway through.
        if (HasState(EffectState::FadingOut) && HasMode(EffectMode::EffectTerminateChildren) &&
            !made->HasState(EffectState::FadingOut)) {
            made->fadeStartTime = fadeStartTime;
            made->fadeRate = fadeRate;
            made->fadeStartAlpha = fadeStartAlpha;
            made->stateFlags |= EffectState::FadingOut;
        }
    }
    modeFlags &= ~EffectMode::Spawning;
}

}  // namespace engine3d
