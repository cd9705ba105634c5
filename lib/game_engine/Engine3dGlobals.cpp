/*
 * Holds the engine's start-up options: it registers each key with a number, takes values from the
 * ini and options files, and writes the options file back. The constructor sets the default flags
 * and must run first, as it registers the keys. ReadOptionFiles then runs the files through the
 * global parser, and HandleToken stores each accepted value. The iniReading_ flag decides which
 * group of keys is accepted at the time, and stale_ decides whether the options file is written
 * again at the end.
 */
#include "game_engine/Engine3dGlobals.h"

#include <strings.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/engine3d/AsciiDatabase.h"

namespace engine3d {

namespace {

// The position in this list is the key's number above kFirstPoolKey, and HandleToken turns the
// number back into a name the same way. A new key needs kLastIniKey raised with it, or it would be
// taken for an options-file key.
constexpr const char* kPoolKeys[] = {
    "max_custom_allocations", "max_mesh_sections", "max_meshes",      "max_mesh_systems",
    "max_leaf_nodes",         "max_textures",      "max_materials",   "max_uber_anim_spline",
    "max_index_buffer",       "max_point_trail",   "max_custom_color"};
// One index serves this list, fat, unlit and the padding table in the writer: index 2 is size 64,
// so fat_64 is fat[2].
constexpr int kSizes[Engine3dGlobals::kSizeClasses] = {16,   32,   64,   128,   256,   512,  1024,
                                                       2048, 4096, 8192, 16384, 32768, 65536};

// The boolean keys and their bits.
struct BoolKey {
    int id;
    const char* key;
    uint32_t bit;
};
// The constructor and HandleToken both work from this table, so one row makes a key readable.
// WriteOptionsFile has rows of its own and needs a separate line for a key that is to be written.
constexpr BoolKey kBoolKeys[] = {
    {Engine3dGlobals::kEditModeKey, "edit_mode", e3dflag::kEditMode},
    {Engine3dGlobals::kUseMyMallocKey, "use_my_malloc", e3dflag::kUseMyMalloc},
    {Engine3dGlobals::kNewPrefetchKey, "new_prefetch", e3dflag::kNewPrefetch},
    {Engine3dGlobals::kNewTextureKey, "new_texture", e3dflag::kNewTexture},
    {Engine3dGlobals::kPrimeGeometryKey, "prime_geometry", e3dflag::kPrimeGeometry},
    {Engine3dGlobals::kProfileUiKey, "profile_ui", e3dflag::kProfileUi},
    {Engine3dGlobals::kProfileEventsKey, "profile_events", e3dflag::kProfileEvents},
    {Engine3dGlobals::kProfileClockObserverKey, "profile_clock_observer",
     e3dflag::kProfileClockObserver},
    {Engine3dGlobals::kFacadeDoorsKey, "facade_doors", e3dflag::kFacadeDoors},
    {Engine3dGlobals::kMemoryMapAnimsKey, "memory_map_anims", e3dflag::kMemoryMapAnims},
    {Engine3dGlobals::kAnimCullDefaultKey, "anim_cull_default", e3dflag::kAnimCullDefault},
    {Engine3dGlobals::kForceLoadShorelineKey, "force_load_shoreline", e3dflag::kForceLoadShoreline},
    {Engine3dGlobals::kUseManagedVbsKey, "use_managed_vbs", e3dflag::kUseManagedVbs},
};

// The remaining keys, without a bit.
struct PlainKey {
    int id;
    const char* key;
};
// The two full_disclosure keys contain their value, so each is matched as one whole token.
constexpr PlainKey kPlainKeys[] = {
    {Engine3dGlobals::kProfileMeshSectionKey, "profile_mesh_section"},
    {Engine3dGlobals::kVersionKey, "e3d_version"},
    {Engine3dGlobals::kFacadeDoorRangeKey, "facade_door_range"},
    {Engine3dGlobals::kFullDisclosureOnKey, "full_disclosure=true"},
    {Engine3dGlobals::kFullDisclosureOffKey, "full_disclosure=false"},
    {Engine3dGlobals::kAnimCullCountKey, "anim_cull_count"},
    {Engine3dGlobals::kAnimCullDistanceKey, "anim_cull_distance"},
    {Engine3dGlobals::kAnimCullTimeKey, "anim_cull_time"},
    {Engine3dGlobals::kAdaptiveLodFpsKey, "adaptive_lod_fps"},
};

// Case is ignored for the word, so TRUE and 1 are true. Any other text, such as yes or on, reads
// false rather than keeping the default.
bool ReadBool(const char* text) {
    return strcasecmp(text, "true") == 0 || std::strcmp(text, "1") == 0;
}
// Leading-number readings: text that is no number reads 0.
int32_t ReadInt(const char* text) {
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}
float ReadFloat(const char* text) {
    return std::strtof(text, nullptr);
}

bool FileOpens(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

const char* Bool(uint32_t flags, uint32_t bit) {
    return (flags & bit) != 0 ? "true" : "false";
}

}  // namespace

Engine3dGlobals::Engine3dGlobals(std::string writableFolder, const std::string& contentFolder)
    : writableFolder_(std::move(writableFolder)) {
    for (int i = 0; i < static_cast<int>(std::size(kPoolKeys)); ++i) {
        AddToken(kPoolKeys[i], kFirstPoolKey + i);
    }
    for (const BoolKey& k : kBoolKeys) {
        AddToken(k.key, k.id);
    }
    for (const PlainKey& k : kPlainKeys) {
        AddToken(k.key, k.id);
    }
    char key[32];
    for (int i = 0; i < kSizeClasses; ++i) {
        std::snprintf(key, sizeof key, "fat_%d", kSizes[i]);
        AddToken(key, kFirstFatKey + i);
        std::snprintf(key, sizeof key, "unlit_%d", kSizes[i]);
        AddToken(key, kFirstUnlitKey + i);
    }
    uint32_t word = e3dflag::kDefault | e3dflag::kTextMode;
    // Text mode is the fallback for when neither content file can be opened. Finding the first one
    // skips the test for the second.
    if (FileOpens(contentFolder + "/startup.pak") ||
        FileOpens(contentFolder + "/game_objects.adb")) {
        word &= ~e3dflag::kTextMode;
    }
    SetFlagWord(word);
}

Engine3dGlobals::~Engine3dGlobals() = default;

// The flag word lives here and in AsciiDatabase. Changing flags_ alone would leave the database
// working with the old word.
void Engine3dGlobals::SetFlagWord(uint32_t word) {
    flags_ = word;
    AsciiDatabase::SetEngineFlags(word);
}

std::string Engine3dGlobals::OptionsPath() const {
    return writableFolder_ + "/" + kOptionsName;
}

void Engine3dGlobals::ReadOptionFiles() {
    // The engine makes its parser before its options; without one the
    // defaults stand.
    CommandParser* parser = CommandParser::GetGlobal();
    // With no parser nothing can be read, so the file is written from the current values.
    if (parser == nullptr) {
        (void)WriteOptionsFile();
        return;
    }
    iniReading_ = true;
    // Pool limits come only with the content, never from a loose file.
    (void)parser->ExecuteFile(kIniName, false);
    // Must be cleared before the options file is read, or HandleToken would drop every options key
    // in it.
    iniReading_ = false;
    // Assumed out of date until a line with the current version clears it. A file that is missing,
    // or has no version or another one, therefore ends in a rewrite. Values already read from an
    // older file are in the fields by then and are carried over.
    stale_ = true;
    // The copy in the writable folder is tried only when the plain name fails. A rewrite goes to
    // the writable folder in either case.
    if (!parser->ExecuteFile(kOptionsName, false)) {
        (void)parser->ExecuteFile(OptionsPath().c_str(), true);
    }
    if (stale_) {
        (void)WriteOptionsFile();
    }
}

void Engine3dGlobals::HandleToken(int id, int count, const char* const* tokens) {
    // Numbers 0 to kLastIniKey belong to the ini file, the rest to the options file. A key found
    // in the wrong file is ignored without notice, so a pool limit in the options file has no
    // effect.
    const bool iniKey = id >= 0 && id <= kLastIniKey;
    if (iniKey != iniReading_) {
        return;
    }
    // Handled before the count test, because these keys carry their value and may stand alone on
    // the line.
    if (id == kFullDisclosureOnKey || id == kFullDisclosureOffKey) {
        SetBit(e3dflag::kFullDisclosure, id == kFullDisclosureOnKey);
        return;
    }
    // A key without a value keeps its current setting; reading tokens[1] would run past the end.
    if (count < 2) {
        return;
    }
    const char* value = tokens[1];
    for (const BoolKey& k : kBoolKeys) {
        if (k.id == id) {
            SetBit(k.bit, ReadBool(value));
            return;
        }
    }
    if (id >= kFirstPoolKey && id <= kLastIniKey) {
        (void)limits.Set(kPoolKeys[id - kFirstPoolKey], ReadInt(value));
        return;
    }
    // One test covers both groups, which relies on the unlit numbers following directly after the
    // fat ones. Number kFirstUnlitKey + 2 sets unlit[2], the entry for size 64.
    if (id >= kFirstFatKey && id < kFirstUnlitKey + kSizeClasses) {
        const int32_t n = ReadInt(value);
        // A number outside 0 to 1024 is ignored, not clamped, and the old value stays. Text that
        // is no number reads 0 and so does store 0.
        if (n >= 0 && n <= 1024) {
            (id < kFirstUnlitKey ? fat[size_t(id - kFirstFatKey)]
                                 : unlit[size_t(id - kFirstUnlitKey)]) = n;
        }
        return;
    }
    switch (id) {
        case kVersionKey:
            if (ReadInt(value) == kOptionsVersion) {
                stale_ = false;
            }
            break;
        case kFacadeDoorRangeKey: {
            const float range = ReadFloat(value);
            // Stored negated, with a magnitude of at least 1: 20 becomes -20 and 0.5 becomes -1.
            // The writer negates it again, so the file shows a positive distance.
            facadeDoorRange = -(range < 1.0f ? 1.0f : range);
            break;
        }
        case kAnimCullCountKey: {
            const int32_t n = ReadInt(value);
            if (n >= 1 && n <= 256) {
                animCullCount = n;
            }
            break;
        }
        case kAnimCullDistanceKey: {
            const float d = ReadFloat(value);
            if (d >= 1.0f && d <= 256.0f) {
                // The field holds the square: 32 in the file is kept as 1024. Code that compares
                // it must use a squared distance, and the writer takes the root.
                animCullDistance = d * d;
            }
            break;
        }
        case kAnimCullTimeKey: {
            const float t = ReadFloat(value);
            if (t >= 0.01f && t <= 2.0f) {
                animCullTime = t;
            }
            break;
        }
        case kAdaptiveLodFpsKey: {
            const float fps = ReadFloat(value);
            // Zero is allowed and means that adaptive LOD is off, so text that is no number turns
            // it off too.
            if (fps >= 0.0f && fps <= 200.0f) {
                adaptiveLodFps = fps;
            }
            break;
        }
        default:  // profile_mesh_section: accepted and ignored
            break;
    }
}

// Replaces the whole file, so lines or comments a user added are lost. False means that it could
// not be opened or closed properly.
bool Engine3dGlobals::WriteOptionsFile() const {
    std::FILE* f = std::fopen(OptionsPath().c_str(), "wt");
    if (f == nullptr) {
        return false;
    }
    const uint32_t w = flags_;
    // key, spaces, value, spaces, comment
    auto row = [f](const char* key, int pad, const char* value, int pad2, const char* comment) {
        // The %*s with an empty string prints just that many spaces. For new_prefetch, 12 letters
        // and 30 spaces put the value after 42 characters.
        std::fprintf(f, "%s%*s%s%*s%s\n", key, pad, "", value, pad2, "", comment);
    };
    // Shared by the numeric rows. Each row is printed before the next snprintf fills the buffer
    // again.
    char number[64];
    std::fprintf(f, "[options]\n");
    std::fprintf(f, "e3d_version%*s%d\n", 31, "", kOptionsVersion);
    row("new_prefetch", 30, Bool(w, e3dflag::kNewPrefetch), 10,
        "# Whether or not to attempt to prefetch content around the camera");
    row("new_texture", 31, Bool(w, e3dflag::kNewTexture), 10,
        "# Whether or not to use the new multi-threaded file loader");
    row("prime_geometry", 28, Bool(w, e3dflag::kPrimeGeometry), 10,
        "# Whether or not to pre-push geometry to vertex buffers during prefetch phase");
    row("facade_doors", 26, Bool(w, e3dflag::kFacadeDoors), 10,
        "# Whether or not to use facade interiors.");
    std::snprintf(number, sizeof number, "%0.2f", static_cast<double>(-facadeDoorRange));
    row("facade_door_range", 27, number, 7,
        "# Distance to render facade interior when door is open");
    row("memory_map_anims", 26, Bool(w, e3dflag::kMemoryMapAnims), 12,
        "# Refer to animation data in memory mapped files or not.");
    row("demand_uber", 31, Bool(w, e3dflag::kDemandUber), 12,
        "# UberMesh content loaded on demand (as needed)        .");
    std::fprintf(f, "\n");
    row("anim_cull_default", 25, Bool(w, e3dflag::kAnimCullDefault), 10,
        "# Enable optimization to process animations at a lower rate past a set of threshold "
        "values");
    std::snprintf(number, sizeof number, "%d", animCullCount);
    row("anim_cull_count", 27, number, 10,
        "# Number of far anims that can be processed at high fidelity per frame.");
    std::snprintf(number, sizeof number, "%0.2f", std::sqrt(static_cast<double>(animCullDistance)));
    row("anim_cull_distance", 24, number, 7,
        "# Minimum distance before an animation can be culled.");
    std::snprintf(number, sizeof number, "%0.2f", static_cast<double>(animCullTime));
    row("anim_cull_time", 28, number, 7,
        "# Anim step fidelity, controls how choppy the low-fidelity anims look.");
    // Written without decimals, so 29.97 is saved as 30 and reads back as 30.
    std::snprintf(number, sizeof number, "%0.0f", static_cast<double>(adaptiveLodFps));
    row("adaptive_lod_fps", 26, number, 7, "# Target FPS for LOD system, 0 if adaptive LOD off.");
    row("use_managed_vbs", 27, Bool(w, e3dflag::kUseManagedVbs), 10,
        "# Whether or not to use D3D MANAGED_POOL Vertex Buffers, if not, use DEFAULT_POOL");
    std::fprintf(f, "\n");
    row("profile_ui", 32, Bool(w, e3dflag::kProfileUi), 10,
        "# Whether or not to profile the user interface path");
    row("profile_events", 28, Bool(w, e3dflag::kProfileEvents), 10,
        "# Whether or not to profile event processing");
    row("profile_clock_observer", 20, Bool(w, e3dflag::kProfileClockObserver), 10,
        "# Whether or not to profile clock observer processing");
    std::fprintf(f, "\n\n");
    // The columns line up as the file always had them, one space off here and there.
    constexpr int kFatPad[kSizeClasses] = {39, 40, 39, 38, 38, 39, 38, 38, 38, 38, 37, 37, 37};
    for (int i = 0; i < kSizeClasses; ++i) {
        std::fprintf(f, "fat_%d%*s%d\n", kSizes[i], kFatPad[i], "", fat[size_t(i)]);
    }
    std::fprintf(f, "\n");
    for (int i = 0; i < kSizeClasses; ++i) {
        // Padding shrinks as the number grows, so each value starts after 46 characters: unlit_16
        // has 8 plus 38 spaces, unlit_128 has 9 plus 37.
        const int digits = kSizes[i] < 100 ? 2 : kSizes[i] < 1000 ? 3 : kSizes[i] < 10000 ? 4 : 5;
        std::fprintf(f, "unlit_%d%*s%d\n", kSizes[i], 40 - digits, "", unlit[size_t(i)]);
    }
    std::fprintf(f, "[debug]\n");
    // Written with an equals sign and no spaces, to match the whole-token keys that HandleToken
    // knows.
    std::fprintf(f, "full_disclosure=%s\n", Bool(w, e3dflag::kFullDisclosure));
    // Buffered text may reach the disk only on closing, so the result of fclose decides the
    // answer.
    return std::fclose(f) == 0;
}

}  // namespace engine3d
