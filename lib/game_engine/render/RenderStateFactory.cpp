/*
 * Turns rsc_ commands from text records into RenderState objects that callers look up by name. The
 * constructor registers the command words; HandleToken then receives each command as an id with
 * its words and edits the record that the last rsc_begin opened. That open record, current_, is
 * carried from one command to the next, so commands count for nothing without a preceding
 * rsc_begin. Flag commands go through a mask table, while commands with values have their own
 * branches.
 */
#include "game_engine/render/RenderStateFactory.h"

#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {

namespace rsc {
// Each value is the position of its word in kTokens: kLighting is 8, and so is the index of
// rsc_lighting. HandleToken compares ids with these values, so a new command goes into both lists
// at the same place, before kTokenCount.
enum Token {
    kBegin,
    kEnd,
    kZEnable,
    kZWrite,
    kAlpha,
    kZBias,
    kFog,
    kWire,
    kLighting,
    kNoLighting,
    kCullNone,
    kCullCw,
    kCullCcw,
    kYon,
    kAlphaTest,
    kZFill,
    kTFactor,
    kNoFog,
    kNoAlphaTest,
    kSourceBlend,
    kDestBlend,
    kAmbient,
    kLFactor,
    kAlphaRef,
    kNoZ,
    kColorVertex,
    kNoColorVertex,
    kLocalViewer,
    kNoLocalViewer,
    kNormalizeNormals,
    kTFactorDistance,
    kTokenCount
};

constexpr const char* kTokens[kTokenCount] = {"rsc_begin",
                                              "rsc_end",
                                              "rsc_zenable",
                                              "rsc_zwrite",
                                              "rsc_alpha",
                                              "rsc_zbias",
                                              "rsc_fog",
                                              "rsc_wire",
                                              "rsc_lighting",
                                              "rsc_nolighting",
                                              "rsc_cullnone",
                                              "rsc_cullcw",
                                              "rsc_cullccw",
                                              "rsc_yon",
                                              "rsc_alphatest",
                                              "rsc_zfill",
                                              "rsc_tfactor",
                                              "rsc_nofog",
                                              "rsc_noalphatest",
                                              "rsc_sourceblend",
                                              "rsc_destblend",
                                              "rsc_ambient",
                                              "rsc_lfactor",
                                              "rsc_alpharef",
                                              "rsc_noz",
                                              "rsc_colorvertex",
                                              "rsc_nocolorvertex",
                                              "rsc_localviewer",
                                              "rsc_nolocalviewer",
                                              "rsc_normalizenormals",
                                              "rsc_tfactor_distance"};

// Blend names with their Direct3D blend factor numbers. The RenderState defaults 5 and 6 are
// srcalpha and invsrcalpha here, the usual transparency blend.
constexpr words::Named kBlends[] = {{"zero", 1},
                                    {"one", 2},
                                    {"srccolor", 3},
                                    {"invsrccolor", 4},
                                    {"srcalpha", 5},
                                    {"invsrcalpha", 6},
                                    {"destalpha", 7},
                                    {"invdestalpha", 8},
                                    {"destcolor", 9},
                                    {"invdestcolor", 10},
                                    {"srcalphasat", 11},
                                    {"bothsrcalpha", 12},
                                    {"bothinvsrcalpha", 13}};

// Bits each argument-less command sets and clears.
struct MaskChange {
    int token;
    uint32_t set;
    uint32_t clear;
};
// A row may touch more than its own bit. rsc_alpha also clears z write (0x2), rsc_noz clears z
// test and z write together (0x3), and each cull mode clears the other two, so rsc_cullcw sets
// 0x100 and clears 0x200 | 0x80 = 0x280. A fresh record given rsc_alpha ends with setMask 0x18004
// and clearMask 0x2.
constexpr MaskChange kMaskChanges[] = {{kZEnable, 0x1, 0},
                                       {kZWrite, 0x2, 0},
                                       {kAlpha, 0x4, 0x2},
                                       {kFog, 0x10, 0},
                                       {kWire, 0x20, 0},
                                       {kLighting, 0x40, 0},
                                       {kNoLighting, 0, 0x40},
                                       {kCullNone, 0x80, 0x300},
                                       {kCullCw, 0x100, 0x280},
                                       {kCullCcw, 0x200, 0x180},
                                       {kAlphaTest, 0x1000, 0},
                                       {kZFill, 0x2000, 0},
                                       {kNoFog, 0, 0x10},
                                       {kNoAlphaTest, 0, 0x1000},
                                       {kNoZ, 0, 0x3},
                                       {kColorVertex, 0x100000, 0},
                                       {kNoColorVertex, 0, 0x100000},
                                       {kLocalViewer, 0x8000000, 0},
                                       {kNoLocalViewer, 0, 0x8000000},
                                       {kNormalizeNormals, 0x40000000, 0}};

std::unique_ptr<RenderState> MakeRenderState(StringRef name) {
    auto made = std::make_unique<RenderState>();
    made->name = name;
    return made;
}

}  // namespace rsc
}  // namespace

