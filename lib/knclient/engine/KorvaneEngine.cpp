/*
 * Builds and tears down the client's front of the 3D engine and answers its console commands. The
 * constructor installs the weather as the surroundings and, when an engine exists, hands it the
 * mesh rules, video services and texture policies; the destructor withdraws the video services and
 * the surroundings before it destroys them. HandleCommand passes each command on: the map commands
 * end in LoadMap, and the building commands search from mEye. The getters at the end answer from
 * the map manager and have a fallback for when there is none.
 */
#include "knclient/engine/KorvaneEngine.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/FileLocal.h"
#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "core/files/AssetFile.h"
#include "core/math/CRandom.h"
#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "game_engine/Validate.h"
#include "game_engine/textures/Texture.h"
#include "knclient/engine/AvVideoServices.h"
#include "knclient/engine/ClientSettings.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/engine/GroundCoverFactory.h"
#include "knclient/engine/StressTest.h"
#include "knclient/engine/SurfaceFactory.h"
#include "knclient/engine/TextureLoadPolicies.h"
#include "knclient/engine/TextureSets.h"
#include "knclient/engine/TriangleWeb.h"
#include "knclient/engine/WarpgateGroundEffect.h"
#include "knclient/engine/WaypointRenderer.h"
#include "knclient/engine/WeatherSurroundings.h"
#include "knclient/engine/weather/Weather.h"
#include "knclient/sound/SoundSystem.h"
#include "knclient/world/GroundTriangleProbe.h"
#include "knclient/world/map/MapManager.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knshare/zones/MapName.h"

namespace {
namespace FILE_LOCAL {

// Ties a console word to the id that comes back to HandleCommand when the word is typed, so a new
// command needs a row in the table and a case in that switch.
struct CommandRow {
    const char* name;
    KorvaneEngine::CommandId id;
};
// In the order they are registered.
constexpr CommandRow kCommands[] = {
    {"kne_map", KorvaneEngine::kMap},
    {"kne_fakeserver", KorvaneEngine::kFakeServer},
    {"kne_virtualspace", KorvaneEngine::kVirtualSpace},
    {"kne_detail", KorvaneEngine::kDetail},
    {"working_set", KorvaneEngine::kWorkingSet},
    {"select_building", KorvaneEngine::kSelectBuilding},
    {"script_test", KorvaneEngine::kScriptTest},
    {"building_change", KorvaneEngine::kBuildingChange},
    {"stress_test", KorvaneEngine::kStressTest},
};

// The countdown clock's materials: units and tens of the low number, then of
// the high number.
constexpr const char* kClockMaterials[4] = {"clock_7+null", "clock_3+null", "clock_0+null",
                                            "clock_1+null"};

// Kind 2: the mesh system is never loaded; kind 1: released at a zone change.
void ReadMeshRules(engine3d::Engine3d& engine, const char* file, uint32_t kind) {
    AssetFile rules(InternName(file), false);
    if (!rules.IsLoaded()) {
        return;
    }
    // Copies by size, so the file data needs no terminating zero.
    const std::string text(reinterpret_cast<const char*>(rules.GetData()), rules.GetSize());
    size_t at = 0;
    while (at < text.size()) {
        // The cast matters: isspace is undefined for a negative char, which a byte above 127 can
        // be.
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
        size_t end = at;
        while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) == 0) {
            ++end;
        }
        // Words may be separated by any run of spaces or line breaks. This test fails only after
        // trailing white space, where no word is left.
        if (end > at) {
            engine.SetMeshSystemRule(kind, InternName(text.substr(at, end - at).c_str()));
        }
        at = end;
    }
}

}  // namespace FILE_LOCAL
}  // namespace

KorvaneEngine::KorvaneEngine() : mSettings(ClientSettings::Get()) {
    CollisionSystem::Instance().SetTerrainTreeSink(&TerrainQuadTree::Set);
    RegisterCommands();
    // The weather (made once, initialised here), the warp-gate markers and
    // the ground cover's buffer pool.
    mWeather = std::make_unique<WeatherSurroundings>(Weather::GetInstance(),
                                                     WarpgateGroundEffect::Instance());
    // The front keeps ownership in mWeather and passes only the raw pointer. This call also
    // initialises the weather.
    SetSurroundings(mWeather.get());
    mWaypoints = std::make_unique<WaypointRenderer>();
    mSleep = [](int32_t milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    };
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // The front can be built without an engine; the rules, video services and texture policies are
    // then not handed over.
    if (engine != nullptr) {
        ApplyMeshLoadRules(*engine);
    }
    // The video textures decode through FFmpeg; their sound plays on the
    // sound system's 2-D output.
    SoundSystem* sound = Services::Get<SoundSystem>();
    mVideo = std::make_unique<AvVideoServices>(sound != nullptr ? sound->GetDigitalDriver()
                                                                : nullptr);
    if (engine != nullptr) {
        engine->SetVideoServices(mVideo.get());
        ApplyTexturePolicies(*engine);
    }
}

