/*
 * Changes which texture archives are registered with the engine when the kind of map changes.
 * Begin queues the release steps of the old kind followed by the load steps of the new one, and
 * Step carries out one of them per call, so the caller can report progress between them. ClassOf
 * and the two file name functions turn a set name into the class bits and file that the engine's
 * thunk is given. The queue, its position and the current kind are shared state, and a running
 * byte total decides whether an archive is loaded at once or just registered.
 */
#include "knclient/engine/TextureSets.h"

#include <strings.h>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/engine/ClientSettings.h"
#include "platform/os/File.h"

namespace {

// The continent's archives, in the order they are loaded and released.
constexpr const char* kContinentSets[] = {
    "tex_doors",
    "tex_floors",
    "tex_fx",
    "tex_generic",
    "tex_landmarks",
    "tex_lod",
    "tex_misc",
    "tex_panels",
    "tex_terminals",
    "tex_trappings",
    "tex_tunnels",
    "tex_walls",
    "tex_warpgate",
    "lm_ampstat",
    "lm_cluster",
    "lm_common",
    "lm_commstat",
    "lm_cryofac",
    "lm_generic",
    "lm_lods",
    "lm_mainbases",
    "lm_orbbuild",
    "lm_rock_formations",
    "lm_stairwells",
    "lm_techplant",
    "lm_tunnels",
};
// Begin registers and releases the flat files from this one list, so a name added here is covered
// on both sides.
constexpr const char* kContinentFlat[] = {"building_textures", "building_lightmaps", "flora",
                                          "rocks", "bridges"};
// Used by both the cavern and the other kind. The first queue skips number 2 of lm_patch and
// tex_patch because these steps bring them in.
constexpr const char* kCavernSets[] = {"lm_patch2", "tex_patch2"};

// 64-bit, so the budgets in LoadNow are compared with the byte total without overflow.
constexpr int64_t kMiB = 1024 * 1024;

// Ignores case. A text shorter than the prefix does not match.
bool SetNameStartsWith(const std::string& text, const char* prefix) {
    return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool Is(const std::string& text, const char* name) {
    return strcasecmp(text.c_str(), name) == 0;
}

}  // namespace

// The root is used for the size lookup in Step; the file names handed to the engine stay relative.
TextureSets::TextureSets(std::string root)
    : mSettings(ClientSettings::Get()), mRoot(std::move(root)) {}

TextureSets::~TextureSets() {
    Release();
}

// Falls back to "english" for an empty or refused setting, so callers get a usable set name in
// either case.
std::string TextureSets::LanguageSet() {
    const std::string& language = ClientSettings::Get().language;
    // The name becomes part of an archive's file name.
    if (language.empty() || !platform::os::IsSafeContentName(language)) {
        return "english";
    }
    return language;
}

// Returns 0 for a name it doesn't know, and Step then makes no engine call for that set. Exact
// names are tried before the language and the prefixes, so the order of the tests decides when
// several could match.
uint32_t TextureSets::ClassOf(const std::string& set, bool flatForm) {
    struct Row {
        const char* name;
        uint32_t bits;
    };
    // These five names carry the same bits as in the table below, so a set has one class in both
    // forms.
    static constexpr Row kFlat[] = {{"building_textures", 0x40},
                                    {"building_lightmaps", 0x80},
                                    {"flora", 0x100},
                                    {"rocks", 0x200},
                                    {"bridges", 0x4000}};
    static constexpr Row kPath[] = {
        {"english", 0x1},
        {"weapons", 0x4},
        {"vehicles", 0x8},
        {"objects", 0x10},
        {"soldiers", 0x20},
        {"building_textures", 0x40},
        {"building_lightmaps", 0x80},
        {"flora", 0x100},
        {"rocks", 0x200},
        {"effects", 0x400},
        {"samples", 0x800},
        {"loose", 0x1000},
        {"bridges", 0x4000},
    };
    if (flatForm) {
        for (const Row& row : kFlat) {
            if (Is(set, row.name)) {
                return row.bits;
            }
        }
        return 0;
    }
    for (const Row& row : kPath) {
        if (Is(set, row.name)) {
            return row.bits;
        }
    }
    // The chosen language shares the class of "english"; any other language name falls through.
    if (Is(set, LanguageSet().c_str())) {
        return 0x1;
    }
    // "tex_doors" thus counts as building_textures and "lm_common" as building_lightmaps.
    if (SetNameStartsWith(set, "tex_")) {
        return 0x40;
    }
    if (SetNameStartsWith(set, "lm_")) {
        return 0x80;
    }
    // Whole names only: "patch10" matches, while "patch11" ends up as 0.
    for (int i = 1; i <= 10; ++i) {
        if (Is(set, ("patch" + std::to_string(i)).c_str())) {
            return 0x20000;
        }
    }
    return 0;
}

std::string TextureSets::FlatFileName(const std::string& set) {
    return "dds_" + set + ".fat";
}

// Picks folder and format: "patch3" gives "./patch3/dds_patch3_dxt5.fat", and "tex_doors" gives
// "./pack/dds_tex_doors_dxt5.fat" or the dxt1 name, depending on the display flag. "tex_patch2"
// doesn't begin with "patch", so it takes the later branches.
std::string TextureSets::PathFileName(const std::string& set) {
    if (SetNameStartsWith(set, "patch")) {
        return "./" + set + "/dds_" + set + "_dxt5.fat";
    }
    ClientSettings& settings = ClientSettings::Get();
    const bool expansion = (Is(set, "tex_patch2") || Is(set, "lm_patch2")) &&
                           settings.IsFlagSet(ClientSettings::kDisplayCombinedMesh);
    if (settings.IsFlagSet(ClientSettings::kDisplayDxt5)) {
        return (expansion ? "./expansion1/dds_" : "./pack/dds_") + set + "_dxt5.fat";
    }
    if (expansion) {
        return "./expansion1/dds_" + set + "_dxt1.fat";
    }
    // Effects use the dxt5 file even when the dxt5 flag is off.
    if (Is(set, "effects")) {
        return "./pack/dds_" + set + "_dxt5.fat";
    }
    return "./pack/dds_" + set + "_dxt1.fat";
}

void TextureSets::AppendAll(Action action, const char* const* sets, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Append(action, sets[i]);
    }
}

