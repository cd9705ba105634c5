/*
 * Compiles Cg vertex and pixel programs and ties their uniform parameters to numbered bind types.
 * The two create methods load and compile the source, let Walk translate parameter names through
 * the tables below, and store the finished record in a map that owns it. At drawing time
 * VertexProgram::SetUniforms goes through the stored list, asks the binder for each value and
 * hands it to the program. Callers hold plain pointers to the records, which stay valid until the
 * matching release call or the end of the binding.
 */
#include "game_engine/materials/CgBinding.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game_engine/E3D_FileServices.h"
#include "game_engine/Engine3dLog.h"
#include "platform/device/ShaderRuntime.h"
#include "platform/os/File.h"

namespace engine3d {

namespace dev = platform::device;

namespace {

// One accepted parameter name and its bind type. Several names may share a type, but no row may
// use 0, because Lookup returns 0 for an unknown name.
struct BindName {
    const char* name;
    int32_t type;
};

// The numbers are what CanBind and GetBindValue receive, so changing one here means changing it
// there too. The search ignores case and takes the first match: rows that differ only in case,
// such as LightDir and lightdir, carry the same type, and a later one with another type would
// never be reached.
constexpr BindName kVertexBinds[] = {{"World", 1},
                                     {"worldMatrix", 1},
                                     {"object_matrix", 1},
                                     {"WorldIT", 2},
                                     {"worldInvTransMatrix", 2},
                                     {"WorldView", 3},
                                     {"ModelView", 3},
                                     {"modelview_matrix", 3},
                                     {"WorldViewIT", 4},
                                     {"ModelViewIT", 4},
                                     {"WorldViewProj", 5},
                                     {"ModelViewProj", 5},
                                     {"wvpMatrix", 5},
                                     {"mat", 5},
                                     {"modelViewProjection", 5},
                                     {"obj2proj", 5},
                                     {"objviewproj_matrix", 5},
                                     {"projection_matrix", 6},
                                     {"EyePosition", 7},
                                     {"EyePos", 7},
                                     {"eyePosition", 7},
                                     {"eyePoint", 7},
                                     {"ambientcolor", 8},
                                     {"LightColor", 9},
                                     {"lightcolor", 9},
                                     {"color", 9},
                                     {"LightPosition", 10},
                                     {"LightPos", 10},
                                     {"LightDir", 11},
                                     {"LightVec", 11},
                                     {"LightVector", 11},
                                     {"lightdir", 11},
                                     {"lightVector", 11},
                                     {"LightType", 12},
                                     {"textureoffset", 13},
                                     {"WavesH", 14},
                                     {"WavesX", 15},
                                     {"WavesY", 16},
                                     {"SinTime", 17},
                                     {"Time", 17},
                                     {"I", 18},
                                     {"IN", 18},
                                     {"Kd", 19},
                                     {"Bones", 20},
                                     {"BumpScale", 21},
                                     {"C_FOGPARAMS", 22},
                                     {"C_HEIGHT_FOG_PARAMS", 23},
                                     {"C_LIGHT_CONST", 24},
                                     {"C_LIGHT_POS_OSPACE", 25},
                                     {"C_ZEROONE", 26},
                                     {"clampZ", 27},
                                     {"Constants", 28},
                                     {"Consts_0512", 29},
                                     {"Displace", 30},
                                     {"Displacement", 30},
                                     {"Eta", 31},
                                     {"Factors", 32},
                                     {"Fatness", 33},
                                     {"freq_amp", 34},
                                     {"Fresnel", 35},
                                     {"FresnelConstants", 36},
                                     {"furHeightScale", 37},
                                     {"NoiseMatrix", 38},
                                     {"noiseMatrix", 38},
                                     {"ObjToCubeSpace", 39},
                                     {"pg", 40},
                                     {"PIs", 41},
                                     {"scaleStart", 42},
                                     {"ShadowExtrudeDist", 43},
                                     {"terrain_param", 44},
                                     {"tex_offset", 45},
                                     {"tex_scale", 46},
                                     {"TexTransform", 47},
                                     {"TextureMat", 47},
                                     {"TextureMatrix", 47},
                                     {"vA", 48},
                                     {"vCos", 49},
                                     {"vD", 50},
                                     {"VecCos", 51},
                                     {"VecSin", 52},
                                     {"vSin", 53},
                                     {"Wave1", 54},
                                     {"Wave1Origin", 55},
                                     {"Wave2", 56},
                                     {"Wave2Origin", 57},
                                     {"WVP_0", 58},
                                     {"WVP_1", 59},
                                     {"WVP_2", 60},
                                     {"WVP_3", 61}};

// These types are numbered apart from the vertex types: "I" is 1 here but 18 above, so a type
// means something only together with the kind of program. The texture names follow their digit
// plus 2, from tex0 as 2 to tex7 as 9.
constexpr BindName kPixelBinds[] = {
    {"I", 1},       {"IN", 1},           {"tex0", 2},        {"tex1", 3}, {"tex2", 4},
    {"tex3", 5},    {"tex4", 6},         {"tex5", 7},        {"tex6", 8}, {"tex7", 9},
    {"height", 10}, {"base_color0", 11}, {"base_color1", 12}};

// Taking the table by reference lets the compiler supply its size, so rows can be added without
// changing a count. The scan ignores case: "WORLDVIEW" finds type 3 in the vertex table. The name
// must be a valid string, not null.
template <size_t N>
int32_t Lookup(const BindName (&table)[N], const char* name) {
    for (const BindName& b : table) {
        if (strcasecmp(b.name, name) == 0) {
            return b.type;
        }
    }
    return 0;
}

}  // namespace

VertexProgram::VertexProgram() = default;
VertexProgram::~VertexProgram() = default;
PixelProgram::PixelProgram() = default;
PixelProgram::~PixelProgram() = default;

// Sends the current values in the order in which Walk stored the bindings. A record without a
// program is left alone.
void VertexProgram::SetUniforms(CgBinding& binder, Material* material, void* renderItem) {
    if (program == nullptr) {
        return;
    }
    for (const auto& [type, name] : bindings) {
        const float* value = binder.GetBindValue(type, material, renderItem);
        // A null value means the binder has nothing for this type now; the parameter is skipped
        // and the remaining ones are still set.
        if (value == nullptr) {
            continue;
        }
        // Four floats are assumed unless the program reports a size for the parameter: one with a
        // floatCount of 16 is sent as 16 floats, and a floatCount of 0 keeps the 4. The pointer
        // from GetBindValue must therefore lead to at least that many floats.
        uint32_t count = 4;
        for (const dev::ShaderParameter& p : program->GetParameters()) {
            if (p.name == name && p.floatCount != 0) {
                count = p.floatCount;
            }
        }
        (void)program->SetUniform(name, value, count);
    }
}

// Either pointer may be null: the create methods then fail, on the runtime test or inside Compile.
// Both are used again by later calls, so the objects must outlive the binding.
CgBinding::CgBinding(dev::ShaderRuntime* runtime, E3D_FileServices* files)
    : runtime_(runtime), files_(files) {}

CgBinding::~CgBinding() = default;

// Keeps only the latest message and cuts it to kMessageSize - 1 characters. Success does not clear
// it, and Walk also leaves warnings here for programs that are created, so callers should judge by
// the return value and not by the text.
void CgBinding::SetMessage(const char* format, ...) {
    char text[kMessageSize];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    message_ = text;
}

int32_t CgBinding::LookupVertexBindName(const char* name) {
    return Lookup(kVertexBinds, name);
}

int32_t CgBinding::LookupPixelBindName(const char* name) {
    return Lookup(kPixelBinds, name);
}

// Returns null for a refused name, missing file services or an empty load. The runtime is not
// tested here; both callers have done so through context_. The compiler's error text stays local,
// and the callers set a general message instead.
std::unique_ptr<dev::ShaderProgram> CgBinding::Compile(const char* fileName, bool vertex) {
    // Program names stay inside the content tree; the text comes only from the
    // install tree and packs, through the file services.
    if (!platform::os::IsSafeContentName(fileName)) {
        Engine3dLog("CgBinding: refusing program name '%s'\n", fileName);
        return nullptr;
    }
    if (files_ == nullptr) {
        return nullptr;
    }
    const std::vector<uint8_t> bytes = files_->LoadFile(InternName(fileName));
    if (bytes.empty()) {
        return nullptr;
    }
    // The copy adds the terminating zero that c_str() promises and the loaded bytes need not have.
    const std::string source(bytes.begin(), bytes.end());
    std::string error;
    return runtime_->Compile(fileName, source.c_str(),
                             vertex ? dev::ShaderProfile::kVertex : dev::ShaderProfile::kPixel,
                             error);
}

// Collects a type and name pair for each uniform the application has to supply. An unknown name
// ends the walk with false and leaves the pairs found so far in the list, so the callers drop the
// whole record.
bool CgBinding::Walk(dev::ShaderProgram& program, bool vertex,
                     std::vector<std::pair<int32_t, std::string>>& bindings) {
    for (const dev::ShaderParameter& p : program.GetParameters()) {
        // Varying inputs come with each vertex or pixel and outputs are results, so neither is set
        // from here.
        if (p.variability != dev::ParameterVariability::kUniform ||
            p.direction == dev::ParameterDirection::kOut) {
            continue;
        }
        // Members of a structure carry a dotted path, and only the part after the last dot is
        // looked up: "params.fog.Time" is found as "Time". A name without a dot is used whole, and
        // one that ends in a dot is skipped.
        const size_t dot = p.name.rfind('.');
        const std::string leaf = dot == std::string::npos ? p.name : p.name.substr(dot + 1);
        if (leaf.empty()) {
            continue;
        }
        const int32_t type =
            vertex ? LookupVertexBindName(leaf.c_str()) : LookupPixelBindName(leaf.c_str());
        // A name missing from the table refuses the whole program, whereas a known type that the
        // binder cannot supply, tested next, costs only that one parameter.
        if (type == 0) {
            SetMessage(
                "Encountered unknown bind name (%s).  Can't run this shader till you make a "
                "valid bind format type for it.\n",
                leaf.c_str());
            return false;
        }
        // Only vertex types are put to CanBind; a pixel parameter is accepted as soon as its name
        // is in the table.
        if (vertex && !CanBind(type)) {
            SetMessage(
                "Warning: Application is unable to handle binding type (%s).  If you want to run "
                "this shader you will need to provide an API hool for this bind name.\n",
                leaf.c_str());
            continue;
        }
        // The full name is stored, not the leaf, because SetUniforms compares it with the
        // program's own parameter names and passes it to SetUniform.
        bindings.emplace_back(type, p.name);
    }
    return true;
}

// Checks the device, the runtime and the format before it loads any file, then compiles, walks the
// parameters and stores the record. The device is only tested for null.
VertexProgram* CgBinding::CreateVertexShader(const char* fileName, int32_t vertexFormat,
                                             dev::Device* device, bool compile) {
    if (device == nullptr) {
        return nullptr;
    }
    // Once a runtime has been seen the flag stays set and later calls skip this test. Without one
    // it stays false, and the next call tries again.
    if (!context_) {
        context_ = runtime_ != nullptr;
        if (!context_) {
            SetMessage("Unable to create context container.");
            return nullptr;
        }
    }
    if (vertexFormat < 1 || vertexFormat > 3) {
        SetMessage(
            "Failed to resolve VertexFormat passed to CgBinding::CreateVertexShader. Type: %d "
            "FILE: %s LINE: %d\n",
            vertexFormat, "game_engine/cgbinding", 454);
        return nullptr;
    }
    std::unique_ptr<dev::ShaderProgram> program;
    if (compile) {
        program = Compile(fileName, true);
    }
    if (program == nullptr) {
        SetMessage(
            "Failed to load .Cg program file %s.  Examine listing file for more information.\n",
            fileName);
        return nullptr;
    }
    auto record = std::make_unique<VertexProgram>();
    // Vertex and pixel programs draw from the same counter, so an id is not shared between the two
    // maps. A record that Walk refuses still uses up its number: after 5, a refused program takes
    // 6 and the next one gets 7.
    record->id = uint32_t(++nextId_);
    record->vertexFormat = vertexFormat;
    // On failure the record and the program are both still owned by local pointers, so returning
    // frees them and the map is not touched.
    if (!Walk(*program, true, record->bindings)) {
        return nullptr;
    }
    record->program = std::move(program);
    // The plain pointer has to be taken before the move, which leaves the local owner empty. The
    // record itself stays at its address while the map grows.
    VertexProgram* result = record.get();
    vertexPrograms_[int32_t(record->id)] = std::move(record);
    return result;
}

// Follows the same steps as CreateVertexShader, without a device or a vertex format.
PixelProgram* CgBinding::CreatePixelShader(const char* fileName) {
    if (!context_) {
        context_ = runtime_ != nullptr;
        if (!context_) {
            SetMessage("Unable to create context container.");
            return nullptr;
        }
    }
    std::unique_ptr<dev::ShaderProgram> program = Compile(fileName, false);
    if (program == nullptr) {
        SetMessage(
            "Failed to load .Cg program file %s.  Examine listing file for more information.\n",
            fileName);
        return nullptr;
    }
    auto record = std::make_unique<PixelProgram>();
    record->id = uint32_t(++nextId_);
    // Passing false selects the pixel table.
    if (!Walk(*program, false, record->bindings)) {
        return nullptr;
    }
    record->program = std::move(program);
    PixelProgram* result = record.get();
    pixelPrograms_[int32_t(record->id)] = std::move(record);
    return result;
}

// Searches the map's records for the address, so the cost grows with the number of live programs.
// A null, foreign or already released pointer gives false and a message, and the map stays as it
// was.
bool CgBinding::ReleaseVertexShader(VertexProgram* program) {
    // Found by address, never by reading the record: a pointer released
    // before may point at freed memory.
    auto it = std::find_if(vertexPrograms_.begin(), vertexPrograms_.end(),
                           [program](const auto& e) { return e.second.get() == program; });
    if (program == nullptr || it == vertexPrograms_.end()) {
        SetMessage("Tried to release a VertexShader that has an invalid Guid.  Bad pointer??\n");
        return false;
    }
    // Erasing the entry destroys the record together with its program, so the caller's pointer
    // must not be used afterwards.
    vertexPrograms_.erase(it);
    return true;
}

bool CgBinding::ReleasePixelShader(PixelProgram* program) {
    // Found by address, never by reading the record: a pointer released
    // before may point at freed memory.
    auto it = std::find_if(pixelPrograms_.begin(), pixelPrograms_.end(),
                           [program](const auto& e) { return e.second.get() == program; });
    if (program == nullptr || it == pixelPrograms_.end()) {
        SetMessage("Tried to release a PixelShader that has an invalid Guid.  Bad pointer??\n");
        return false;
    }
    // The entry was the record's only owner, so it is freed here. Its id is not handed out again,
    // since the counter only moves forward.
    pixelPrograms_.erase(it);
    return true;
}

}  // namespace engine3d