KorvaneEngine::~KorvaneEngine() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    // The video services go first: the engine must not call them once gone.
    if (engine != nullptr) {
        engine->SetVideoServices(nullptr);
    }
    mVideo.reset();
    mStressTest.reset();
    mWaypoints.reset();
    // These calls must still reach the installed surroundings, so they come before the pointer is
    // switched to the do-nothing form.
    mSurroundings->ClearWarpgateMarkers();
    mSurroundings->ReleaseBufferPool();
    mSurroundings->DeleteDetailFlora();
    // Switched before mWeather is destroyed, so that later calls in this teardown cannot reach a
    // deleted object.
    mSurroundings = &mNoSurroundings;
    mWeather.reset();
    mDetailWeb.reset();
    if (mTextureSets != nullptr) {
        mTextureSets->Release();
        mTextureSets.reset();
    }
    // The map is unloaded while its manager still exists, and only then is the manager destroyed.
    if (mMapManager != nullptr) {
        mMapManager->UnloadMap();
    }
    mMapManager.reset();
    // The trees went with the map; nothing may ask the engine about them.
    CollisionSystem::Instance().ResetTrees();
    SurfaceFactory::Instance().Unload();
    mGroundCover.reset();
}

void KorvaneEngine::RegisterCommands() {
    for (const FILE_LOCAL::CommandRow& row : FILE_LOCAL::kCommands) {
        RegisterCommand(InternName(row.name), row.id);
    }
}

void KorvaneEngine::ApplyMeshLoadRules(engine3d::Engine3d& engine) {
    FILE_LOCAL::ReadMeshRules(engine, "meshrules_donotload.lst", 2);
    FILE_LOCAL::ReadMeshRules(engine, "meshrules_unloadonzone.lst", 1);
}

void KorvaneEngine::ApplyTexturePolicies(engine3d::Engine3d& engine) {
    engine3d::MyThunk* thunk = engine.GetThunk();
    if (thunk == nullptr) {
        return;
    }
    for (const TextureLoadPolicy& policy : MakeTextureLoadPolicies()) {
        std::vector<StringRef> names;
        names.reserve(policy.names.size());
        for (const std::string& name : policy.names) {
            // The loader takes name atoms, so the policy's plain strings are interned first.
            names.push_back(InternName(name.c_str()));
        }
        thunk->SetTextureLoader(policy.kind, names);
    }
}

void KorvaneEngine::SetSurroundings(WorldSurroundings* surroundings) {
    // Null selects the built-in do-nothing form, which lets callers use mSurroundings without a
    // null check.
    mSurroundings = surroundings != nullptr ? surroundings : &mNoSurroundings;
    // The weather's start-up initialisation runs once it is installed.
    mSurroundings->Initialize();
}

void KorvaneEngine::CreateGroundCover(Resource* records) {
    mRecords = records;
    // The sky layers' records are game objects too.
    Weather::GetInstance().SetRecords(records);
    // A second call passes the new records to the weather and the map load, but the factory made
    // by the first call stays and keeps the records it was given.
    if (mGroundCover == nullptr) {
        mGroundCover = std::make_unique<GroundCoverFactory>(records);
    }
}

KorvaneEngine* KorvaneEngine::GetInstance() {
    return &Services::Require<KorvaneEngine>();
}

KorvaneEngine* KorvaneEngine::Instance() {
    return Services::Get<KorvaneEngine>();
}

void KorvaneEngine::ClearLoadFlags() {
    mMapLoadFinished = false;
    mTextureSetsCached = false;
    mObjectsCached = false;
    mAvatarsCached = false;
}