// Caps the prefetch level by texture memory and writes it back to the settings. The division is
// decimal: 67108864 gives 67, which is above 64 and so allows level 2. Without an engine the
// result is 0 and prefetch is turned off; above 140 the level is left alone.
void TextureSets::LimitPrefetch(engine3d::Engine3d* engine) {
    const int64_t megabytes =
        engine != nullptr ? int64_t(engine->GetAvailableTextureMemory()) / 1000000 : 0;
    int32_t& level = mSettings.prefetch;
    if (megabytes <= 32) {
        level = 0;
    } else if (megabytes <= 64) {
        level = std::min(level, 1);
    } else if (megabytes <= 140) {
        level = std::min(level, 2);
    }
}

// A held handle makes this a no-op, so moving between the cavern and other kinds keeps the mesh
// loaded.
void TextureSets::LoadExpansion(engine3d::Engine3d* engine) {
    if (!mExpansion.IsNull() || engine == nullptr) {
        return;
    }
    mExpansion = engine->CreateUberMesh(InternName("./expansion1/expansion1"));
    (void)engine->LoadUberMesh(mExpansion);
}

void TextureSets::ReleaseExpansion(engine3d::Engine3d* engine) {
    if (!mExpansion.IsNull() && engine != nullptr) {
        (void)engine->ReleaseUberMesh(mExpansion);
    }
    // Cleared even without an engine, so that a later LoadExpansion creates the mesh again.
    mExpansion = engine3d::E3DHandle();
}

// Returns true when the kind is already current or steps were queued, and false when the kind
// differs but the combined mesh flag is off; in that case the kind and queue stay as they were.
bool TextureSets::Begin(StringRef mapName, int32_t kind) {
    mCurrentMap = mapName;
    mMaps.emplace(mapName, kind);
    ClientSettings& settings = mSettings;
    if (kind == mKind || !settings.IsFlagSet(ClientSettings::kDisplayCombinedMesh)) {
        return kind == mKind;
    }
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    mSteps.clear();
    switch (mKind) {
        case kContinent:
            AppendAll(kReleaseFlat, kContinentFlat, std::size(kContinentFlat));
            AppendAll(kReleaseArchive, kContinentSets, std::size(kContinentSets));
            // These three are also loaded as archives besides their flat files, so they need a
            // release of each sort.
            Append(kReleaseArchive, "bridges");
            Append(kReleaseArchive, "rocks");
            Append(kReleaseArchive, "flora");
            break;
        case kOther:
            Append(kReleaseFlat, "building_textures");
            Append(kReleaseFlat, "building_lightmaps");
            AppendAll(kReleaseArchive, kCavernSets, std::size(kCavernSets));
            break;
        case kCavern:
            AppendAll(kReleaseArchive, kCavernSets, std::size(kCavernSets));
            break;
        // No map kind was set up before, so there is nothing to release. The archives shared by
        // all kinds are queued here instead.
        default: {
            LimitPrefetch(engine);
            const std::string language = LanguageSet();
            // "english" is queued further down anyway; this test avoids loading it twice.
            if (!Is(language, "english")) {
                mSteps.push_back({kLoadArchive, language, 0});
            }
            for (int i = 10; i >= 1; --i) {
                mSteps.push_back({kLoadArchive, "patch" + std::to_string(i), 0});
            }
            for (const char* prefix : {"lm_patch", "tex_patch"}) {
                for (int i = 10; i >= 1; --i) {
                    if (i != 2) {  // the caverns' sets
                        mSteps.push_back({kLoadArchive, prefix + std::to_string(i), 0});
                    }
                }
            }
            for (const char* set :
                 {"effects", "english", "objects", "loose", "samples", "soldiers"}) {
                Append(kLoadArchive, set);
            }
            if ((settings.optionFlags & ClientSettings::kOptionDdsVehicles) != 0) {
                Append(kLoadArchive, "vehicles");
            }
            Append(kLoadArchive, "weapons");
            break;
        }
    }
    switch (kind) {
        case kContinent:
            // The expansion mesh is released or loaded right here, not as a queued step.
            ReleaseExpansion(engine);
            AppendAll(kRegisterFlat, kContinentFlat, std::size(kContinentFlat));
            Append(kLoadArchive, "bridges");
            AppendAll(kLoadArchive, kContinentSets, std::size(kContinentSets));
            Append(kLoadArchive, "rocks");
            Append(kLoadArchive, "flora");
            break;
        case kCavern:
            LoadExpansion(engine);
            AppendAll(kLoadArchive, kCavernSets, std::size(kCavernSets));
            break;
        case kOther:
            LoadExpansion(engine);
            Append(kRegisterFlat, "building_textures");
            Append(kRegisterFlat, "building_lightmaps");
            AppendAll(kLoadArchive, kCavernSets, std::size(kCavernSets));
            break;
        default:
            break;
    }
    // Set before any step has run, so a second Begin with the same kind returns true and leaves
    // the pending queue alone.
    mKind = kind;
    mNext = 0;
    mActive = true;
    return true;
}

