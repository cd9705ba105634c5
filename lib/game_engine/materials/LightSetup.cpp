/*
 * Reads light and fog setups from lc_ tokens and hands out the values that apply at a given time.
 * HandleToken fills the setup opened by the last begin token, and current_ carries that setup from
 * one token to the next. A setup with a cycle alternates with a second one, and GetCurrent picks
 * either of them or a mix written into a buffer the first setup owns. The result can then be
 * turned into a device light with GetDeviceLight or asked for its fog with GetFog.
 */
#include "game_engine/materials/LightSetup.h"

#include <cmath>

#include "core/math/Matrix.h"
#include "game_engine/EngineDatabase.h"
#include "game_engine/render/RenderCore.h"

namespace engine3d {

namespace {

namespace lc {
// The values index kTokens and are the ids HandleToken tests, so both lists must keep the same
// order; "lc_range" sits at kRange, which is 8.
enum Token {
    kBegin,
    kEnd,
    kType,
    kDiffuse,
    kSpecular,
    kAmbient,
    kPosition,
    kDirection,
    kRange,
    kFalloff,
    kAttenuation0,
    kAttenuation1,
    kAttenuation2,
    kTheta,
    kPhi,
    kFogColor,
    kYon,
    kFogStart,
    kFogEnd,
    kFlicker,
    kLightCycle,
    kTokenCount
};

constexpr const char* kTokens[kTokenCount] = {
    "lc_begin",        "lc_end",          "lc_type",         "lc_diffuse", "lc_specular",
    "lc_ambient",      "lc_position",     "lc_direction",    "lc_range",   "lc_falloff",
    "lc_attenuation0", "lc_attenuation1", "lc_attenuation2", "lc_theta",   "lc_phi",
    "lc_fogcolor",     "lc_yon",          "lc_fogstart",     "lc_fogend",  "lc_flicker",
    "lc_light_cycle"};

// The word is packed as ARGB but stored as R, G, B, A. For ff804000 the result is about 0.502,
// 0.251, 0 and 1.
void ParseLightColour(const char* word, float out[4]) {
    const uint32_t argb = words::Hex(word);
    out[0] = float((argb >> 16) & 0xff) / 255.0f;
    out[1] = float((argb >> 8) & 0xff) / 255.0f;
    out[2] = float(argb & 0xff) / 255.0f;
    out[3] = float((argb >> 24) & 0xff) / 255.0f;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace lc
}  // namespace

LightSetup::LightSetup(StringRef setupName) : name(setupName), self(this) {}

LightSetup::~LightSetup() {
    self = nullptr;
}

// Copies the light and fog values and the flags, but not the name or the cycle's target, buffer
// and times.
void LightSetup::CopyValues(const LightSetup& o) {
    flags = o.flags;
    type = o.type;
    for (int k = 0; k < 4; ++k) {
        diffuse[k] = o.diffuse[k];
        specular[k] = o.specular[k];
        ambient[k] = o.ambient[k];
    }
    for (int k = 0; k < 3; ++k) {
        position[k] = o.position[k];
        direction[k] = o.direction[k];
        attenuation[k] = o.attenuation[k];
    }
    range = o.range;
    falloff = o.falloff;
    theta = o.theta;
    phi = o.phi;
    fogColour = o.fogColour;
    yon = o.yon;
    fogStart = o.fogStart;
    fogEnd = o.fogEnd;
    flicker = o.flicker;
    rangeSquared = o.rangeSquared;
    intensity = o.intensity;
}

// One period holds this setup for t1, blends to the target over t2, holds the target for t3 and
// blends back over t2. With t1 = 10, t2 = 5 and t3 = 20 the period is 40: time 52 wraps to 12 and
// gives a blend at 0.4, while 38 is 0.6 of the way back. A blended result lives in cycleBuffer, so
// the next blend overwrites it; callers must not keep it as a snapshot.
LightSetup* LightSetup::GetCurrent(float accumulatedTime) {
    if ((flags & kCycle) == 0 || cycleTarget == nullptr || cycleBuffer == nullptr ||
        cyclePeriod <= 0) {
        return this;
    }
    const float a = std::fmod(accumulatedTime, cyclePeriod);
    if (a < t1) {
        return this;
    }
    if (a < t1 + t2) {
        Blend(*cycleBuffer, *this, *cycleTarget, (a - t1) / t2);
        return cycleBuffer.get();
    }
    if (a < t1 + t2 + t3) {
        // The target is returned as it is; a cycle of its own is not followed.
        return cycleTarget;
    }
    Blend(*cycleBuffer, *cycleTarget, *this, (a - t1 - t2 - t3) / t2);
    return cycleBuffer.get();
}

// Flags and type cannot be mixed and come from the setup being left. Fields not written here, such
// as theta and phi, keep what the buffer already held.
void LightSetup::Blend(LightSetup& out, const LightSetup& from, const LightSetup& to, float t) {
    out.flags = from.flags;
    out.type = from.type;
    uint32_t fog = 0;
    // Each byte is mixed on its own so that no channel carries into its neighbour. From 0x10 to
    // 0x20 at 0.4 gives 16 + 16 * 0.4 = 22.4, stored as 22.
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = float((from.fogColour >> shift) & 0xff);
        const float b = float((to.fogColour >> shift) & 0xff);
        int32_t v = int32_t(a + (b - a) * t);  // truncates, as the FPU is set up to
        v = v > 255 ? 255 : (v < 0 ? 0 : v);
        fog |= uint32_t(v) << shift;
    }
    out.fogColour = fog;
    for (int k = 0; k < 4; ++k) {
        out.diffuse[k] = lc::Lerp(from.diffuse[k], to.diffuse[k], t);
        out.specular[k] = lc::Lerp(from.specular[k], to.specular[k], t);
        out.ambient[k] = lc::Lerp(from.ambient[k], to.ambient[k], t);
    }
    for (int k = 0; k < 3; ++k) {
        out.position[k] = lc::Lerp(from.position[k], to.position[k], t);
        out.direction[k] = lc::Lerp(from.direction[k], to.direction[k], t);
        out.attenuation[k] = lc::Lerp(from.attenuation[k], to.attenuation[k], t);
    }
    out.range = lc::Lerp(from.range, to.range, t);
    out.falloff = lc::Lerp(from.falloff, to.falloff, t);
    out.yon = lc::Lerp(from.yon, to.yon, t);
    out.fogStart = lc::Lerp(from.fogStart, to.fogStart, t);
    out.fogEnd = lc::Lerp(from.fogEnd, to.fogEnd, t);
}

// Only directional setups supply fog. For other types the result is false and the caller's
// variables are left unchanged.
bool LightSetup::GetFog(uint32_t& colour, float& outYon, float& start, float& end) const {
    if (type != kDirectional) {
        return false;
    }
    colour = fogColour;
    outYon = yon;
    start = fogStart;
    end = fogEnd;
    return true;
}

void LightSetup::GetDeviceLight(platform::device::Light& out) const {
    // A plain cast, so the setup's type numbers must stay equal to the device's LightType values.
    out.type = static_cast<platform::device::LightType>(type);
    out.diffuse = {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
    out.specular = {specular[0], specular[1], specular[2], specular[3]};
    out.ambient = {ambient[0], ambient[1], ambient[2], ambient[3]};
    out.position = {position[0], position[1], position[2]};
    out.direction = {direction[0], direction[1], direction[2]};
    out.range = range;
    out.falloff = falloff;
    out.attenuation0 = attenuation[0];
    out.attenuation1 = attenuation[1];
    out.attenuation2 = attenuation[2];
    out.theta = theta;
    out.phi = phi;
}

LightFactory::LightFactory(RenderCore* core) : core_(core) {
    AddTokens(*this, lc::kTokens);
}

LightFactory::~LightFactory() = default;

float LightFactory::GetAccumulatedTime() const {
    return core_ != nullptr ? core_->GetAccumulatedTime() : 0.0f;
}

// With create set, a name that is not found gets a new setup, which also becomes the current one
// for the tokens that follow. Without it the result may be null.
LightSetup* LightFactory::FindLight(StringRef name, bool create) {
    if (LightSetup* found = FindOrLoadRecord(setups_, database_, "light3d", name)) {
        return found;
    }
    if (!create) {
        return nullptr;
    }
    auto& slot = setups_[name];
    slot = std::make_unique<LightSetup>(name);
    current_ = slot.get();
    return current_;
}

void LightFactory::HandleToken(int id, int count, const char* const* tokens) {
    using namespace lc;
    // The count includes the token word itself, so args is the number of values after it.
    const int args = count - 1;
    if (id == kBegin) {
        // A begin without its name leaves the current setup as it was.
        if (args == 1) {
            current_ = BeginRecord(
                setups_, tokens[1],
                [](StringRef name) { return std::make_unique<LightSetup>(name); },
                [](LightSetup&) {});
        }
        return;
    }
    // Also drops tokens that arrive while no setup is open.
    if (id == kEnd || current_ == nullptr) {
        current_ = nullptr;
        return;
    }
    LightSetup& s = *current_;
    if (id == kPosition || id == kDirection) {
        if (args != 3) {
            return;
        }
        if (id == kPosition) {
            for (int k = 0; k < 3; ++k) {
                s.position[k] = words::Real(tokens[1 + k]);
            }
            return;
        }
        // Three angles in degrees are given, not a vector. 90 becomes 4096 units, and 1 becomes 45
        // after 45.51 is cut.
        int32_t angles[3];
        for (int k = 0; k < 3; ++k) {
            // Truncated to the engine's 16,384 units per turn.
            angles[k] = int32_t(words::Real(tokens[1 + k]) * 8192.0f / 180.0f);
        }
        Matrix turn;
        turn.SetRotation(angles[0], angles[1], angles[2]);
        // The direction is the first row of the rotation, the turned x axis, so it comes out of
        // the matrix with unit length.
        const Vector3d x = turn.GetRow(0);
        s.direction[0] = x.x;
        s.direction[1] = x.y;
        s.direction[2] = x.z;
        return;
    }
    if (id == kLightCycle) {
        if (args != 4) {
            return;
        }
        // Kept and put back because finding the target may change current_, and the tokens after
        // this one still belong to this setup.
        LightSetup* keep = current_;
        LightSetup* target = FindLight(InternName(tokens[1]), false);
        current_ = keep;
        // An unknown target leaves the setup's cycle fields and flag as they were.
        if (target == nullptr) {
            return;
        }
        s.cycleTarget = target;
        s.cycleBuffer = std::make_unique<LightSetup>(s.name);
        // Gives the buffer a value for the fields Blend does not write, taken from what has been
        // read up to this token.
        s.cycleBuffer->CopyValues(s);
        s.t1 = words::Real(tokens[2]);
        s.t2 = words::Real(tokens[3]);
        s.t3 = words::Real(tokens[4]);
        // The blend time counts twice, once towards the target and once back; GetCurrent relies on
        // this sum when it wraps the time.
        s.cyclePeriod = s.t1 + 2 * s.t2 + s.t3;
        s.flags |= LightSetup::kCycle;
        return;
    }
    // The tokens below take exactly one value; with any other number the old value stays.
    if (args != 1) {
        return;
    }
    const char* v = tokens[1];
    switch (id) {
        case kType:
            // An unknown word keeps the previous type.
            if (words::Same(v, "point")) {
                s.type = LightSetup::kPoint;
            } else if (words::Same(v, "spot")) {
                s.type = LightSetup::kSpot;
            } else if (words::Same(v, "directional")) {
                s.type = LightSetup::kDirectional;
            }
            break;
        case kDiffuse:
            ParseLightColour(v, s.diffuse);
            break;
        case kSpecular:
            ParseLightColour(v, s.specular);
            break;
        case kAmbient:
            ParseLightColour(v, s.ambient);
            break;
        case kRange:
            s.range = words::Real(v);
            s.rangeSquared = s.range * s.range;
            break;
        case kFalloff:
            s.falloff = words::Real(v);
            break;
        case kAttenuation0: {
            const float a = words::Real(v);
            // A zero constant term is stored as 1. If the other two terms were zero as well, the
            // usual 1 / (a0 + a1 * d + a2 * d * d) would divide by zero.
            s.attenuation[0] = a == 0.0f ? 1.0f : a;
            break;
        }
        case kAttenuation1:
            s.attenuation[1] = words::Real(v);
            break;
        case kAttenuation2:
            s.attenuation[2] = words::Real(v);
            break;
        case kTheta:
            s.theta = words::Real(v);
            break;
        case kPhi:
            s.phi = words::Real(v);
            break;
        case kFogColor:
            s.fogColour = words::Hex(v);
            break;
        case kYon:
            s.yon = words::Real(v);
            break;
        case kFogStart:
            s.fogStart = words::Real(v);
            break;
        case kFogEnd:
            s.fogEnd = words::Real(v);
            break;
        case kFlicker: {
            const float amount = words::Real(v);
            // Zero or a negative amount switches flicker off through the flag alone; the stored
            // amount is not reset, so the flag has to be tested first.
            if (amount > 0) {
                s.flicker = amount;
                s.flags |= LightSetup::kFlicker;
            } else {
                s.flags &= ~LightSetup::kFlicker;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine3d
