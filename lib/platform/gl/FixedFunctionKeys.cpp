/*
 * Boils the device state and a vertex format down to the two keys that shader text is generated
 * from, and orders those keys so that a sorted container can look them up. LayoutOf decodes the
 * format code by walking the vertex's fields in memory order, and MakeVertexKey calls it first,
 * because what the vertex holds decides which render states matter. Several fields keep their
 * defaults when another setting makes them irrelevant, so such draws share one key. No state is
 * kept between calls.
 */
#include "platform/gl/FixedFunctionKeys.h"

#include <algorithm>
#include <tuple>

namespace platform::device {

namespace {

constexpr uint32_t kShadeFlat = 1;
constexpr uint32_t kBlendTweening = 255, kBlendNoWeights = 256;

// The tuple holds references into k, so it must not outlive the key. A field added to VertexKey
// has to be added here too: without it two different keys would compare equal and share one
// program.
auto TieVertex(const VertexKey& k) {
    return std::tie(k.fvf, k.lighting, k.specular, k.localViewer, k.normalize, k.diffuseSource,
                    k.ambientSource, k.specularSource, k.emissiveSource, k.lightTypes, k.stageCount,
                    k.texCoordIndex, k.transformFlags, k.flat, k.pointScale, k.blendWeights,
                    k.indexed, k.tween, k.clipPlanes);
}

}  // namespace

bool VertexKey::operator<(const VertexKey& o) const {
    return TieVertex(*this) < TieVertex(o);
}

// Stages past stageCount take no part in the comparison. Checking the counts first gives the loop
// one bound that holds for both keys, which keeps the ordering consistent.
bool PixelKey::operator<(const PixelKey& o) const {
    if (stageCount != o.stageCount) {
        return stageCount < o.stageCount;
    }
    for (uint32_t i = 0; i < stageCount; ++i) {
        if (stages[i].Tie() != o.stages[i].Tie()) {
            return stages[i].Tie() < o.stages[i].Tie();
        }
    }
    return std::tie(alphaFunc, fogMode, specular, flat, pointSprite) <
           std::tie(o.alphaFunc, o.fogMode, o.specular, o.flat, o.pointSprite);
}

FvfLayout LayoutOf(uint32_t fvf) {
    FvfLayout l;
    uint32_t offset = 0;
    // The position type fixes where the next field starts: 12 bytes for x, y, z, plus 4 for each
    // blend weight.
    switch (fvf & 0x0E) {
        case fvf::kXyzRhw:
            l.pretransformed = true;
            l.positionFloats = 4;
            offset = 16;
            break;
        case 0x6:
            offset = 16;
            break;  // XYZ with one to five blend weights
        case 0x8:
            offset = 20;
            break;
        case 0xA:
            offset = 24;
            break;
        case 0xC:
            offset = 28;
            break;
        case 0xE:
            offset = 32;
            break;
        default:
            offset = 12;
            break;
    }
    // The weights fill the gap after the 12 position bytes. For type 0xC the offset is 28, so
    // there are four; with the index flag the last one holds the four index bytes, leaving three
    // weights and indicesOffset 24.
    if (!l.pretransformed && offset > 12) {
        l.blendWeights = (offset - 12) / 4;
        if ((fvf & fvf::kLastBetaUByte4) != 0) {
            l.indexed = true;
            l.indicesOffset = offset - 4;
            --l.blendWeights;
        }
    }
    // The order of these blocks is the order of the fields in the vertex, so they can't be
    // swapped. A plain position with a normal and one two-float texture set puts the normal at 12,
    // the set at 24 and the stride at 32.
    if ((fvf & fvf::kNormal) != 0) {
        l.normal = true;
        l.normalOffset = offset;
        offset += 12;
    }
    if ((fvf & fvf::kPSize) != 0) {
        l.pointSize = true;
        l.pointSizeOffset = offset;
        offset += 4;
    }
    if ((fvf & fvf::kDiffuse) != 0) {
        l.diffuse = true;
        l.diffuseOffset = offset;
        offset += 4;
    }
    if ((fvf & fvf::kSpecular) != 0) {
        l.specularColour = true;
        l.specularOffset = offset;
        offset += 4;
    }
    // The four-bit count can read up to 15; the limit of 8 keeps the loop inside texOffset and
    // texFloats and the shift below 32.
    l.texCount = std::min(8u, (fvf >> 8) & 0xF);
    for (uint32_t i = 0; i < l.texCount; ++i) {
        // Indexed by the set's two-bit size code, where code 0 means two floats and code 3 means
        // one.
        static constexpr uint32_t kFloats[4] = {2, 3, 4, 1};
        l.texOffset[i] = offset;
        l.texFloats[i] = kFloats[(fvf >> (16 + 2 * i)) & 3];
        offset += 4 * l.texFloats[i];
    }
    l.stride = offset;
    return l;
}

// The caller's stageCount must not exceed tss::kStages, as it bounds the reads of s.stages and the
// writes to the per-stage arrays.
VertexKey MakeVertexKey(const DeviceStateMirror& s, uint32_t fvf, uint8_t stageCount, bool points) {
    VertexKey k;
    k.fvf = fvf;
    const FvfLayout layout = LayoutOf(fvf);
    const bool pretransformed = layout.pretransformed;
    k.lighting = !pretransformed && s.renderStates[rs::kLighting] != 0;
    k.specular = s.renderStates[rs::kSpecularEnable] != 0;
    if (k.lighting) {
        k.localViewer = s.renderStates[rs::kLocalViewer] != 0;
        k.normalize = s.renderStates[rs::kNormalizeNormals] != 0;
        // With vertex colours off the sources stay 0, which makes the program take all four
        // colours from the material.
        if (s.renderStates[rs::kColorVertex] != 0) {
            k.diffuseSource = uint8_t(s.renderStates[rs::kDiffuseMaterialSource] & 3);
            k.ambientSource = uint8_t(s.renderStates[rs::kAmbientMaterialSource] & 3);
            k.specularSource = uint8_t(s.renderStates[rs::kSpecularMaterialSource] & 3);
            k.emissiveSource = uint8_t(s.renderStates[rs::kEmissiveMaterialSource] & 3);
        }
        // Enabled lights are packed into slots from 0, in the order s.lights yields them, and
        // those after the eighth are dropped. The program indexes its light uniforms by slot, not
        // by the light's own index.
        uint32_t slot = 0;
        for (const auto& [index, light] : s.lights) {
            if (slot < kMaxLights && s.IsLightEnabled(index)) {
                k.lightTypes[slot++] = uint8_t(light.type);
            }
        }
    }
    // Pre-transformed vertices are past clipping.
    if (!pretransformed) {
        k.clipPlanes = uint8_t(s.renderStates[rs::kClipPlaneEnable] & 0x3F);
    }
    // Vertex blend 1-3 uses that many weights of the vertex (and one more
    // world matrix, whose weight is what the others leave); with indexed
    // blending on and index bytes in the vertex the matrices are the ones
    // the indices name, and 256 (no weights) takes the first index's matrix
    // alone.  255 tweens towards stream 1; anything else draws with the
    // first world matrix alone.
    const uint32_t blend = s.renderStates[rs::kVertexBlend];
    if (!pretransformed) {
        const bool indexed = layout.indexed && s.renderStates[rs::kIndexedVertexBlendEnable] != 0;
        if (blend >= 1 && blend <= 3) {
            // A format with fewer weights than the state asks for limits the blend: state 3 on a
            // vertex with one weight gives 1.
            k.blendWeights = uint8_t(std::min(blend, layout.blendWeights));
            k.indexed = indexed;
        } else if (blend == kBlendNoWeights) {
            k.indexed = indexed;
        } else if (blend == kBlendTweening) {
            k.tween = s.streams[1].buffer != nullptr;
        }
    }
    k.pointScale = points && !pretransformed && s.renderStates[rs::kPointScaleEnable] != 0;
    k.flat = s.renderStates[rs::kShadeMode] == kShadeFlat;
    k.stageCount = stageCount;
    for (uint32_t i = 0; i < stageCount; ++i) {
        k.texCoordIndex[i] = s.stages[i][tss::kTexCoordIndex];
        k.transformFlags[i] = s.stages[i][tss::kTextureTransformFlags];
    }
    return k;
}

PixelKey MakePixelKey(const DeviceStateMirror& s, const std::array<bool, tss::kStages>& textured,
                      const std::array<bool, tss::kStages>& cube, bool points) {
    PixelKey k;
    uint32_t count = 0;
    // Stages run up to the first one whose colour operation is 0 or 1; later stages are ignored
    // even if they are set up.
    while (count < tss::kStages && s.stages[count][tss::kColorOp] > 1) {
        ++count;
    }
    k.pointSprite = points && s.renderStates[rs::kPointSpriteEnable] != 0;
    k.flat = s.renderStates[rs::kShadeMode] == kShadeFlat;
    k.stageCount = uint8_t(count);
    for (uint32_t i = 0; i < count; ++i) {
        const auto& st = s.stages[i];
        StageKey& sk = k.stages[i];
        sk.colorOp = uint8_t(st[tss::kColorOp]);
        sk.colorArg0 = uint8_t(st[tss::kColorArg0]);
        sk.colorArg1 = uint8_t(st[tss::kColorArg1]);
        sk.colorArg2 = uint8_t(st[tss::kColorArg2]);
        sk.alphaOp = uint8_t(st[tss::kAlphaOp]);
        sk.alphaArg0 = uint8_t(st[tss::kAlphaArg0]);
        sk.alphaArg1 = uint8_t(st[tss::kAlphaArg1]);
        sk.alphaArg2 = uint8_t(st[tss::kAlphaArg2]);
        sk.resultArg = uint8_t(st[tss::kResultArg]);
        sk.texture = textured[i];
        sk.cube = cube[i];
        const uint32_t flags = st[tss::kTextureTransformFlags];
        // Bit 256 asks for a projective divide and the low byte names the component: 256 + 3
        // divides by the third, and a zero count means the fourth.
        if ((flags & 256) != 0) {
            const uint32_t n = flags & 0xFF;
            sk.projectDivide = uint8_t(n == 0 ? 4 : n);
        }
    }
    // A disabled test and an out-of-range function both become 8, so they share the program
    // without a test.
    const uint32_t func =
        s.renderStates[rs::kAlphaTestEnable] != 0 ? s.renderStates[rs::kAlphaFunc] : 8;
    k.alphaFunc = uint8_t(func >= 1 && func <= 8 ? func : 8);
    if (s.renderStates[rs::kFogEnable] != 0) {
        const uint32_t table = s.renderStates[rs::kFogTableMode];
        const uint32_t vertex = s.renderStates[rs::kFogVertexMode];
        // Table fog wins over vertex fog. With fog on and neither mode set, 4 makes the pixel
        // program read the factor from the specular alpha.
        k.fogMode = uint8_t(table != 0 ? table : vertex != 0 ? vertex : 4);
        if (k.fogMode > 4) {
            k.fogMode = 0;
        }
    }
    k.specular = s.renderStates[rs::kSpecularEnable] != 0;
    return k;
}

}  // namespace platform::device