// Resets the record in place, so pointers to it stay valid. A field added to RenderState is reset
// too unless it is saved and restored here. The fade distances survive but the kFade bit in
// setMask does not, so they lack their flag until the next rsc_tfactor_distance.
void SetRenderStateDefaults(RenderState& state) {
    const RenderState fresh;
    const StringRef name = state.name;
    const uint32_t merged = state.mergedFlags;
    const float fadeNear = state.fadeNear;
    const float fadeFar = state.fadeFar;
    state = fresh;
    state.name = name;
    state.mergedFlags = merged;
    state.fadeNear = fadeNear;
    state.fadeFar = fadeFar;
}

RenderStateFactory::RenderStateFactory() {
    AddTokens(*this, rsc::kTokens);
}

// Defined here because the header merely forward-declares AsciiDatabase, and unique_ptr needs the
// complete type to delete it.
RenderStateFactory::~RenderStateFactory() = default;

RenderState* RenderStateFactory::FindRenderState(StringRef name) {
    return FindOrLoadRecord(states_, database_, "renderstate", name);
}

void RenderStateFactory::HandleToken(int id, int count, const char* const* tokens) {
    using namespace rsc;
    // The command word itself is tokens[0], so values start at tokens[1].
    const int args = count - 1;
    if (id == kBegin) {
        // Closing the previous record first means that an rsc_begin without exactly one name
        // leaves none open, and the commands after it are skipped until the next rsc_begin.
        current_ = nullptr;
        if (args == 1) {
            current_ = BeginRecord(states_, tokens[1], MakeRenderState, SetRenderStateDefaults);
        }
        return;
    }
    if (id == kEnd || current_ == nullptr) {
        current_ = nullptr;
        return;
    }
    RenderState& s = *current_;
    // Both masks only gain bits here: rsc_fog followed by rsc_nofog leaves 0x10 in setMask and in
    // clearMask, and the order of the two is not recorded. Arguments after a flag command are
    // ignored.
    for (const MaskChange& change : kMaskChanges) {
        if (change.token == id) {
            s.setMask |= change.set;
            s.clearMask |= change.clear;
            return;
        }
    }
    if (id == kTFactorDistance) {
        if (args == 3) {
            s.fadeNear = words::Real(tokens[1]);
            s.fadeFar = words::Real(tokens[2]);
            s.textureFactor = words::Hex(tokens[3]);
            // A distance fade replaces the plain texture factor: from 0x1C000, dropping 0x4000 and
            // adding 0x1000000 gives 0x1018000.
            s.setMask = (s.setMask & ~rsflag::kTextureFactor) | rsflag::kFade;
        }
        return;
    }
    if (args != 1) {
        return;
    }
    const char* value = tokens[1];
    int32_t blend = 0;
    switch (id) {
        case kZBias:
            s.setMask |= rsflag::kZBias;
            s.zBias = words::Int(value);
            break;
        case kYon:
            s.setMask |= rsflag::kYon;
            s.yon = words::Real(value);
            break;
        case kTFactor:
            s.setMask |= rsflag::kTextureFactor;
            s.textureFactor = words::Hex(value);
            break;
        case kSourceBlend:
            // An unknown blend name changes nothing, so the earlier factor stays; its bit is set
            // already, since records start with setMask 0x18000.
            if (words::Lookup(kBlends, value, blend)) {
                s.setMask |= rsflag::kSrcBlend;
                s.sourceBlend = blend;
            }
            break;
        case kDestBlend:
            if (words::Lookup(kBlends, value, blend)) {
                s.setMask |= rsflag::kDestBlend;
                s.destBlend = blend;
            }
            break;
        case kAmbient:
            s.setMask |= rsflag::kAmbient;
            s.ambient = words::Hex(value);
            break;
        case kAlphaRef:
            s.setMask |= rsflag::kAlphaRef;
            s.alphaRef = words::Int(value);
            break;
        default:
            break;
    }
}

}  // namespace engine3d
