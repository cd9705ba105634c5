// The instantiation walk: an effector's code becomes one effect's fields and
// stream.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/math/CRandom.h"
#include "core/math/RandomFraction.h"
#include "game_engine/RayTraceRequest.h"
#include "game_engine/effects/Effect.h"
#include "game_engine/effects/EffectOpcodes.h"
#include "game_engine/effects/EffectSeams.h"
#include "game_engine/effects/Effector.h"

namespace engine3d {

namespace {

// Example: 90 degrees times this is 4,096 units, a quarter turn.
constexpr float kDegreesToAngle = 45.511112f;  // 16,384 units per turn
constexpr float kDegreesToRadians = 0.017453292f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The byte-code line raised with a bad opcode.
constexpr int kBadOpcodeLine = 3402;

// Copies the bit pattern, not the value, so a float can sit in a stream of 32-bit words.
uint32_t EffectFloatBits(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// Samples a parameter stored in the code and writes its new state back.
float SampleAt(uint8_t* bytes) {
    ScalarParameter p;
    // The parameter is copied out and back because its bytes may not be aligned for direct access.
    std::memcpy(&p, bytes, sizeof p);
    const float value = p.Sample();
    std::memcpy(bytes, &p, sizeof p);
    return value;
}

// Reads a limit without sampling, so the parameter's generator state does not move.
float BoundAt(const uint8_t* bytes, bool minimum) {
    ScalarParameter p;
    std::memcpy(&p, bytes, sizeof p);
    return minimum ? p.minimum : p.maximum;
}

// Reads one effector's records; a record cut short by the code's end is a
// bad opcode like any other record the compiler never writes.
class CodeCursor {
public:
    CodeCursor(const std::vector<uint8_t>& code, EffectServices& services)
        : code_(code), services_(services) {}
    size_t At() const { return at_; }
    uint8_t Byte() {
        Need(1);
        return code_[at_++];
    }
    // Builds the word from the lowest byte up, whatever the machine's byte order: bytes 34 12 00
    // 00 (hex) give 0x1234.
    uint32_t Word() {
        Need(4);
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            w |= uint32_t(code_[at_++]) << (8 * i);
        }
        return w;
    }
    float Float() {
        const uint32_t w = Word();
        float f;
        std::memcpy(&f, &w, 4);
        return f;
    }
    // A parameter's bytes in place in the code (possibly unaligned), so its
    // generator state moves on from one instance to the next.
    uint8_t* ParameterBytes() {
        Need(sizeof(ScalarParameter));
        // The cast is sound because the code belongs to the effector, which the walk holds as
        // non-const; SampleAt writes the new state through this pointer.
        uint8_t* p = const_cast<uint8_t*>(&code_[at_]);
        at_ += sizeof(ScalarParameter);
        return p;
    }
    float Sample() { return SampleAt(ParameterBytes()); }
    const uint8_t* Bytes(size_t n) {
        Need(n);
        const uint8_t* p = &code_[at_];
        at_ += n;
        return p;
    }
    [[noreturn]] void Bad() {
        services_.RaiseError("Bad Effect OPCODE", "game_engine/eff", kBadOpcodeLine);
        std::abort();
    }

private:
    // A read may end exactly at the end of the code. With 10 bytes and the cursor at 7, a byte
    // passes, but a word would reach 11 and is raised as a bad opcode.
    void Need(size_t n) {
        if (at_ + n > code_.size()) {
            Bad();
        }
    }
    const std::vector<uint8_t>& code_;
    EffectServices& services_;
    size_t at_ = 0;
};

// Gives an index from 0 to n - 1. For n of 0 or 1 it returns 0 without drawing, so one-entry lists
// leave the random sequence where it was.
uint32_t Pick(uint32_t n) {
    return n < 2 ? 0u : uint32_t(RandomFractionGenerator().Next()) % n;
}

// The walk's state beside the effect: the colour-ramp group being written.
struct RampGroup {
    bool open = false;
    bool looping = false;
    // An index into the stream, not a pointer, since the stream may reallocate as words are added.
    size_t totalWord = 0;
    float total = 0;
    // Kept because a looping ramp uses the last step again for its way back to the start colour.
    float lastStep = 0;
    // Set by the colour record, which therefore has to come before the ramp it starts; without one
    // the ramp closes on white.
    uint32_t startColour = kWhite;
};

// Reads the effector's code from front to back and builds one effect from it. Each record either
// sets fields of the effect or appends an opcode and its values to the stream, with random
// parameters reduced to the numbers drawn for this instance. Every record must be read to its full
// length even when nothing is written for it, since the next opcode starts right behind it.
class Walk {
public:
    Walk(Effector& effector, Effect& effect, const EffectCreation& creation,
         EffectServices& services)
        : e_(effector),
          fx_(effect),
          creation_(creation),
          services_(services),
          code_(effector.code, services),
          resolve_(effector.Has(Effector::NeedsResolve)) {}

