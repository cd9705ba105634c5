// The render-state half of the render core: the override stack, applying
// records by difference, material binding and the draws from memory.
#include <bit>

#include "core/diagnostics/Log.h"
#include "core/math/ApproxSqrt.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"

namespace engine3d {

namespace dev = platform::device;

namespace {

// On/off bits of a record and the device state each drives.
struct Switch {
    // Tested against mergedFlags of both the new and the applied record; only a difference between
    // the two leads to a device call.
    uint32_t bit;
    uint32_t state;
    // The pair need not be 1 and 0: kWireframe sends fill mode 2 when set and 3 when clear, and
    // kZAlways sends depth function 8 or 4.
    uint32_t on;
    uint32_t off;
};
// ApplyRenderState walks this table twice, holding the lighting and normal rows back for the
// second walk. ApplyRenderStateAll doesn't read it and lists the same states by hand, so a new row
// needs a matching line there.
constexpr Switch kSwitches[] = {
    {rsflag::kZEnable, dev::rs::kZEnable, 1, 0},
    {rsflag::kZWrite, dev::rs::kZWriteEnable, 1, 0},
    {rsflag::kAlphaBlend, dev::rs::kAlphaBlendEnable, 1, 0},
    {rsflag::kFog, dev::rs::kFogEnable, 1, 0},
    {rsflag::kWireframe, dev::rs::kFillMode, 2, 3},
    {rsflag::kLighting, dev::rs::kLighting, 1, 0},
    {rsflag::kAlphaTest, dev::rs::kAlphaTestEnable, 1, 0},
    {rsflag::kZAlways, dev::rs::kZFunc, 8, 4},
    {rsflag::kColorVertex, dev::rs::kColorVertex, 1, 0},
    {rsflag::kLocalViewer, dev::rs::kLocalViewer, 1, 0},
    {rsflag::kNormalizeNormals, dev::rs::kNormalizeNormals, 1, 0},
};

// Enable bits a push takes, in the order it takes them.
constexpr uint32_t kPushBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 |
                               0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000 | 0x10000 | 0x80000 |
                               0x8000000 | 0x40000000;

// Tests the bits in a fixed order, so if several are set the earliest wins: kCullNone with kCullCw
// gives 1. A result of 0 means that no cull bit is set, and callers then leave the device's mode
// alone.
uint32_t CullModeOf(uint32_t flags) {
    if ((flags & rsflag::kCullNone) != 0) {
        return 1;
    }
    if ((flags & rsflag::kCullCw) != 0) {
        return 2;
    }
    if ((flags & rsflag::kCullCcw) != 0) {
        return 3;
    }
    return 0;
}

}  // namespace

void RenderCore::SetRs(uint32_t state, uint32_t value) {
    // Without a device the value is dropped silently. Callers still update their caches and
    // applied_, so those describe what was requested, not what a device received.
    if (device_ != nullptr) {
        device_->SetRenderState(state, value);
    }
}

void RenderCore::SetRsFloat(uint32_t state, float value) {
    // The device takes floats as raw 32-bit patterns in an integer argument. 1.0f has to travel as
    // 0x3F800000; a numeric conversion would send 1 instead.
    SetRs(state, std::bit_cast<uint32_t>(value));
}

// Clears only the flags, not the remembered pointers. Null is a legitimate value for a bound
// material, custom or record, so BindMaterial trusts a pointer only while its flag is set.
void RenderCore::InvalidateBindCaches() {
    materialKnown_ = false;
    customKnown_ = false;
    recordKnown_ = false;
}

// Sends the whole applied record again without comparing, for use when the device may no longer
// hold what the caches say. The binder's own bindings are dropped as well, so the next
// BindMaterial starts afresh.
void RenderCore::ResetRenderStates() {
    InvalidateBindCaches();
    links_.materials->InvalidateBindings();
    // The copy keeps the source record separate from applied_, which ApplyRenderStateAll
    // overwrites at its end.
    const RenderState applied = applied_;
    ApplyRenderStateAll(applied);
}

const RenderState& RenderCore::GetStackTop() const {
    // With an empty stack the last applied record serves as the base, so callers need no special
    // case. The reference points into live members that a push or an apply can change;
    // BindMaterial therefore copies it before merging.
    return depth_ == 0 ? applied_ : stack_[static_cast<size_t>(depth_ - 1)];
}

// Builds a complete record rather than a delta: it starts from kStackBase, inherits only yon and
// fog from the entry below, adds the enabled bits with their values, and finally removes the
// disabled ones. A blend factor set by the entry below is thus not carried over unless it is
// passed again.
int RenderCore::PushRenderState(uint32_t enable, uint32_t disable, uint32_t textureFactor,
                                float yon, int32_t zBias, float fogStart, float fogEnd,
                                uint32_t fogColour, int32_t alphaRef, int32_t sourceBlend,
                                int32_t destBlend) {
    // Materials are merged over the stack top, so a new top makes the last merge stale. With these
    // flags left set, BindMaterial could return early for the same material and never apply the
    // new override.
    materialKnown_ = false;
    recordKnown_ = false;

    RenderState e;
    e.name = StringRef::NullName();
    e.mergedFlags = rsflag::kStackBase;
    // The base word carries the texture-factor bit, so the entry holds the
    // caller's factor (the facade's -1) rather than the record default 0.
    e.textureFactor = textureFactor;
    // Values for yon and fog are copied even when their bits are clear below; the bits decide
    // whether they take effect. The first entry on the stack has nothing to inherit and keeps the
    // record defaults.
    if (depth_ > 0) {
        const RenderState& top = GetStackTop();
        e.yon = top.yon;
        e.fogStart = top.fogStart;
        e.fogEnd = top.fogEnd;
        e.fogColour = top.fogColour;
        if ((top.mergedFlags & rsflag::kFog) != 0) {
            e.mergedFlags |= rsflag::kFog;
        }
        if ((top.mergedFlags & rsflag::kYon) != 0) {
            e.mergedFlags |= rsflag::kYon;
        }
    }
    uint32_t& f = e.mergedFlags;
    f |= enable & (0x1 | 0x2 | 0x4);
    if ((enable & rsflag::kZBias) != 0) {
        f |= rsflag::kZBias;
        e.zBias = zBias;
    }
    if ((enable & rsflag::kFog) != 0) {
        f |= rsflag::kFog;
        e.fogStart = fogStart;
        e.fogEnd = fogEnd;
        e.fogColour = fogColour;
    }
    f |= enable & (rsflag::kWireframe | rsflag::kLighting);
    // The three cull bits exclude one another, so each step clears the whole mask before setting
    // its own bit. The last one enabled wins: kCullNone together with kCullCw leaves kCullCw,
    // unlike CullModeOf, where the first match wins.
    if ((enable & rsflag::kCullNone) != 0) {
        f = (f & ~rsflag::kCullMask) | rsflag::kCullNone;
    }
    if ((enable & rsflag::kCullCw) != 0) {
        f = (f & ~rsflag::kCullMask) | rsflag::kCullCw;
    }
    if ((enable & rsflag::kCullCcw) != 0) {
        f = (f & ~rsflag::kCullMask) | rsflag::kCullCcw;
    }
    if ((enable & rsflag::kYon) != 0) {
        f |= rsflag::kYon;
        e.yon = yon;
    }
    f |= enable & (rsflag::kAlphaTest | rsflag::kZAlways);
    if ((enable & rsflag::kTextureFactor) != 0) {
        f |= rsflag::kTextureFactor;
        e.textureFactor = textureFactor;
    }
    if ((enable & rsflag::kSrcBlend) != 0) {
        f |= rsflag::kSrcBlend;
        e.sourceBlend = sourceBlend;
    }
    if ((enable & rsflag::kDestBlend) != 0) {
        f |= rsflag::kDestBlend;
        e.destBlend = destBlend;
    }
    if ((enable & rsflag::kAlphaRef) != 0) {
        f |= rsflag::kAlphaRef;
        e.alphaRef = alphaRef;
    }
    f |= enable & (rsflag::kLocalViewer | rsflag::kNormalizeNormals);
    // Disabling comes last, so a bit present in both words ends up clear, although the value
    // stored with it stays in the entry. Bits outside kPushBits, such as 0x400, are ignored in the
    // disable word.
    f &= ~(disable & kPushBits);

    const int r = ApplyRenderState(e);
    // A push onto a full stack still takes effect on the device but is not recorded, and depth_
    // stays at kStackDepth.
    if (depth_ < kStackDepth) {
        stack_[static_cast<size_t>(depth_)] = e;
        ++depth_;
    }
    return r;
}

int RenderCore::PopRenderState() {
    if (depth_ == 0) {
        return 0;
    }
    --depth_;
    // Entries are complete records, so reapplying the one below is enough to undo the popped one.
    // When the last entry goes, nothing is sent: the device keeps its state, and GetStackTop falls
    // back to applied_.
    if (depth_ > 0) {
        return ApplyRenderState(stack_[static_cast<size_t>(depth_ - 1)]);
    }
    return 0;
}

// Does nothing unless the record carries kYon, and that includes fog, whose distances depend on
// yon. The unconditional form ignores the cached values and is used when everything has to be sent
// again.
void RenderCore::ApplyYonAndFog(const RenderState& r, bool unconditional) {
    if ((r.mergedFlags & rsflag::kYon) == 0) {
        return;
    }
    if (unconditional || r.yon != far_) {
        // far_ is updated along with the projection because the next call compares against it; the
        // field of view, width scale and near plane are passed through unchanged.
        far_ = r.yon;
        SetProjection(fov_, widthScale_, near_, far_);
    }
    if ((r.mergedFlags & rsflag::kFog) != 0) {
        // Fog distances are stored as fractions of yon: a start of 0.5 with a yon of 1024 gives
        // 512. The cache holds the multiplied distances, so a change of yon alone also refreshes
        // the fog.
        const float start = r.fogStart * r.yon;
        const float end = r.fogEnd * r.yon;
        if (unconditional || start != fogStartCache_ || end != fogEndCache_) {
            fogStartCache_ = start;
            fogEndCache_ = end;
            SetRs(dev::rs::kFogColor, r.fogColour);
            SetRs(dev::rs::kFogTableMode, 3);
            SetRs(dev::rs::kFogVertexMode, 0);
            SetRs(dev::rs::kRangeFogEnable, 0);
            SetRsFloat(dev::rs::kFogStart, start);
            SetRsFloat(dev::rs::kFogEnd, end);
        }
    }
}

// Scales the alpha byte of the texture factor by the distance from eye_ to the current world
// translation, leaving the colour bytes alone. Up to fadeNear the factor is unchanged, and beyond
// fadeFar its alpha is 0. The result depends on the eye and the world, so it is computed on each
// call instead of being compared with the cache first.
void RenderCore::ApplyFade(const RenderState& r) {
    uint32_t factor = r.textureFactor;
    // Without a world matrix the object is taken to stand at the origin.
    const Vector3d translation = world_ != nullptr ? world_->GetTranslation() : Vector3d{0, 0, 0};
    const float d = ApproxLength(eye_ - translation);
    if (d > r.fadeNear) {
        uint32_t alpha = factor >> 24;
        if (d > r.fadeFar) {
            alpha = 0;
        } else {
            // Here fadeNear < d <= fadeFar, so the divisor is positive. With near 100, far 200 and
            // d 150, l is 127 and m is 128; an alpha of 255 then becomes 255 * 128 / 256 = 127. At
            // d equal to fadeFar, m is 0 and so is the alpha.
            const int l = static_cast<int>((d - r.fadeNear) * 255.0f / (r.fadeFar - r.fadeNear));
            int m = 255 - l;
            if (m < 0) {
                m = 255;
            }
            alpha = (alpha * static_cast<uint32_t>(m)) / 256;
        }
        factor = (factor & 0x00FFFFFF) | (alpha << 24);
    }
    // The cache takes the faded value, the one really sent, so a later record with a plain factor
    // is compared with what the device holds.
    textureFactorCache_ = factor;
    SetRs(dev::rs::kTextureFactor, factor);
}

// Sends only what differs between the record and applied_, or between the record and the value
// caches, then makes the record the applied one. It relies on applied_ matching the device; when
// that no longer holds, ResetRenderStates has to send everything. The return value is 0 on every
// path.
int RenderCore::ApplyRenderState(const RenderState& r) {
    const uint32_t rf = r.mergedFlags;
    // Taken before anything changes, so both walks over the table compare with the same old flags.
    const uint32_t af = applied_.mergedFlags;
    // Blend factors have no enabling bit in this test: a changed factor is sent even while alpha
    // blending is off.
    if (srcBlendCache_ != r.sourceBlend) {
        srcBlendCache_ = r.sourceBlend;
        SetRs(dev::rs::kSrcBlend, static_cast<uint32_t>(r.sourceBlend));
    }
    if (destBlendCache_ != r.destBlend) {
        destBlendCache_ = r.destBlend;
        SetRs(dev::rs::kDestBlend, static_cast<uint32_t>(r.destBlend));
    }
    for (const Switch& s : kSwitches) {
        const bool on = (rf & s.bit) != 0;
        if (on == ((af & s.bit) != 0)) {
            continue;
        }
        if (s.bit == rsflag::kLighting || s.bit == rsflag::kNormalizeNormals) {
            continue;  // sent last, as the table's final step
        }
        SetRs(s.state, on ? s.on : s.off);
        // The material source is sent only when vertex colour turns on; turning it off leaves the
        // source as it was.
        if (on && s.bit == rsflag::kColorVertex) {
            SetRs(dev::rs::kDiffuseMaterialSource, 1);
        }
        // Two debug bits mirror the depth switches. They change only along with a device call, so
        // they follow applied_ instead of being rebuilt each time.
        if (s.bit == rsflag::kZEnable) {
            debugFlags_ =
                on ? debugFlags_ | dbgflag::kZTestMirror : debugFlags_ & ~dbgflag::kZTestMirror;
        }
        if (s.bit == rsflag::kZWrite) {
            debugFlags_ =
                on ? debugFlags_ | dbgflag::kZWriteMirror : debugFlags_ & ~dbgflag::kZWriteMirror;
        }
    }
    const bool biasOn = (rf & rsflag::kZBias) != 0;
    const bool biasWas = (af & rsflag::kZBias) != 0;
    // Covers three cases: bias turned on, turned off, or changed while on. Going from 3 to 5 sends
    // 5, and dropping the bit sends 0. This reads applied_.zBias, so applied_ must not be
    // overwritten before this point.
    if (biasOn != biasWas || (biasOn && r.zBias != applied_.zBias)) {
        SetRs(dev::rs::kZBias, biasOn ? static_cast<uint32_t>(r.zBias) : 0);
    }
    // A record without kAlphaRef leaves the device's reference value alone. The comparison is
    // therefore with the last value sent, since applied_ may hold one that never was.
    if ((rf & rsflag::kAlphaRef) != 0 && alphaRefCache_ != r.alphaRef) {
        alphaRefCache_ = r.alphaRef;
        SetRs(dev::rs::kAlphaRef, static_cast<uint32_t>(r.alphaRef));
    }
    if ((rf & rsflag::kCullMask) != (af & rsflag::kCullMask)) {
        const uint32_t mode = CullModeOf(rf);
        // A record without cull bits keeps the device's current mode. As applied_ then has none
        // either, the next record that names a mode sends it again.
        if (mode != 0) {
            SetRs(dev::rs::kCullMode, mode);
        }
    }
    ApplyYonAndFog(r, false);
    if ((rf & rsflag::kTextureFactor) != 0 && textureFactorCache_ != r.textureFactor) {
        textureFactorCache_ = r.textureFactor;
        SetRs(dev::rs::kTextureFactor, r.textureFactor);
    }
    // Runs after the plain factor, because a record may carry both bits and the faded value has to
    // be the one that stays.
    if ((rf & rsflag::kFade) != 0) {
        ApplyFade(r);
    }
    for (const Switch& s : kSwitches) {
        if (s.bit != rsflag::kLighting && s.bit != rsflag::kNormalizeNormals) {
            continue;
        }
        const bool on = (rf & s.bit) != 0;
        if (on != ((af & s.bit) != 0)) {
            SetRs(s.state, on ? s.on : s.off);
        }
    }
    applied_ = r;
    // Debug wireframe overrides the record after it has been applied. The same changes go into
    // applied_, so the next call compares with the real device state: once the debug bit is off, a
    // record without kWireframe differs and sends fill mode 3 again.
    if ((debugFlags_ & dbgflag::kWireFrame) != 0) {
        SetRs(dev::rs::kFogEnable, 0);
        SetRs(dev::rs::kFillMode, 2);
        SetRs(dev::rs::kLighting, 0);
        SetRs(dev::rs::kAlphaTestEnable, 0);
        SetRs(dev::rs::kAlphaBlendEnable, 0);
        applied_.mergedFlags &=
            ~(rsflag::kAlphaBlend | rsflag::kFog | rsflag::kLighting | rsflag::kAlphaTest);
        applied_.mergedFlags |= rsflag::kWireframe;
    }
    return 0;
}

// The unconditional counterpart of ApplyRenderState: it refreshes the value caches as it sends, so
// later calls can go back to comparing. Without a device it leaves applied_ and the caches alone.
void RenderCore::ApplyRenderStateAll(const RenderState& r) {
    if (device_ == nullptr) {
        return;
    }
    const uint32_t f = r.mergedFlags;
    auto bit = [f](uint32_t b) { return (f & b) != 0 ? 1u : 0u; };
    srcBlendCache_ = r.sourceBlend;
    destBlendCache_ = r.destBlend;
    SetRs(dev::rs::kSrcBlend, static_cast<uint32_t>(r.sourceBlend));
    SetRs(dev::rs::kDestBlend, static_cast<uint32_t>(r.destBlend));
    SetRs(dev::rs::kZEnable, bit(rsflag::kZEnable));
    SetRs(dev::rs::kColorVertex, bit(rsflag::kColorVertex));
    if (bit(rsflag::kColorVertex) != 0) {
        SetRs(dev::rs::kDiffuseMaterialSource, 1);
    }
    SetRs(dev::rs::kLocalViewer, bit(rsflag::kLocalViewer));
    SetRs(dev::rs::kZWriteEnable, bit(rsflag::kZWrite));
    SetRs(dev::rs::kZFunc, bit(rsflag::kZAlways) != 0 ? 8 : 4);
    SetRs(dev::rs::kAlphaTestEnable, bit(rsflag::kAlphaTest));
    SetRs(dev::rs::kAlphaBlendEnable, bit(rsflag::kAlphaBlend));
    SetRs(dev::rs::kZBias, bit(rsflag::kZBias) != 0 ? static_cast<uint32_t>(r.zBias) : 0);
    SetRs(dev::rs::kFillMode, bit(rsflag::kWireframe) != 0 ? 2 : 3);
    // Values guarded by their own bit are skipped when it is clear, here as for the texture
    // factor, yon and fog, so their caches keep the last value sent.
    if (bit(rsflag::kAlphaRef) != 0) {
        alphaRefCache_ = r.alphaRef;
        SetRs(dev::rs::kAlphaRef, static_cast<uint32_t>(r.alphaRef));
    }
    const uint32_t cull = f & rsflag::kCullMask;
    // Only a record with exactly one cull choice is sent; no bits, or a combination, leaves the
    // mode alone.
    if (cull == rsflag::kCullNone || cull == rsflag::kCullCw || cull == rsflag::kCullCcw) {
        SetRs(dev::rs::kCullMode, CullModeOf(cull));
    }
    SetRs(dev::rs::kFogEnable, bit(rsflag::kFog));
    ApplyYonAndFog(r, true);
    if (bit(rsflag::kTextureFactor) != 0) {
        textureFactorCache_ = r.textureFactor;
        SetRs(dev::rs::kTextureFactor, r.textureFactor);
    }
    if (bit(rsflag::kFade) != 0) {
        ApplyFade(r);
    }
    SetRs(dev::rs::kLighting, bit(rsflag::kLighting));
    SetRs(dev::rs::kNormalizeNormals, bit(rsflag::kNormalizeNormals));
    applied_ = r;
}

// Works in stages, each able to stop early: compare with the last binding, choose the light, swap
// the material, let the binder supply a record, then merge that record and the custom over the
// stack top. ApplyRenderState finally sends the differences.
void RenderCore::BindMaterial(Material* material, CustomMaterial* custom) {
    if (materialKnown_ && customKnown_ && material == lastMaterial_ && custom == lastCustom_) {
        return;
    }
    MaterialBinder& binder = *links_.materials;
    const LightRecord* light = nullptr;
    bool chooseLight = material != nullptr;
    // A material that brings its own light keeps it whatever its variant
    // says; otherwise the variant's flags choose between the two lights.
    if (chooseLight && (binder.GetOwnFlags(material) & MaterialBinder::kOwnLight) != 0) {
        light = binder.GetLight(material);
        // An own light that comes back null leaves the light already set in place, whereas a null
        // interior or current light is still passed to SetLight.
        chooseLight = light != nullptr;
    } else if (chooseLight) {
        const uint32_t flags = binder.GetFlags(material);
        const bool forceInterior =
            custom != nullptr && (custom->flags & CustomMaterial::kForceInterior) != 0;
        light = (forceInterior || (flags & MaterialBinder::kGlobalLight) == 0) ? interiorLight_
                                                                               : currentLight_;
    }
    // Lights are compared by address, so binding several materials under one light record sets it
    // once.
    if (chooseLight && light != lastAppliedLight_) {
        lastAppliedLight_ = light;
        SetLight(0, light, nullptr);
    }

    // Remembers the material as the caller passed it, before any swap, because the next call's
    // early test also sees the unswapped pointer.
    lastMaterial_ = material;
    materialKnown_ = true;
    if (custom != nullptr && (custom->flags & CustomMaterial::kHasSwaps) != 0) {
        // The first matching entry is taken and the search stops, so swaps don't chain: with A to
        // B and B to C in the list, A becomes B.
        for (const MaterialSwap& swap : custom->Swaps()) {
            if (swap.from == material) {
                material = swap.to;
                break;
            }
        }
    }
    const RenderState* record =
        material != nullptr ? binder.ApplyInstanceMaterial(material, custom) : nullptr;
    // Different materials can yield the same record. ApplyInstanceMaterial has already run by now,
    // so this skips only the merge and the state comparison.
    if (recordKnown_ && customKnown_ && record == lastRecord_ && custom == lastCustom_) {
        return;
    }
    if (record == nullptr && custom == nullptr) {
        ApplyRenderState(GetStackTop());
    } else {
        const RenderState& top = GetStackTop();
        RenderState merged = top;
        if (record != nullptr) {
            const RenderState& m = *record;
            // Clearing precedes setting, so a bit in both masks ends up set. With top 0x6,
            // clearMask 0x4 and setMask 0x1 the result is 0x3.
            merged.mergedFlags = (top.mergedFlags & ~m.clearMask) | m.setMask;
            merged.zBias = (m.setMask & rsflag::kZBias) != 0 ? m.zBias : top.zBias;
            if ((m.setMask & rsflag::kAmbient) != 0) {
                merged.ambient = m.ambient;
            }
            merged.alphaRef = (m.setMask & 0x1017) != 0 ? m.alphaRef : top.alphaRef;
            if ((m.setMask & rsflag::kYon) != 0) {
                merged.yon = m.yon;
            }
            if ((m.setMask & rsflag::kFog) != 0) {
                merged.fogStart = m.fogStart;
                merged.fogEnd = m.fogEnd;
                merged.fogColour = m.fogColour;
            }
            // Unlike most values here, the blend factors come from the record without a mask test,
            // so a record overrides those of the stack top.
            merged.sourceBlend = m.sourceBlend;
            merged.destBlend = m.destBlend;
            // Fading scales the alpha of the texture factor, so factor and distances are taken
            // together from the record, even if it doesn't set kTextureFactor.
            if ((m.setMask & rsflag::kFade) != 0) {
                merged.textureFactor = m.textureFactor;
                merged.fadeNear = m.fadeNear;
                merged.fadeFar = m.fadeFar;
            } else {
                merged.fadeNear = top.fadeNear;
                merged.fadeFar = top.fadeFar;
                merged.textureFactor =
                    (m.setMask & rsflag::kTextureFactor) != 0 ? m.textureFactor : top.textureFactor;
            }
        }
        if (custom != nullptr) {
            const CustomColor* colour = custom->color;
            // The order is the reverse of the record's: bits are added first, then meshWord
            // removes, so removal wins. Merged flags 0x3 with custom flags 0x4 and meshWord 0x5
            // leave 0x2.
            merged.mergedFlags = (merged.mergedFlags | custom->flags) & ~custom->meshWord;
            // These tests look at the custom's own flags, so its value is used even where meshWord
            // has removed the bit. A custom without a colour block falls back to fixed values: an
            // all-ones factor, blend factors of 0 and a yon of 1024.
            if ((custom->flags & rsflag::kTextureFactor) != 0) {
                merged.textureFactor = colour != nullptr ? colour->textureFactor : 0xFFFFFFFF;
            }
            if ((custom->flags & rsflag::kDestBlend) != 0) {
                merged.destBlend = colour != nullptr ? colour->destBlend : 0;
            }
            if ((custom->flags & rsflag::kSrcBlend) != 0) {
                merged.sourceBlend = colour != nullptr ? colour->sourceBlend : 0;
            }
            if ((custom->flags & rsflag::kYon) != 0) {
                merged.yon = colour != nullptr ? colour->yon : 1024.0f;
            }
        }
        ApplyRenderState(merged);
    }
    lastRecord_ = record;
    recordKnown_ = true;
    lastCustom_ = custom;
    customKnown_ = true;
}

// Fills passes and returns how many entries are valid, from 0 to 2. A second pass needs
// kSecondPass, a material that isn't alpha sorted and a colour block that names one; kNoSecondPass
// then cancels it.
int RenderCore::GetPasses(Material* material, CustomMaterial* custom, Material* passes[2]) {
    if (custom == nullptr) {
        passes[0] = material;
        return 1;
    }
    Material* second = nullptr;
    if ((custom->uvFlags & CustomMaterial::kSecondPass) != 0 &&
        !links_.materials->IsAlphaSorted(material)) {
        second = custom->color != nullptr ? custom->color->secondPass : nullptr;
    }
    if ((custom->uvFlags & CustomMaterial::kNoSecondPass) != 0) {
        second = nullptr;
    }
    if ((custom->uvFlags & CustomMaterial::kOnlySecondPass) != 0) {
        // Asked for the second pass alone with none available, it returns 0 and the caller draws
        // nothing, rather than falling back to the main material.
        if (second == nullptr) {
            return 0;
        }
        passes[0] = second;
        return 1;
    }
    passes[0] = material;
    if (second == nullptr) {
        return 1;
    }
    passes[1] = second;
    return 2;
}

// Brings the device to the point where only indices and the draw call are left. A false result
// means that this pass must not be drawn, but the material may already be bound.
bool RenderCore::PrepareBufferPass(Material* material, CustomMaterial* custom,
                                   VertexBuffer& vertices) {
    BindMaterial(material, custom);
    if (device_ == nullptr) {
        return false;
    }
    // A shader supplied for the material takes precedence; otherwise the buffer's own vertex
    // format is selected.
    if (!links_.materials->ApplyVertexShader(material)) {
        device_->SetVertexShader(vertices.GetFvf());
    }
    // The frame stamp is set before the device copy is requested, so a buffer whose copy fails
    // still counts as used in this frame.
    vertices.SetLastUsedFrame(vertexBuffers_->GetFrame());
    if (vertices.GetDeviceBuffer() == nullptr && !vertices.MakeDeviceBuffer()) {
        return false;  // no device copy: the draw is skipped
    }
    device_->SetStreamSource(0, vertices.GetDeviceBuffer(), vertices.GetStride());
    return true;
}

void RenderCore::DrawIndexedBuffer(Material* material, CustomMaterial* custom, bool strip,
                                   IndexBuffer& indices, VertexBuffer& vertices) {
    Material* passes[2] = {};
    const int count = GetPasses(material, custom, passes);
    for (int pass = 0; pass < count; ++pass) {
        if (!PrepareBufferPass(passes[pass], custom, vertices)) {
            continue;
        }
        dev::IndexBuffer* deviceIndices = indices.GetForDraw();
        if (deviceIndices == nullptr) {
            continue;
        }
        device_->SetIndices(deviceIndices, 0);
        // Each strip index after the first two adds a triangle, so 6 indices make 4.
        const int primitives = strip ? indices.GetIndexCount() - 2 : indices.GetTriangleCount();
        // Must precede the cast to unsigned: an empty strip gives -2, which would turn into a
        // count of over four billion.
        if (primitives <= 0) {
            continue;
        }
        device_->DrawIndexedPrimitive(
            strip ? dev::PrimitiveType::kTriangleStrip : dev::PrimitiveType::kTriangleList, 0,
            vertices.GetVerticesUsed(), 0, static_cast<uint32_t>(primitives));
        AddTriangles(static_cast<uint32_t>(primitives));
    }
}

void RenderCore::SetForcedMaterial(Material* material) {
    // Pointer and context flag change together, so the flag is set exactly when a material is
    // forced.
    forcedMaterial_ = material;
    if (material != nullptr) {
        SetRenderContextFlags(rcflag::kForcedMaterial);
    } else {
        ClearRenderContextFlags(rcflag::kForcedMaterial);
    }
}

void RenderCore::DrawMeshSection(const Matrix* world, LightRecord* light, Material* material,
                                 CustomMaterial* custom, MeshSectionDraw& section) {
    // Skipped kinds leave before the world, the light or the frame stamp is touched.
    if (section.kind == MeshSectionDraw::kSkippedKindA ||
        section.kind == MeshSectionDraw::kSkippedKindB) {
        return;
    }
    if (world == nullptr) {
        world = &IdentityMatrix();
    }
    // Matrices are compared by address, and null maps to the one identity matrix, so consecutive
    // sections without a world don't set it again. The world has to be in place before binding, as
    // ApplyFade measures the distance to it.
    if (world != world_) {
        SetWorldTransform(world, false);
    }
    if (section.vertices == nullptr || section.indices == nullptr) {
        return;
    }
    section.frameStamp = gRenderFrameCount;
    // Must be set before PrepareBufferPass, because BindMaterial reads interiorLight_ when it
    // chooses the light.
    interiorLight_ = light;
    Material* passes[2] = {};
    const int count = GetPasses(material, custom, passes);
    for (int pass = 0; pass < count && section.triangleCount > 0; ++pass) {
        if (!PrepareBufferPass(passes[pass], custom, *section.vertices)) {
            continue;
        }
        dev::IndexBuffer* deviceIndices = section.indices->GetForDraw();
        if (deviceIndices == nullptr) {
            continue;
        }
        device_->SetIndices(deviceIndices, section.baseVertex);
        // The section states its primitive count itself, for strips as well as lists, so nothing
        // is derived from the index count here.
        const auto primitives = static_cast<uint32_t>(section.triangleCount);
        device_->DrawIndexedPrimitive(
            section.strip ? dev::PrimitiveType::kTriangleStrip : dev::PrimitiveType::kTriangleList,
            0, static_cast<uint32_t>(section.vertexCount), 0, primitives);
        AddTriangles(primitives);
    }
}

void RenderCore::RenderVertexBuffer(Material* material, CustomMaterial* custom, bool strip,
                                    VertexBuffer& vertices) {
    Material* passes[2] = {};
    const int count = GetPasses(material, custom, passes);
    const int used = static_cast<int>(vertices.GetVerticesUsed());
    // Without indices the count comes from the vertices in use. A list drops an incomplete last
    // triangle: 7 vertices give 2. With too few vertices the loop isn't entered, so nothing is
    // bound either.
    const int primitives = strip ? used - 2 : used / 3;
    for (int pass = 0; pass < count && primitives > 0; ++pass) {
        if (!PrepareBufferPass(passes[pass], custom, vertices)) {
            continue;
        }
        device_->DrawPrimitive(
            strip ? dev::PrimitiveType::kTriangleStrip : dev::PrimitiveType::kTriangleList, 0,
            static_cast<uint32_t>(primitives));
        AddTriangles(static_cast<uint32_t>(primitives));
    }
}

void RenderCore::DrawIndexedUser(Material* material, CustomMaterial* custom, bool strip,
                                 int indexCount, const uint16_t* indices, int vertexCount,
                                 const void* vertices, uint32_t fvfCode, uint32_t stride) {
    // Binding comes before the argument checks, so even a call that draws nothing can change the
    // material and render state. Only this one material is drawn; GetPasses isn't consulted for a
    // second pass.
    BindMaterial(material, custom);
    if (device_ == nullptr || indices == nullptr || vertices == nullptr) {
        return;
    }
    const int primitives = strip ? indexCount - 2 : indexCount / 3;
    if (primitives <= 0 || vertexCount <= 0) {
        return;
    }
    if (!links_.materials->ApplyVertexShader(material)) {
        device_->SetVertexShader(fvfCode);
    }
    device_->DrawIndexedPrimitiveUP(
        strip ? dev::PrimitiveType::kTriangleStrip : dev::PrimitiveType::kTriangleList, 0,
        static_cast<uint32_t>(vertexCount), static_cast<uint32_t>(primitives), indices,
        dev::fmt::kIndex16, vertices, stride);
    AddTriangles(static_cast<uint32_t>(primitives));
}

void RenderCore::DrawIndexedUserPositions(Material* material, CustomMaterial* custom, bool strip,
                                          int indexCount, const uint16_t* indices, int vertexCount,
                                          const void* vertices) {
    // Leaves before DrawIndexedUser can bind anything, unlike the other wrappers, which reach the
    // bind even with no vertices.
    if (vertexCount < 1) {
        return;
    }
    // Stride and format have to agree: three position floats make 12 bytes.
    DrawIndexedUser(material, custom, strip, indexCount, indices, vertexCount, vertices,
                    dev::fvf::kXyz, 12);
}

void RenderCore::DrawIndexedUserScreen(Material* material, CustomMaterial* custom, bool strip,
                                       int indexCount, const uint16_t* indices, int vertexCount,
                                       const void* vertices) {
    // Four floats of transformed position, a 4-byte colour and one pair of texture coordinates: 16
    // + 4 + 8 = 28 bytes.
    DrawIndexedUser(material, custom, strip, indexCount, indices, vertexCount, vertices,
                    dev::fvf::kXyzRhw | dev::fvf::kDiffuse | dev::fvf::kTex1, 28);
}

void RenderCore::DrawIndexedUserColoured(Material* material, CustomMaterial* custom, bool strip,
                                         int indexCount, const uint16_t* indices, int vertexCount,
                                         const void* vertices) {
    // Position, colour and one texture pair: 12 + 4 + 8 = 24 bytes.
    DrawIndexedUser(material, custom, strip, indexCount, indices, vertexCount, vertices,
                    dev::fvf::kXyz | dev::fvf::kDiffuse | dev::fvf::kTex1, 24);
}

void RenderCore::DrawIndexedUserLit(Material* material, CustomMaterial* custom, bool strip,
                                    int indexCount, const uint16_t* indices, int vertexCount,
                                    const void* vertices) {
    // A normal takes the place of the colour: 12 + 12 + 8 = 32 bytes.
    DrawIndexedUser(material, custom, strip, indexCount, indices, vertexCount, vertices,
                    dev::fvf::kXyz | dev::fvf::kNormal | dev::fvf::kTex1, 32);
}

void RenderCore::DrawLineStrip(int count, const void* vertices) {
    if (!uiNullLookedUp_) {
        // Set before the lookup and whatever its result, so the name is searched for once and a
        // null result is kept too.
        uiNullLookedUp_ = true;
        uiNull_ = links_.materials->LocateMaterial(InternName("ui_null"));
    }
    BindMaterial(uiNull_, nullptr);
    if (device_ == nullptr || vertices == nullptr || count < 2) {
        return;
    }
    device_->SetVertexShader(dev::fvf::kXyzRhw | dev::fvf::kDiffuse | dev::fvf::kTex1);
    // Joining count points takes count - 1 lines, so 5 points give 4. The vertices use the 28-byte
    // layout of DrawIndexedUserScreen, and nothing is added to the triangle count.
    device_->DrawPrimitiveUP(dev::PrimitiveType::kLineStrip, static_cast<uint32_t>(count - 1),
                             vertices, 28);
}

}  // namespace engine3d
