/*
 * Turns a stored stage setup into device state: Apply sends the combine, address, filter and bump
 * states, then the texture matrix that TexGen works out. States equal to those of the previous
 * setup are skipped, so the caller must pass the setup that the device really holds, or null to
 * send them all. TexGen keeps running offsets and an angle that move forward once per frame
 * number. When a material instance overrides the motion, its values are copied into the shared
 * TexGen, stepped there and copied back.
 */
#include "game_engine/textures/TextureStage.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "game_engine/materials/CustomMaterial.h"
#include "platform/device/Device.h"

namespace engine3d {

namespace {

void SetStageIdentity(float m[16]) {
    std::memset(m, 0, sizeof(float) * 16);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Matrices are stored row by row and points are row vectors, so the product applies a first and b
// second. The sum is built in r because callers pass the same array as input and output.
void Multiply(const float a[16], const float b[16], float out[16]) {
    float r[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a[i * 4 + k] * b[k * 4 + j];
            }
            r[i * 4 + j] = sum;
        }
    }
    std::memcpy(out, r, sizeof r);
}

void Translation(float m[16], float x, float y) {
    SetStageIdentity(m);
    m[12] = x;
    m[13] = y;
}

// The device takes every state as 32 bits, so a float travels as its bit pattern: 1.0f becomes
// 0x3F800000.
uint32_t StageFloatBits(float f) {
    return std::bit_cast<uint32_t>(f);
}

}  // namespace

TexGen::TexGen() {
    SetStageIdentity(cached);
    SetStageIdentity(explicitMatrix);
}

// The result points into this object and holds until the next recomputation. Calls with the same
// frame number share one step, however many objects use the stage.
const float* TexGen::GetMatrix(uint32_t frame, float frameTime) {
    // A fixed matrix with no motion needs no clock and is returned just as it was given.
    if (flags == kExplicit) {
        return explicitMatrix;
    }
    // lastFrame starts at -1, and Apply sets it back to -1 to force a new computation within a
    // frame.
    if (int32_t(frame) == lastFrame) {
        return cached;
    }
    lastFrame = int32_t(frame);
    float m[16];
    SetStageIdentity(m);
    float du = 0, dv = 0;
    const float dt = frameTime;
    if ((flags & kScroll) != 0) {
        // Offsets add up over frames: a speed of 0.5 with a frameTime of 0.1 moves u by 0.05.
        uOffset += dt * uSpeed;
        vOffset += dt * vSpeed;
        offset3 += dt * speed3;
        offset4 += dt * speed4;
        du = uOffset;
        dv = vOffset;
    }
    if ((flags & kRotate) != 0) {
        angle += dt * rotationSpeed;
        float toOrigin[16];
        // Rotation about a centre moves the centre to the origin, turns, and moves back through
        // elements 12 and 13 of turn. With centre (0.5, 0.5) and a quarter turn, (1, 0.5) becomes
        // (0.5, 0), then (0, 0.5), and ends at (0.5, 1).
        Translation(toOrigin, -centreU, -centreV);
        float turn[16];
        SetStageIdentity(turn);
        const float c = std::cos(angle), s = std::sin(angle);
        turn[0] = c;
        turn[1] = s;
        turn[4] = -s;
        turn[5] = c;
        turn[12] = centreU;
        turn[13] = centreV;
        Multiply(toOrigin, turn, m);
        // Scrolling is applied after the turn, so its direction does not rotate with the texture.
        if ((flags & kScroll) != 0) {
            float scroll[16];
            Translation(scroll, du, dv);
            Multiply(m, scroll, m);
        }
    } else {
        // Here m is still the identity, so the offsets can be written straight in; without
        // scrolling they are zero.
        m[12] = du;
        m[13] = dv;
    }
    if ((flags & kExplicit) != 0) {
        // The fixed matrix comes last and acts on coordinates that have already been turned and
        // scrolled.
        Multiply(m, explicitMatrix, m);
    }
    std::memcpy(cached, m, sizeof m);
    // A two-component texture transform takes its translation from the
    // third row.
    cached[8] = m[12];
    cached[9] = m[13];
    cached[10] = 1.0f;
    return cached;
}