    // Stops at the end opcode. Code that lacks one runs the cursor past its last byte and is
    // raised as a bad opcode. The closing word gives the stream its own end mark.
    void Run() {
        for (;;) {
            const uint8_t op = code_.Byte();
            if (op == kEfEnd) {
                break;
            }
            Record(op);
        }
        fx_.PushWord(kEfEnd);
    }

private:
    // The object behind a reference, resolved once per effector.
    void* Resolve(uint32_t index, int kind) {
        // An index outside the table gives null, which callers treat like a name that was not
        // found.
        if (index >= e_.references.size()) {
            return nullptr;
        }
        EffectReference& ref = e_.references[index];
        // Outside a resolving walk the stored object is returned as it is, so a name that was not
        // found stays null until NeedsResolve is set again.
        if (resolve_) {
            switch (kind) {
                case 0:
                    ref.object = services_.LocateMaterial(ref.name);
                    break;
                case 1:
                    ref.object = services_.LocateMeshSystem(ref.name);
                    break;
                case 2:
                    // Modes 3 and 1 are AnyEffector and FiniteOnly: an infinite child is accepted
                    // only when this effector terminates its children. Otherwise the lookup gives
                    // null.
                    ref.object = services_.LocateEffector(
                        ref.name, e_.Has(Effector::TerminateChildren) ? 3 : 1);
                    break;
                default:
                    break;
            }
        }
        return ref.object;
    }

    // A list record: count, then the references; one is picked. Every name
    // is resolved on the first walk.
    uint32_t PickFromList(int kind) {
        const uint8_t count = code_.Byte();
        // The count is a single byte, at most 255, so 256 entries always suffice.
        uint32_t indices[256];
        for (uint32_t i = 0; i < count; ++i) {
            indices[i] = code_.Word();
            // A negative kind means the entries are names only and nothing is looked up for them.
            if (kind >= 0) {
                Resolve(indices[i], kind);
            }
        }
        // The choice is made anew on each walk, so two instances of one script can differ. What is
        // returned is an index into the references, not an object.
        return count == 0 ? Effector::kNullReference : indices[Pick(count)];
    }

    void Vector3(uint8_t op, float scale) {
        fx_.PushWord(op);
        for (int i = 0; i < 3; ++i) {
            fx_.PushFloat(code_.Sample() * scale);
        }
    }

