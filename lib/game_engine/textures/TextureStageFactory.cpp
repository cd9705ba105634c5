/*
 * Builds texture stages from text commands and hands them out by name. A record runs from sc_begin
 * to sc_end, and current_ is the stage that the commands in between change, so they depend on
 * order and have no effect outside a record. HandleToken deals with structure, numbers and motion,
 * and passes commands whose value is a word to SetNamed, which looks the word up in a table.
 * Lookup by name can draw on the "stages" database, and one built-in stage is defined by running
 * its commands through the global parser.
 */
#include "game_engine/textures/TextureStageFactory.h"

#include "game_engine/Engine3dLog.h"
#include "game_engine/EngineDatabase.h"

namespace engine3d {

namespace {

namespace sc {
// These values index kTokens and are the ids that HandleToken switches on, so a new command must
// take the same place in both lists. A missing string at the end would still compile and leave a
// null pointer in the table.
enum Token {
    kVersion,
    kBegin,
    kEnd,
    kColorOp,
    kColorArg1,
    kColorArg2,
    kAlphaOp,
    kAlphaArg1,
    kAlphaArg2,
    kBump00,
    kBump01,
    kBump10,
    kBump11,
    kTexCoordIndex,
    kAddressU,
    kAddressV,
    kAddressW,
    kBorderColor,
    kMagFilter,
    kMinFilter,
    kMipFilter,
    kMipLodBias,
    kMaxMipLevel,
    kMaxAnisotropy,
    kBumpLScale,
    kBumpLOffset,
    kTransformFlags,
    kColorArg0,
    kAlphaArg0,
    kResultArg,
    kTexGen,
    kTransform,
    kRotate,
    kTokenCount
};

constexpr const char* kTokens[kTokenCount] = {
    "sc_version",       "sc_begin",          "sc_end",
    "sc_colorop",       "sc_colorarg1",      "sc_colorarg2",
    "sc_alphaop",       "sc_alphaarg1",      "sc_alphaarg2",
    "sc_bumpenvmat00",  "sc_bumpenvmat01",   "sc_bumpenvmat10",
    "sc_bumpenvmat11",  "sc_texcoordindex",  "sc_addressu",
    "sc_addressv",      "sc_addressw",       "sc_bordercolor",
    "sc_magfilter",     "sc_minfilter",      "sc_mipfilter",
    "sc_mipmaplodbias", "sc_maxmiplevel",    "sc_maxanisotropy",
    "sc_bumpenvlscale", "sc_bumpenvloffset", "sc_texturetransformflags",
    "sc_colorarg0",     "sc_alphaarg0",      "sc_resultarg",
    "sc_texgen",        "sc_transform",      "sc_rotate"};

// The numbers are Direct3D texture operations and reach the device unchanged through
// TextureStage::Apply, so they cannot be renumbered. The same table serves colour and alpha.
constexpr words::Named kOperations[] = {{"disable", 1},
                                        {"selectarg1", 2},
                                        {"selectarg2", 3},
                                        {"modulate", 4},
                                        {"modulate2x", 5},
                                        {"modulate4x", 6},
                                        {"add", 7},
                                        {"addsigned", 8},
                                        {"addsigned2x", 9},
                                        {"subtract", 10},
                                        {"addsmooth", 11},
                                        {"blenddiffusealpha", 12},
                                        {"blendtexturealpha", 13},
                                        {"blendfactoralpha", 14},
                                        {"blendtexturealphapm", 15},
                                        {"blendcurrentalpha", 16},
                                        {"premodulate", 17},
                                        {"modulatealpha_addcolor", 18},
                                        {"modulatecolor_addalpha", 19},
                                        {"modulateinvalpha_addcolor", 20},
                                        {"modulateinvcolor_addalpha", 21},
                                        {"bumpenvmap", 22},
                                        {"bumpenvmapluminance", 23},
                                        {"dotproduct3", 24},
                                        {"multiplyadd", 25},
                                        {"lerp", 26}};
// Values 0 to 5 choose a source, while 16 and 32 are modifier bits that Direct3D combines with a
// source. The word complement alone is therefore 16 + 0, the complement of diffuse.
constexpr words::Named kArguments[] = {
    {"diffuse", 0}, {"current", 1},     {"texture", 2},     {"tfactor", 3},        {"specular", 4},
    {"temp", 5},    {"selectmask", 15}, {"complement", 16}, {"alphareplicate", 32}};
// The words count coordinate sets from one and the device from zero, so uv3 gives 2. The
// camera-space choices lie above the low 16 bits, which hold the set number.
constexpr words::Named kCoordinates[] = {{"passthru", 0},
                                         {"uv1", 0},
                                         {"uv2", 1},
                                         {"uv3", 2},
                                         {"uv4", 3},
                                         {"uv5", 4},
                                         {"uv6", 5},
                                         {"uv7", 6},
                                         {"uv8", 7},
                                         {"cameraspacenormal", 0x10000},
                                         {"cameraspaceposition", 0x20000},
                                         {"cameraspacereflectionvector", 0x30000}};
constexpr words::Named kAddresses[] = {
    {"wrap", 1}, {"mirror", 2}, {"clamp", 3}, {"border", 4}, {"mirroronce", 5}};
constexpr words::Named kFilters[] = {{"none", 0},        {"point", 1},     {"linear", 2},
                                     {"anisotropic", 3}, {"flatcubic", 4}, {"gaussiancubic", 5}};
// The word count2 gives the same value that TextureStage::SetMatrix stores. The value 256 is a
// separate flag bit in Direct3D, not a count.
constexpr words::Named kTransformNames[] = {{"disable", 0}, {"count1", 1}, {"count2", 2},
                                            {"count3", 3},  {"count4", 4}, {"projected", 256}};

// sc_rotate's degrees-to-radians factors, the second one as the data expects.
constexpr float kPerDegree = 0.0027777778f;
// About eight millionths below two pi; a more exact value would slightly change every rotation
// speed read from the data.
constexpr float kTurn = 6.2831340f;

// Texture colour times current colour, and texture alpha times the texture factor, so an object
// can be faded through that factor. The final sc_end is needed to close the record. Maximum
// anisotropy is not listed and keeps its default of 1.
const char* const kBuiltInAlphaTFactor[] = {"sc_begin alpha_tfactor",
                                            "sc_colorop modulate",
                                            "sc_colorarg1 texture",
                                            "sc_colorarg2 current",
                                            "sc_alphaop modulate",
                                            "sc_alphaarg1 texture",
                                            "sc_alphaarg2 tfactor",
                                            "sc_texcoordindex passthru",
                                            "sc_addressu wrap",
                                            "sc_addressv wrap",
                                            "sc_addressw wrap",
                                            "sc_bumpenvlscale 0.00",
                                            "sc_bumpenvloffset 0.00",
                                            "sc_bumpenvmat00 0.00",
                                            "sc_bumpenvmat01 0.00",
                                            "sc_bumpenvmat10 0.00",
                                            "sc_bumpenvmat11 0.00",
                                            "sc_colorarg0 current",
                                            "sc_alphaarg0 current",
                                            "sc_resultarg current",
                                            "sc_bordercolor 00000000",
                                            "sc_magfilter linear",
                                            "sc_minfilter linear",
                                            "sc_mipfilter linear",
                                            "sc_mipmaplodbias -1",
                                            "sc_maxmiplevel 0",
                                            "sc_texturetransformflags disable",
                                            "sc_end"};

}  // namespace sc
}  // namespace

TextureStageFactory::TextureStageFactory() {
    // Registers the command words, in the order of the enum, with the parser base that calls
    // HandleToken.
    AddTokens(*this, sc::kTokens);
}

TextureStageFactory::~TextureStageFactory() = default;

// May open the database and load a record, so it can cost far more than a map lookup; CreateStage
// stays within stages_.
TextureStage* TextureStageFactory::FindStage(StringRef name) {
    return FindOrLoadRecord(stages_, database_, "stages", name);
}

// A stage that exists is returned as it stands, without a reset. stages_ owns the stage through a
// smart pointer, so the returned address stays good while other stages are added.
TextureStage* TextureStageFactory::CreateStage(StringRef name) {
    auto& slot = stages_[name];
    if (slot == nullptr) {
        slot = std::make_unique<TextureStage>(name);
    }
    return slot.get();
}

void TextureStageFactory::DefineBuiltInStages() {
    const StringRef name = InternName("alpha_tfactor");
    // The database gets the first chance to supply the stage, unless it is already in stages_. The
    // built-in commands run after that in either case, so their values are the ones that remain.
    if (stages_.count(name) == 0) {
        OpenOnFirstNeed(database_, "stages").LoadRecord(name, nullptr);
    }
    CommandParser* parser = CommandParser::GetGlobal();
    // With no global parser the stage is whatever the database gave.
    if (parser == nullptr) {
        return;
    }
    // Each line is a separate command, and they work together through current_, so the order of
    // the array matters.
    for (const char* line : sc::kBuiltInAlphaTFactor) {
        parser->ExecuteText(line);
    }
}

// Works in two steps: the first switch picks the word table and the name used in the log, the
// second stores the number. For sc_addressu clamp the address table gives 3, which goes to
// addressU. HandleToken must have checked that current_ is set, since it is dereferenced at once.
void TextureStageFactory::SetNamed(int id, const char* word, const char* command) {
    using namespace sc;
    TextureStage& s = *current_;
    int32_t value = 0;
    bool found = false;
    const char* what = nullptr;
    switch (id) {
        case kColorOp:
        case kAlphaOp:
            found = words::Lookup(kOperations, word, value);
            what = "TextureStage::SetTextureOperation";
            break;
        case kColorArg0:
        case kColorArg1:
        case kColorArg2:
        case kAlphaArg0:
        case kAlphaArg1:
        case kAlphaArg2:
        case kResultArg:
            found = words::Lookup(kArguments, word, value);
            what = "TextureStage::SetTextureArgument";
            break;
        case kTexCoordIndex:
            found = words::Lookup(kCoordinates, word, value);
            what = "TextureStage::SetTextureCoordinate";
            break;
        case kAddressU:
        case kAddressV:
        case kAddressW:
            found = words::Lookup(kAddresses, word, value);
            what = "TextureStage::SetTextureAddress";
            break;
        case kMagFilter:
        case kMinFilter:
        case kMipFilter:
            found = words::Lookup(kFilters, word, value);
            what = "TextureStage::SetTextureFilter";
            break;
        case kTransformFlags:
            found = words::Lookup(kTransformNames, word, value);
            what = "TextureStage::SetTextureTransform";
            break;
        // Ids whose values are not words leave without a log line.
        default:
            return;
    }
    // An unknown word is logged and the field keeps its earlier value, so one bad line does not
    // spoil the rest of the record.
    if (!found) {
        Engine3dLog("%s: Unable to parse arg %s for %s\n", what, word, command);
        return;
    }
    switch (id) {
        case kColorOp:
            s.colorOp = value;
            break;
        case kAlphaOp:
            s.alphaOp = value;
            break;
        case kColorArg0:
            s.colorArg0 = value;
            break;
        case kColorArg1:
            s.colorArg1 = value;
            break;
        case kColorArg2:
            s.colorArg2 = value;
            break;
        case kAlphaArg0:
            s.alphaArg0 = value;
            break;
        case kAlphaArg1:
            s.alphaArg1 = value;
            break;
        case kAlphaArg2:
            s.alphaArg2 = value;
            break;
        case kResultArg:
            s.resultArg = value;
            break;
        case kTexCoordIndex:
            // The field is unsigned because the device state is; cameraspacenormal is stored as
            // 0x10000.
            s.texCoordIndex = uint32_t(value);
            break;
        case kAddressU:
            s.addressU = value;
            break;
        case kAddressV:
            s.addressV = value;
            break;
        case kAddressW:
            s.addressW = value;
            break;
        case kMagFilter:
            s.magFilter = value;
            break;
        case kMinFilter:
            s.minFilter = value;
            break;
        case kMipFilter:
            s.mipFilter = value;
            break;
        case kTransformFlags:
            s.transformFlags = value;
            break;
        default:
            break;
    }
}

// tokens[0] is the command word itself, so count is one more than the number of arguments. A
// command with the wrong number of arguments is dropped whole and changes no field of the stage.
void TextureStageFactory::HandleToken(int id, int count, const char* const* tokens) {
    using namespace sc;
    const int args = count - 1;
    if (id == kBegin) {
        // A new sc_begin ends any record still open. If it lacks its single name, nothing is open,
        // and the lines that follow are ignored until the next good sc_begin.
        current_ = nullptr;
        if (args == 1) {
            // The two functions cover both cases: one makes a stage for a new name, the other
            // resets a stage that exists. A redefinition therefore starts from the defaults and
            // does not inherit fields the new text leaves out.
            current_ = BeginRecord(
                stages_, tokens[1],
                [](StringRef name) { return std::make_unique<TextureStage>(name); },
                [](TextureStage& stage) { stage.Reset(); });
        }
        return;
    }
    // Past this test a stage is open, so the code below can use current_ without checking it
    // again.
    if (id == kEnd || current_ == nullptr) {
        current_ = nullptr;
        return;
    }
    // The version is accepted and has no effect on the stage.
    if (id == kVersion) {
        return;
    }
    TextureStage& s = *current_;
    // The TexGen is made when the first motion command needs it. A stage without one keeps a null
    // pointer, which lets Apply skip the matrix work.
    auto gen = [&s]() -> TexGen& {
        if (s.texGen == nullptr) {
            s.texGen = std::make_unique<TexGen>();
        }
        return *s.texGen;
    };
    if (id == kTexGen) {
        // The scroll offsets uOffset and vOffset are not among the six numbers; they start at zero
        // and grow from the speeds.
        if (args == 6) {
            TexGen& g = gen();
            g.uSpeed = words::Real(tokens[1]);
            g.vSpeed = words::Real(tokens[2]);
            g.offset3 = words::Real(tokens[3]);
            g.offset4 = words::Real(tokens[4]);
            g.speed3 = words::Real(tokens[5]);
            g.speed4 = words::Real(tokens[6]);
            // Both flags are set: GetMatrix tests the one in the TexGen, while the stage keeps its
            // own record of the motion.
            g.flags |= TexGen::kScroll;
            s.flags |= TextureStage::kScrolling;
        }
        return;
    }
    if (id == kTransform) {
        if (args == 16) {
            TexGen& g = gen();
            // The numbers are taken row by row, the layout that Multiply reads. Unlike SetMatrix,
            // this command leaves transformFlags alone; sc_texturetransformflags sets it.
            for (int k = 0; k < 16; ++k) {
                g.explicitMatrix[k] = words::Real(tokens[1 + k]);
            }
            g.flags |= TexGen::kExplicit;
            s.flags |= TextureStage::kExplicitMatrix;
        }
        return;
    }
    if (id == kRotate) {
        if (args == 3) {
            TexGen& g = gen();
            // The speed is given in degrees and kept in radians: the first factor makes it a
            // fraction of a turn, the second scales that to radians. For 90 this is 0.25 of a
            // turn, about 1.5708.
            g.rotationSpeed = words::Real(tokens[1]) * kPerDegree * kTurn;
            g.centreU = words::Real(tokens[2]);
            g.centreV = words::Real(tokens[3]);
            // The angle starts at zero and GetMatrix adds to it. The centre is in texture
            // coordinates, so 0.5 and 0.5 turn the texture about its middle.
            g.angle = 0;
            g.flags |= TexGen::kRotate;
            s.flags |= TextureStage::kRotation;
        }
        return;
    }
    // Every command left takes exactly one value.
    if (args != 1) {
        return;
    }
    const char* value = tokens[1];
    switch (id) {
        // The matrix is stored as 00, 01, 10, 11, the order in which Apply sends it to consecutive
        // device states.
        case kBump00:
            s.bump[0] = words::Real(value);
            break;
        case kBump01:
            s.bump[1] = words::Real(value);
            break;
        case kBump10:
            s.bump[2] = words::Real(value);
            break;
        case kBump11:
            s.bump[3] = words::Real(value);
            break;
        case kBorderColor:
            // Read as hexadecimal, so the colour is written as one packed number such as 00000000.
            s.borderColor = words::Hex(value);
            break;
        case kMipLodBias:
            s.mipLodBias = words::Real(value);
            break;
        case kMaxMipLevel:
            s.maxMipLevel = words::Int(value);
            break;
        case kMaxAnisotropy:
            s.maxAnisotropy = words::Int(value);
            break;
        case kBumpLScale:
            s.bumpLScale = words::Real(value);
            break;
        case kBumpLOffset:
            s.bumpLOffset = words::Real(value);
            break;
        default:
            // What remains is a command with a word as its value. The command text goes along for
            // the log message.
            SetNamed(id, value, tokens[0]);
            break;
    }
}

}  // namespace engine3d