// Returns false for an unknown id and for a map command whose load did not start; the other
// commands return true even when they had nothing to do.
bool KorvaneEngine::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kMap:
            return LoadNamedMap(args, "kne_map");
        case kVirtualSpace:
            return LoadNamedMap(args, "kne_virtualspace");
        case kFakeServer:
            // The game session runs it; the engine front has nothing to do.
            return true;
        case kSelectBuilding:
            SelectBuilding();
            return true;
        case kScriptTest:
            ScriptTest(args);
            return true;
        case kBuildingChange:
            BuildingChange(args);
            return true;
        case kDetail:
            // The command word counts as the first argument, so two means one value. Any other
            // count leaves the density alone, and text that is not a number sets it to 0.
            if (args.size() == 2) {
                mSettings.detailFloraDensity = std::atoi(args[1].c_str());
            }
            return true;
        case kWorkingSet: {
            ClientSettings& settings = mSettings;
            // Flips this one bit and leaves the other flags as they are. The message is chosen
            // after the flip, so it names the new state.
            settings.systemFlags ^= ClientSettings::kSystemMemoryStatistics;
            klog::Debug("KorvaneEngine", "HandleCommand",
                        (settings.systemFlags & ClientSettings::kSystemMemoryStatistics) != 0
                            ? "Working Set Analysis: ON"
                            : "Working Set Analysis: OFF");
            return true;
        }
        case kStressTest:
            ToggleStressTest();
            return true;
        default:
            return false;
    }
}

// Shared by both map commands; the command word is used only in the log lines.
bool KorvaneEngine::LoadNamedMap(const ArgList& args, const char* command) {
    if (args.size() != 2) {
        klog::Warning("KorvaneEngine", "HandleCommand", "%s takes exactly one map name", command);
        return false;
    }
    // The name comes from the server: only a plain map name becomes an atom
    // and, later, part of file names.
    if (!IsValidMapName(args[1])) {
        klog::Warning("KorvaneEngine", "HandleCommand", "%s refused the map name argument",
                      command);
        return false;
    }
    // Kept before the name becomes an atom, because an atom may carry the spelling of an earlier
    // use: "MAP05" typed now could come back as "map05".
    mRequestedName = args[1];
    return LoadMap(InternName(args[1].c_str()));
}

// Selects the object nearest to mEye and stores its position, scale and angles for later use.
// Nothing is stored without an engine.
void KorvaneEngine::SelectBuilding() {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return;
    }
    Vector3d position, scale;
    int32_t angles[3] = {0, 0, 0};
    const int32_t id = engine->SelectNearestObject(mEye, &position, &scale, angles, 1);
    if (id == 0) {
        // An id of 0 means nothing was found and clears the selection to -1; the vectors of the
        // last selection stay.
        mSelectedBuilding = -1;
        return;
    }
    // Selecting the same building again changes nothing, so the stored vectors are those of the
    // moment it was first selected.
    if (id != mSelectedBuilding) {
        mSelectedBuilding = id;
        mBuildingVectors[0] = position;
        mBuildingVectors[1] = scale;
        mBuildingVectors[2] = Vector3d(float(angles[0]), float(angles[1]), float(angles[2]));
        mSelectionWord = 0;
        klog::Debug("KorvaneEngine", "SelectBuilding", "Building: %d selected", id);
    }
}

void KorvaneEngine::ScriptTest(const ArgList& args) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr || args.size() != 2) {
        return;
    }
    const engine3d::E3DHandle state = engine->GetMeshState(std::atoi(args[1].c_str()));
    // A number that matches no mesh state gives a null handle, and the command ends quietly.
    if (!state.IsNull()) {
        (void)engine->SetInteriorLighting(state, InternName("power_down"), 2.0f);
    }
}

// Changes the interior state of the building nearest to mEye through the installed host.
void KorvaneEngine::BuildingChange(const ArgList& args) {
    int32_t state = 1;
    if (args.size() == 2) {
        // The word alone gives state 1. With an argument, "hacked" gives 2, "offline" 3 and
        // "virus" 4; any other word gives 0. The comparison is case-sensitive, so "Virus" also
        // gives 0.
        state = args[1] == "hacked" ? 2 : args[1] == "offline" ? 3 : args[1] == "virus" ? 4 : 0;
    }
    if (gGameObjectManager == nullptr) {
        return;
    }
    GameObject* building = gGameObjectManager->FindNearestObject(
        mEye, static_cast<uint32_t>(ObjectClassId::Building));
    if (building == nullptr) {
        return;
    }
    // Checked after the search, so this message appears only when a building was found but no host
    // is installed.
    if (mBuildingHost == nullptr) {
        klog::Info("KorvaneEngine", "BuildingChange", "No client buildings to change");
        return;
    }
    mBuildingHost->SetInteriorState(*building, false, state);
}