    // Handles one record. The kinds with a common layout are dealt with first; the rest have their
    // own case, and an opcode that fits none of them is fatal.
    void Record(uint8_t op) {
        switch (RecordKindOf(op)) {
            case EffectRecordKind::kFlag:
                fx_.PushWord(op);
                return;
            case EffectRecordKind::kVector:
                Vector3(op, 1.0f);
                return;
            case EffectRecordKind::kTimedAction: {
                // The operands are read into locals first, so the order of reads matches the
                // code's layout independently of how the stream is written.
                const uint32_t nameRef = code_.Word();
                const float time = code_.Sample();
                const float value = code_.Sample();
                const uint32_t target = code_.Word();
                fx_.PushWord(op);
                fx_.PushWord(nameRef);
                fx_.PushFloat(time);
                fx_.PushFloat(value);
                fx_.PushWord(target);
                return;
            }
            case EffectRecordKind::kOther:
                break;
        }
        switch (op) {
            // This case and the flag cases after it add nothing to the stream; they only change
            // state on the effect.
            case kEfAlwaysEmit:
                fx_.stateFlags |= EffectState::AlwaysEmit;
                return;
            case kEfAudioAutoUpdate:
                fx_.audioFlags |= 0x40;
                return;
            case kEfExpireAnimComplete:
                // An effect that ends with its animation cannot also be infinite, so one flag is
                // cleared as the other is set. The one-shot case below does the same.
                fx_.stateFlags = (fx_.stateFlags & ~EffectState::EffectInfinite) |
                                 EffectState::ExpireOnAnimation;
                return;
            case kEfOneShot:
                fx_.stateFlags =
                    (fx_.stateFlags & ~EffectState::EffectInfinite) | EffectState::OneShot;
                return;
            case kEfCollision:
                fx_.stateFlags |= EffectState::Collision;
                return;
            case kEfCollisionDeath:
                fx_.stateFlags |= EffectState::CollisionDeath;
                return;
            case kEfBounceDeath:
                fx_.stateFlags |= EffectState::BounceDeath;
                return;
            case kEfNeverCull:
                fx_.modeFlags |= EffectMode::EffectNeverCull;
                return;
            case kEfTerminateChildren:
                fx_.modeFlags |= EffectMode::EffectTerminateChildren;
                return;
            case kEfClampOk:
                // The size, width and scale cases test this mode as they are walked, so it affects
                // only records that come later in the code.
                fx_.modeFlags |= EffectMode::EffectClampOk;
                return;
            // These records all hold one parameter, which goes into the stream as a single sampled
            // value.
            case 6:
            case 19:
            case 21:
            case 28:
            case 36:
            case 67:
            case 69:
            case 86:
            case 87:
            case 88:
            case 103:
                fx_.PushWord(op);
                fx_.PushFloat(code_.Sample());
                return;
            case kEfSize:
            case kEfInitialWidth: {
                // The pointer is kept because the limits are read from the same parameter after
                // the sample. With the clamp mode on, a size of 2.5 drawn from 2 to 3 gives the
                // size record with 2.5, then record 113 with 2, 3 and 0.
                uint8_t* p = code_.ParameterBytes();
                fx_.PushWord(op);
                fx_.PushFloat(SampleAt(p));
                if (fx_.HasMode(EffectMode::EffectClampOk)) {
                    fx_.PushWord(op == kEfSize ? 113u : 114u);
                    fx_.PushFloat(BoundAt(p, true));
                    fx_.PushFloat(BoundAt(p, false));
                    fx_.PushFloat(0.0f);
                }
                return;
            }
            case kEfAngle:
            case kEfAngleChange:
                fx_.PushWord(op);
                fx_.PushFloat(code_.Sample() * kDegreesToAngle);
                return;
            case kEfFadeOutEnd: {
                // Sampled before the test so the cursor passes the parameter even when an infinite
                // effector drops the record.
                const float value = code_.Sample();
                if (!e_.Has(Effector::Infinite)) {
                    fx_.PushWord(op);
                    fx_.PushFloat(value);
                }
                return;
            }
            case kEfSpinUp:
            case kEfSpinDown:
                fx_.PushWord(op);
                // Stored as a reciprocal: a sample of 4 goes into the stream as 0.25.
                fx_.PushFloat(1.0f / code_.Sample());
                return;
            case kEfRandomAlpha: {
                // The clamp keeps the rounded value within one byte, as it is then shifted into
                // the top one: 127.6 rounds to 128 and becomes 0x80000000.
                const float value = std::clamp(code_.Sample(), 0.0f, 255.0f);
                fx_.PushWord(op);
                fx_.PushWord(uint32_t(std::lround(value)) << 24);
                return;
            }
            case kEfLifespan:
                fx_.lifespan = code_.Sample();
                return;
            case kEfTimescale:
                fx_.timeScale = code_.Sample();
                return;
            case kEfForce:
                fx_.force = code_.Sample();
                return;
            case kEfAudioDistance:
                fx_.audioDistance = code_.Sample();
                return;
            case kEfFriction:
                fx_.friction = code_.Sample();
                return;
            case kEfRadius:
                fx_.radius = code_.Sample();
                return;
            case kEfRestitution:
                fx_.restitution = code_.Sample();
                return;
            case kEfAudioVolume:
                fx_.audioVolume = int32_t(std::lround(code_.Sample()));
                return;
            case kEfStartDelay:
                fx_.startDelay = code_.Sample();
                // The delayed state is set whatever value was sampled, zero included.
                fx_.stateFlags |= EffectState::Delayed;
                return;
            case kEfPointTrailDecayTime:
                // Held between 0.01 and 10, so the decay time can never be zero or negative.
                fx_.trailDecayTime = std::clamp(code_.Sample(), 0.01f, 10.0f);
                return;
            case kEfAudioPriority: {
                const uint32_t bits = code_.Word();
                // The highest of the three bits wins: 3 gives level 2 and 5 gives level 4. Only
                // the low three bits of the audio flags are replaced, so the 0x40 bit from the
                // auto-update record survives.
                const uint32_t level = (bits & 4) != 0   ? 4
                                       : (bits & 2) != 0 ? 2
                                       : (bits & 1) != 0 ? 1
                                                         : 0;
                fx_.audioFlags = (fx_.audioFlags & ~7u) | level;
                return;
            }
            case kEfMaterial:
            case kEfMaterialYon:
                fx_.PushWord(op);
                fx_.PushWord(PickFromList(0));
                return;
            case kEfMesh:
                fx_.PushWord(op);
                fx_.PushWord(PickFromList(1));
                return;
            case kEfAudio:
            case kEfWavePackage:
                fx_.PushWord(op);
                // Sounds and wave packages are left as names; the stream carries just the index of
                // the chosen one.
                fx_.PushWord(PickFromList(-1));
                return;
            case kEfEffect:
            case kEfHitEffect:
            case kEfExpireEffect:
                fx_.PushWord(op);
                fx_.PushWord(PickFromList(2));
                return;
            case kEfColor: {
                uint32_t colours[4];
                // All four colours are read before one is picked. The pick is also remembered so
                // that a looping ramp can return to the colour this instance began with.
                for (uint32_t& c : colours) {
                    c = code_.Word();
                }
                ramp_.startColour = colours[Pick(4)];
                fx_.PushWord(op);
                fx_.PushWord(ramp_.startColour);
                return;
            }
            case kEfPointPair:
            case kEfPointPair1:
                if ((creation_.flags & EffectCreation::kExplicitPoint) != 0) {
                    // The three samples are thrown away, but they still have to be read to bring
                    // the cursor to the next record.
                    for (int i = 0; i < 3; ++i) {
                        code_.Sample();
                    }
                    fx_.PushWord(op);
                    // The point is taken from the effector, not from the creation data, so it must
                    // be stored there before the walk begins.
                    for (float v : e_.explicitPoint) {
                        fx_.PushFloat(v);
                    }
                } else {
                    Vector3(op, 1.0f);
                }
                return;
            case kEfSpin:
                // Spin is kept in 16,384ths of a turn, while the orientation records below are
                // turned into radians: 180 degrees becomes 8,192 here and about 3.1416 there.
                Vector3(op, kDegreesToAngle);
                return;
            case kEfInitialOrientation:
            case kEfOrientationChange:
                Vector3(op, kDegreesToRadians);
                return;
            case kEfInitialScale: {
                uint8_t* axes[3];
                fx_.PushWord(op);
                for (uint8_t*& p : axes) {
                    p = code_.ParameterBytes();
                    fx_.PushFloat(SampleAt(p));
                }
                // With the clamp mode on, two more records follow: 111 with the three minimums and
                // 112 with the three maximums, in the same axis order as the samples.
                if (fx_.HasMode(EffectMode::EffectClampOk)) {
                    fx_.PushWord(111);
                    for (const uint8_t* p : axes) {
                        fx_.PushFloat(BoundAt(p, true));
                    }
                    fx_.PushWord(112);
                    for (const uint8_t* p : axes) {
                        fx_.PushFloat(BoundAt(p, false));
                    }
                }
                return;
            }
            case kEfLight:
            case kEfAttachedLight: {
                const uint32_t light = code_.Word();
                const float value = code_.Sample();
                // Lights are not looked up by this walk; the reference must already hold its
                // object. Without one the record is dropped, after both operands have been read.
                if (light < e_.references.size() && e_.references[light].object != nullptr) {
                    fx_.PushWord(op);
                    fx_.PushWord(light);
                    fx_.PushFloat(value);
                }
                return;
            }
            case kEfEmitter:
            case kEfEmitterImmediate: {
                const uint32_t child = code_.Word();
                uint8_t* interval = code_.ParameterBytes();
                // Both operands have been read by now, so a child that cannot be found drops the
                // emitter without upsetting the cursor.
                if (Resolve(child, 2) == nullptr) {
                    return;
                }
                // The first interval is drawn before the parameter is copied, so the copy in the
                // stream carries the state after that draw and its next sample continues the
                // sequence instead of starting it over.
                const float first = SampleAt(interval);
                fx_.PushWord(op);
                fx_.PushWord(child);
                uint32_t words[9];
                std::memcpy(words, interval, sizeof words);
                for (uint32_t w : words) {
                    fx_.PushWord(w);
                }
                fx_.PushFloat(first);
                return;
            }
            case kEfColorRampLoop:
            case kEfColorRampPingPong:
                fx_.PushWord(op);
                ramp_.open = true;
                ramp_.looping = op == kEfColorRampLoop;
                // Taken after the opcode and before the zero, so it is the index of the
                // placeholder that the fixup record later fills with the total.
                ramp_.totalWord = fx_.stream.size();
                ramp_.total = 0;
                fx_.PushFloat(0.0f);
                return;
            case kEfColorRampFixup:
                if (ramp_.open) {
                    // A loop needs a closing step back to its start colour, with the length of the
                    // last step. Steps of 0.5 and 0.25 close with another 0.25 and total 1.0; as a
                    // ping-pong they total 0.75.
                    if (ramp_.looping) {
                        fx_.PushWord(kEfColorRampClose);
                        fx_.PushWord(ramp_.startColour);
                        fx_.PushFloat(ramp_.lastStep);
                        ramp_.total += ramp_.lastStep;
                    }
                    if (ramp_.totalWord < fx_.stream.size()) {
                        fx_.stream[ramp_.totalWord] = EffectFloatBits(ramp_.total);
                    }
                    // Clears the whole group, start colour included, so nothing carries over into
                    // a later ramp.
                    ramp_ = RampGroup();
                }
                fx_.PushWord(op);
                return;
            case kEfJoltCamera: {
                const uint32_t nameRef = code_.Word();
                fx_.PushWord(op);
                fx_.PushWord(nameRef);
                for (int i = 0; i < 3; ++i) {
                    fx_.PushFloat(code_.Sample());
                }
                return;
            }
            case kEfPointTrail: {
                const uint32_t segments = code_.Word();
                // The floor applies to each sample: 0.01 becomes 0.03.
                const float width = std::max(code_.Sample(), 0.03f);
                const float second = code_.Sample();
                const uint32_t mode = code_.Word();
                fx_.PushWord(op);
                fx_.PushWord(segments);
                fx_.PushFloat(width);
                fx_.PushFloat(second);
                fx_.PushWord(mode);
                return;
            }
            case kEfSetSwapPackage:
            case kEfRemoveSwapPackage: {
                const uint32_t nameRef = code_.Word();
                const float time = code_.Sample();
                const uint32_t second = code_.Word();
                const uint32_t target = code_.Word();
                fx_.PushWord(op);
                fx_.PushWord(nameRef);
                fx_.PushFloat(time);
                fx_.PushWord(second);
                fx_.PushWord(target);
                return;
            }
            case kEfPointStream: {
                const uint8_t* bytes = code_.Bytes(35);
                // The record is 35 bytes and the nine words hold 36, so the array is zeroed first
                // to give the last byte a fixed value.
                uint32_t words[9] = {};
                std::memcpy(words, bytes, 35);
                fx_.PushWord(op);
                for (uint32_t w : words) {
                    fx_.PushWord(w);
                }
                return;
            }
            default:
                // The ramp steps form a range of opcodes, so they are tested here instead of
                // having a case each. Each adds its step to the total that the fixup record writes
                // back.
                if (op >= kEfColorRamp1 && op <= kEfColorRamp8) {
                    const uint32_t colour = code_.Word();
                    const float step = code_.Sample();
                    ramp_.lastStep = step;
                    ramp_.total += step;
                    fx_.PushWord(op);
                    fx_.PushWord(colour);
                    fx_.PushFloat(step);
                    return;
                }
                code_.Bad();
        }
    }