void TextureStage::Reset() {
    // Building a new stage from the name picks up the defaults declared in the class, while
    // pointers to this object stay valid.
    TextureStage fresh(name);
    *this = std::move(fresh);
}

void TextureStage::SetMatrix(const float matrix[16]) {
    flags |= kExplicitMatrix;
    transformFlags = 2;
    // An existing TexGen is kept, so its scrolling or rotation goes on and is combined with the
    // new matrix.
    if (texGen == nullptr) {
        texGen = std::make_unique<TexGen>();
    }
    std::memcpy(texGen->explicitMatrix, matrix, sizeof(float) * 16);
    texGen->flags |= TexGen::kExplicit;
}

bool TextureStage::Apply(platform::device::Device* device, int stage, const TextureStage* previous,
                         const Material* material, CustomMaterial* instance, int fadeMode,
                         uint32_t frame, float frameTime) {
    if (device == nullptr) {
        return true;
    }
    const auto i = uint32_t(stage);
    const TextureStage* p = previous;
    // Without a previous setup nothing is known about the device, so the old value is ignored and
    // the state is sent.
    auto set = [&](uint32_t state, uint32_t value, uint32_t old) {
        if (p == nullptr || value != old) {
            device->SetTextureStageState(i, state, value);
        }
    };
    auto setF = [&](uint32_t state, float value, float old) {
        if (p == nullptr || value != old) {
            device->SetTextureStageState(i, state, StageFloatBits(value));
        }
    };
    bool answer = true;
    // Fade modes replace the stage's alpha setup. Mode 2 multiplies the texture factor (3) by the
    // current alpha (1). These states are sent without comparison, and the answer is false because
    // the device no longer matches this setup.
    if (fadeMode == 2) {
        device->SetTextureStageState(i, tss::kAlphaOp, 4);
        device->SetTextureStageState(i, tss::kAlphaArg1, 3);
        device->SetTextureStageState(i, tss::kAlphaArg2, 1);
        answer = false;
    } else if (fadeMode == 1) {
        // Operation 2 selects the first argument, so mode 1 takes alpha from the texture factor
        // alone and the second argument does not matter.
        device->SetTextureStageState(i, tss::kAlphaOp, 2);
        device->SetTextureStageState(i, tss::kAlphaArg1, 3);
        answer = false;
    } else {
        set(tss::kAlphaOp, uint32_t(alphaOp), p ? uint32_t(p->alphaOp) : 0);
        set(tss::kAlphaArg1, uint32_t(alphaArg1), p ? uint32_t(p->alphaArg1) : 0);
        set(tss::kAlphaArg2, uint32_t(alphaArg2), p ? uint32_t(p->alphaArg2) : 0);
    }
    // Gives the calls below something to read as old values when there is no previous setup; set
    // and setF then ignore them.
    static const TextureStage kNone{StringRef()};
    const TextureStage& o = p != nullptr ? *p : kNone;
    set(tss::kColorOp, uint32_t(colorOp), uint32_t(o.colorOp));
    set(tss::kColorArg0, uint32_t(colorArg0), uint32_t(o.colorArg0));
    set(tss::kColorArg1, uint32_t(colorArg1), uint32_t(o.colorArg1));
    set(tss::kColorArg2, uint32_t(colorArg2), uint32_t(o.colorArg2));
    set(tss::kAlphaArg0, uint32_t(alphaArg0), uint32_t(o.alphaArg0));
    // The four bump states are consecutive, so k from 0 to 3 reaches states 7 to 10.
    for (uint32_t k = 0; k < 4; ++k) {
        setF(tss::kBumpEnvMat00 + k, bump[k], o.bump[k]);
    }
    set(tss::kTexCoordIndex, texCoordIndex, o.texCoordIndex);
    set(tss::kAddressU, uint32_t(addressU), uint32_t(o.addressU));
    set(tss::kAddressV, uint32_t(addressV), uint32_t(o.addressV));
    set(tss::kAddressW, uint32_t(addressW), uint32_t(o.addressW));
    set(tss::kBorderColor, borderColor, o.borderColor);
    set(tss::kMagFilter, uint32_t(magFilter), uint32_t(o.magFilter));
    set(tss::kMinFilter, uint32_t(minFilter), uint32_t(o.minFilter));
    set(tss::kMipFilter, uint32_t(mipFilter), uint32_t(o.mipFilter));
    setF(tss::kMipMapLodBias, mipLodBias, o.mipLodBias);
    set(tss::kMaxMipLevel, uint32_t(maxMipLevel), uint32_t(o.maxMipLevel));
    set(tss::kMaxAnisotropy, uint32_t(maxAnisotropy), uint32_t(o.maxAnisotropy));
    setF(tss::kBumpEnvLScale, bumpLScale, o.bumpLScale);
    setF(tss::kBumpEnvLOffset, bumpLOffset, o.bumpLOffset);
    set(tss::kTextureTransformFlags, uint32_t(transformFlags), uint32_t(o.transformFlags));
    set(tss::kResultArg, uint32_t(resultArg), uint32_t(o.resultArg));

    if (texGen == nullptr && (flags & kExplicitMatrix) == 0) {
        return answer;
    }
    if (texGen == nullptr) {
        return answer;
    }
    CustomUV* uv = nullptr;
    int scroll = -1, rotation = -1;
    if (instance != nullptr) {
        if ((instance->uvFlags & CustomMaterial::kScrollOverride) != 0) {
            answer = false;
            uv = instance->GetUV();
            // The first entry for this material wins. With no match scroll stays -1 and the
            // stage's own motion runs on.
            for (int k = 0; k < uv->scrollCount && k < CustomUV::kEntries; ++k) {
                if (uv->scrollMaterial[k] == material) {
                    scroll = k;
                    break;
                }
            }
            if (scroll >= 0) {
                texGen->uOffset = uv->uOffset[scroll];
                texGen->vOffset = uv->vOffset[scroll];
                texGen->uSpeed = uv->uSpeed[scroll];
                texGen->vSpeed = uv->vSpeed[scroll];
                // Another instance may already have used this TexGen in the same frame; without
                // this its cached matrix would be returned.
                texGen->lastFrame = -1;
            }
        }
        if ((instance->uvFlags & CustomMaterial::kRotateOverride) != 0) {
            uv = instance->GetUV();
            for (int k = 0; k < uv->rotationCount && k < CustomUV::kEntries; ++k) {
                if (uv->rotationMaterial[k] == material) {
                    rotation = k;
                    break;
                }
            }
            if (rotation >= 0) {
                texGen->angle = uv->angle[rotation];
                texGen->rotationSpeed = uv->rotationSpeed[rotation];
                texGen->lastFrame = -1;
            }
        }
    }
    const float* m = texGen->GetMatrix(frame, frameTime);
    // The advanced values go back to the instance. Without this it would start from the same
    // offset in each frame, since the TexGen is shared.
    if (scroll >= 0) {
        uv->uOffset[scroll] = texGen->uOffset;
        uv->vOffset[scroll] = texGen->vOffset;
    }
    if (rotation >= 0) {
        uv->angle[rotation] = texGen->angle;
    }
    // Stages 0 to 3 get a matrix, as transform states 16 to 19.
    if (stage < 4) {
        platform::device::DeviceMatrix matrix;
        std::memcpy(matrix.m, m, sizeof matrix.m);
        device->SetTransform(tss::kTextureTransform0 + i, matrix);
    }
    return answer;
}

}  // namespace engine3d