// The same command starts and stops the test. Each start makes a new object with one draw from the
// global random generator, which moves that generator on.
void KorvaneEngine::ToggleStressTest() {
    if (mStressTest != nullptr) {
        mStressTest.reset();
        return;
    }
    mStressTest = std::make_unique<StressTest>(CRandom::Global().Next());
}

void KorvaneEngine::RunCommand(const std::string& line) {
    // An installed runner replaces the console parser completely; the line does not go to both.
    if (mRunCommand) {
        mRunCommand(line);
        return;
    }
    // The lines are our own; they run as tokens, never as a format.
    if (CommandParser* parser = CommandParser::GetGlobal()) {
        (void)parser->ExecuteText(line);
    }
}

// Without a hook the key passes through unchanged. With one, its answer is used as it is, and 0
// means the key is dropped.
int KorvaneEngine::FilterKeyDown(int key) {
    return mHook != nullptr ? mHook->FilterKey(key, true) : key;
}

int KorvaneEngine::FilterKeyUp(int key) {
    return mHook != nullptr ? mHook->FilterKey(key, false) : key;
}

// Splits both numbers into digits and changes only the clock textures whose digit differs from the
// one last recorded.
void KorvaneEngine::SetCountdownDigits(int32_t high, int32_t low) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    engine3d::MyThunk* thunk = engine != nullptr ? engine->GetThunk() : nullptr;
    // The materials are looked up once. While there is no engine or thunk the flag stays false, so
    // a later call tries again.
    if (!mClockReady && thunk != nullptr) {
        for (int i = 0; i < 4; ++i) {
            mClockMaterials[size_t(i)] =
                thunk->LocateMaterial(InternName(FILE_LOCAL::kClockMaterials[i]));
        }
        mClockReady = true;
    }
    // Keeps every quotient below to a single digit: 120 becomes 99 and -5 becomes 0.
    high = std::clamp(high, 0, 99);
    low = std::clamp(low, 0, 99);
    // Follows the order of kClockMaterials, so index i means the same place in both. High 7 and
    // low 42 give 2, 4, 7, 0.
    const int32_t digits[4] = {low % 10, low / 10, high % 10, high / 10};
    for (size_t i = 0; i < 4; ++i) {
        if (digits[i] == mShownDigits[i]) {
            continue;
        }
        mShownDigits[i] = digits[i];
        if (thunk == nullptr) {
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "clock_%d", digits[i]);
        auto* texture = engine3d::Validate::Get<engine3d::Texture>(
            thunk->LocateTexture(InternName(name)), "SetCountdownDigits");
        // A missing texture leaves the material as it was. The engine needs no check here, because
        // a thunk can only have come from an engine.
        if (texture != nullptr) {
            (void)engine->ForceTexture(mClockMaterials[i], 1, texture);
        }
    }
}

// Gives a null handle when there is no map manager, as the next getter does, so callers must check
// the handle.
engine3d::E3DHandle KorvaneEngine::GetMainQuadTree() const {
    return mMapManager != nullptr ? mMapManager->GetObjectTree() : engine3d::E3DHandle();
}

engine3d::E3DHandle KorvaneEngine::GetSingleQuadTree() const {
    return mMapManager != nullptr ? mMapManager->GetGenericTree() : engine3d::E3DHandle();
}

TiledMapHelper* KorvaneEngine::GetTiledMap() const {
    return mMapManager != nullptr ? mMapManager->GetTiledMapHelper() : nullptr;
}

// Only the first three letters count, in any case: "MAP05" and "ugd01" are tiled, "ma" and a null
// name are not.
bool KorvaneEngine::IsTiledName(StringRef mapName) {
    return !mapName.IsNull() && (strncasecmp(mapName.c_str(), "map", 3) == 0 ||
                                 strncasecmp(mapName.c_str(), "ugd", 3) == 0);
}

bool KorvaneEngine::IsTiledMap() const {
    return mMapManager != nullptr && IsTiledName(mMapManager->GetMapName());
}

float KorvaneEngine::GetMapBaseHeight() const {
    return mMapManager != nullptr ? mMapManager->GetWaterLevel() : 8.0f;
}