    // Held as non-const because the walk writes to the effector: resolved objects go into its
    // references and generator states into its code.
    Effector& e_;
    Effect& fx_;
    const EffectCreation& creation_;
    EffectServices& services_;
    CodeCursor code_;
    // Read once when the walk is built, so the whole walk either resolves or reuses what is
    // stored.
    bool resolve_;
    RampGroup ramp_;
};

}  // namespace

// Makes one effect from this effector. Orientation and decal are settled first, then the effect is
// reset and given its identity, placement, attachment and physics group, and last the walk fills
// in what the script says.
void Effector::Instantiate(Effect& effect, const EffectCreation& creation,
                           EffectServices& services) {
    // The effect is left exactly as it came in, without even a reset, and the references stay
    // unresolved.
    if (Has(Disabled)) {
        return;
    }
    int32_t angles[3] = {creation.orientation[0], creation.orientation[1], creation.orientation[2]};
    if (Has(HasOffsetOrientation)) {
        for (int i = 0; i < 3; ++i) {
            // The offset is sampled for each instance and rounded to whole angle units before it
            // is added to the caller's angle.
            angles[i] += int32_t(std::lround(offsetOrientation[i].Sample()));
        }
    }
    if (decalPackage != nullptr && (creation.flags & EffectCreation::kNoDecal) == 0) {
        // Declared outside the branch that fills it because hit may point at it until the decal
        // has been made.
        RayTraceRequest traced;
        const RayTraceRequest* hit = creation.hit;
        if (hit == nullptr) {
            const float r1 = UnitRandom() * 2.0f - 1.0f;
            const float r2 = UnitRandom() * 2.0f - 1.0f;
            const Vector3d& p = creation.position;
            // With no hit supplied, a slanted ray is cast from 2 units above to 2 below, with
            // mirrored sideways offsets, so it always passes through the position. For (10, 10, 0)
            // with offsets 0.5 and -0.25 it runs from (10.5, 9.75, 2) to (9.5, 10.25, -2).
            if (services.TraceDecalRay(Vector3d(p.x + r1, p.y + r2, p.z + 2.0f),
                                       Vector3d(p.x - r1, p.y - r2, p.z - 2.0f), traced)) {
                hit = &traced;
            }
        }
        // A supplied request that hit nothing gives no decal, and no ray is cast in its place.
        if (hit != nullptr && hit->hitCount > 0) {
            services.CreateDecal(decalPackage, *hit, creation.position, angles);
        }
    }

    // Has to come before the assignments below, which set fields on the freshly reset effect.
    effect.Reset(this);
    // Needed before the attachment below, since objects keep their attached effects by serial.
    effect.serial = services.NextSerial();
    effect.parentSerial = creation.parentSerial;
    effect.tier = tier;
    effect.position = creation.position;
    for (int i = 0; i < 3; ++i) {
        effect.orientation[i] = angles[i];
    }
    // Tested on the final angles, so an offset alone can mark the effect as oriented.
    if (angles[0] != 0 || angles[1] != 0 || angles[2] != 0) {
        effect.stateFlags |= EffectState::Oriented;
    }
    // The object is recorded only if it accepted the effect; a refusal leaves the effect
    // unattached. The physics group below follows the same rule.
    if (creation.attach != nullptr &&
        services.AttachEffect(creation.attach, effect, creation.attachIndex)) {
        effect.attachObject = creation.attach;
        effect.attachIndex = creation.attachIndex;
    }
    if ((creation.flags & EffectCreation::kPackaged) != 0) {
        effect.stateFlags |= EffectState::Packaged;
    }
    if (Has(Collides) && creation.physicsGroup != nullptr &&
        services.JoinPhysicsGroup(effect, creation.physicsGroup)) {
        effect.physicsGroup = creation.physicsGroup;
    }
    if (Has(NeverCull)) {
        effect.modeFlags |= EffectMode::EffectNeverCull;
    }
    if (Has(HasFadeDistance)) {
        effect.modeFlags |= EffectMode::DistanceFade;
        effect.fadeNear = fadeNear;
        effect.fadeFar = fadeFar;
    }
    // Runs after the fields above are set, so the script's records add to or override them.
    Walk(*this, effect, creation, services).Run();
    // Cleared only after the walk, which reads the flag when it is built; clearing it earlier
    // would leave the references without their objects.
    flags &= ~NeedsResolve;
}

}  // namespace engine3d