// With both engine flags set, three named sets load at once whatever the prefetch level. Otherwise
// the total, which already includes this archive, is held against the level's budget: at level 2,
// 60 MiB so far plus a 10 MiB archive makes 70, so it is only registered.
bool TextureSets::LoadNow(const std::string& set, int64_t total) const {
    if (engine3d::Engine3d::IsEngineFlagSet(1) && engine3d::Engine3d::IsEngineFlagSet(2)) {
        return Is(set, "patch1") || Is(set, "vehicles") || Is(set, "soldiers");
    }
    switch (mSettings.prefetch) {
        case 0:
            return false;
        case 1:
            return total <= 32 * kMiB;
        case 2:
            return total <= 64 * kMiB;
        case 3:
            return total <= 128 * kMiB;
        default:
            return true;
    }
}

// Runs the next step and returns its status text, or null with percent untouched when the queue is
// empty. The text belongs to mStatus and changes with the next step.
const char* TextureSets::Step(int32_t& percent) {
    if (mNext >= mSteps.size()) {
        return nullptr;
    }
    // A reference into the queue, so it must not be used after the clear at the end.
    const TextureSetStep& step = mSteps[mNext];
    // Counts the step about to run: four steps report 25, 50, 75 and 100.
    percent = int32_t((mNext + 1) * 100 / mSteps.size());
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    engine3d::MyThunk* thunk = engine != nullptr ? engine->GetThunk() : nullptr;
    const bool flat = step.action == kReleaseFlat || step.action == kRegisterFlat;
    const std::string file = flat ? FlatFileName(step.set) : PathFileName(step.set);
    const uint32_t classBits = ClassOf(step.set, flat);
    const StringRef fileName = InternName(file.c_str());
    switch (step.action) {
        case kReleaseFlat:
            if (classBits != 0 && thunk != nullptr) {
                (void)thunk->ReleaseFlatFile(classBits, fileName, step.argument);
            }
            mStatus = "Releasing Textures from: " + file;
            break;
        case kReleaseArchive:
            if (classBits != 0 && thunk != nullptr) {
                (void)thunk->ReleaseTextureFlatFile(fileName);
            }
            mStatus = "Releasing Textures from: " + file;
            break;
        case kRegisterFlat:
            if (classBits != 0 && thunk != nullptr) {
                (void)thunk->LoadTextureFromFlatFile(classBits, fileName, step.argument);
            }
            mStatus = "Registering Textures from: " + file;
            break;
        case kLoadArchive: {
            // This text remains if the archive can't be found or has no class. Such a step is
            // skipped without an error, so patch archives may be absent.
            mStatus = "Attempted Textures from: " + step.set;
            // With an error code, file_size reports a missing file instead of throwing.
            std::error_code error;
            const auto size =
                std::filesystem::file_size(std::filesystem::path(mRoot) / file, error);
            if (classBits != 0 && !error) {
                // Added before the decision, so an archive counts against its own budget. Those
                // merely registered count as well.
                mTotal += int64_t(size);
                const bool now = LoadNow(step.set, mTotal);
                if (thunk != nullptr) {
                    (void)thunk->SetTextureFlatFile(fileName, classBits, mSettings.fullResClasses,
                                                    now);
                }
                mStatus = (now ? "Loading Textures from: " : "Registering Textures from: ") + file;
            }
            break;
        }
    }
    // After the last step the queue is emptied and the material factory is reset once, when the
    // archive changes are complete.
    if (++mNext >= mSteps.size()) {
        mSteps.clear();
        mNext = 0;
        mActive = false;
        if (engine != nullptr) {
            engine->ResetMaterialFactory();
        }
    }
    return mStatus.c_str();
}

// Frees the expansion mesh and drops pending steps without running them. A repeated call, such as
// the destructor's, finds a null handle and an empty queue.
void TextureSets::Release() {
    ReleaseExpansion(engine3d::Engine3d::Instance());
    mMaps.clear();
    mSteps.clear();
    mNext = 0;
    mActive = false;
}
