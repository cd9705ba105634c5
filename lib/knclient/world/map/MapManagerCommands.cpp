// The map commands: objects the map's command lists place, links to
// building scripts and objects placed relative to the linked one.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "knclient/world/map/MapManager.h"
#include "knclient/world/map/TiledMapHelper.h"
#include "knshare/OwnedBatchFile.h"
#include "knshare/zones/MapName.h"

namespace {
namespace FILE_LOCAL {

// Command word included.
constexpr size_t kMinExactTokens = 12;
// Exactly 13 tokens means args[12] is a proper name; any other accepted count leaves the name
// null.
constexpr size_t kExactTokensWithName = 13;
constexpr size_t kGameObjectTokens = 13;
constexpr size_t kAddStaticTokens = 2;
constexpr size_t kLinkTokens = 3;
// Command word, mesh, three coordinates, three tokens that RelativeObject doesn't read, and three
// angles.
constexpr size_t kRelativeTokens = 11;

// Ground cover the engine front draws itself.
constexpr const char* kEngineGroundCover[] = {"earthshruba", "earthshrubb", "earthshrubc",
                                              "earthshrubd"};

struct LinkPrefix {
    const char* text;
    size_t length;
};
// The entry's index also picks its counter in linkCounters_, which has two elements, so another
// prefix needs another counter. The lengths must equal the text lengths.
constexpr LinkPrefix kLinkPrefixes[] = {{"orbital_building", 16}, {"vt_building", 11}};

// Text that isn't a number gives 0 rather than an error, so a malformed token still places its
// object.
float Number(const std::string& token) {
    return std::strtof(token.c_str(), nullptr);
}

// Parsing stops at the first character that isn't a digit, so "90.7" gives 90.
int32_t Integer(const std::string& token) {
    return int32_t(std::strtol(token.c_str(), nullptr, 10));
}

// Position, scale and angles of a kne_exactobject or kne_gameobject line.
struct ObjectPlacement {
    Vector3d position, scale;
    int32_t angles[3];
};

// Reads up to args[11] without checking, so callers must have made sure of at least 12 tokens.
ObjectPlacement ReadPlacement(const ArgList& args) {
    ObjectPlacement p{};
    (void)Integer(args[2]);  // the id token is read and not used
    p.position = Vector3d(Number(args[3]), Number(args[4]), Number(args[5]));
    p.scale = Vector3d(Number(args[6]), Number(args[7]), Number(args[8]));
    for (int i = 0; i < 3; ++i) {
        p.angles[i] = Integer(args[size_t(9 + i)]);
    }
    return p;
}

}  // namespace FILE_LOCAL
}  // namespace

// True means the id is known, not that anything was done: handlers drop lines with a wrong token
// count silently.
bool MapManager::HandleCommand(int id, const ArgList& args) {
    switch (id) {
        case kExactObject:
            ExactObject(args);
            break;
        case kGameObject:
            GameObjectCommand(args);
            break;
        case kAddStatic:
            AddStatic(args);
            break;
        case kLink:
            Link(args);
            break;
        case kRelativeObject:
            RelativeObject(args);
            break;
        case kEnableEditor:
            EnableEditor();
            break;
        case kScriptObject:
            break;
        case kScriptNearest:
            if (helper_ != nullptr) {
                // Becomes -1 when no script object is in range.
                helper_->selected = FindNearestScriptObject();
            }
            break;
        case kScriptComeHere:
            ScriptComeHere();
            break;
        case kScriptDelete:
            ScriptDelete();
            break;
        case kScriptSave:
            ScriptSave();
            break;
        default:
            return false;
    }
    return true;
}

// Works in two ways by stage: while the object lists run, the object is queued in pending_; at
// other times it is loaded and added to the object tree at once.
void MapManager::ExactObject(const ArgList& args) {
    if (args.size() < FILE_LOCAL::kMinExactTokens) {
        return;
    }
    const StringRef mesh = InternName(args[1].c_str());
    for (const char* cover : FILE_LOCAL::kEngineGroundCover) {
        if (mesh == InternName(cover)) {
            return;
        }
    }
    FILE_LOCAL::ObjectPlacement p = FILE_LOCAL::ReadPlacement(args);
    p.position.x += mapOffset_[0];
    p.position.y += mapOffset_[1];
    const StringRef properName = args.size() == FILE_LOCAL::kExactTokensWithName
                                     ? InternName(args[12].c_str())
                                     : StringRef();
    // Queuing loads no mesh, so a long list costs little while it is read.
    if (stage_ == kObjectLists) {
        PlacedObjectRecord record(mesh, kExactKind, p.position, p.scale, p.angles);
        record.properName = properName;
        pending_.push_back(record);
        return;
    }
    engine3d::Engine3d* engine = Engine();
    bool loadedNow = false;
    // The mesh load stands last in the chain, so a call refused for another reason loads nothing.
    // A map with a generic tree takes no objects this way.
    if (engine == nullptr || helper_ == nullptr || objectTree_.IsNull() || !genericTree_.IsNull() ||
        engine->LoadMeshSystem(mesh, loadedNow).IsNull()) {
        return;
    }
    // AddObject returns the guid to use next, so the result has to be stored or later objects
    // would reuse this one.
    nextExactGuid_ = helper_->AddObject(objectTree_, mesh, nextExactGuid_, p.position, p.scale,
                                        p.angles, properName, StringRef());
}

void MapManager::GameObjectCommand(const ArgList& args) {
    // Unlike ExactObject there is no immediate path: outside the list stage the line is ignored.
    if (args.size() != FILE_LOCAL::kGameObjectTokens || stage_ != kObjectLists) {
        return;
    }
    FILE_LOCAL::ObjectPlacement p = FILE_LOCAL::ReadPlacement(args);
    p.position.x += mapOffset_[0];
    p.position.y += mapOffset_[1];
    PlacedObjectRecord record(InternName(args[1].c_str()), kExactKind, p.position, p.scale,
                              p.angles);
    // The record shares kExactKind with plain exact objects; the type set here is what tells the
    // two apart.
    record.gameObjectType = InternName(args[12].c_str());
    pending_.push_back(record);
}

void MapManager::AddStatic(const ArgList& args) {
    engine3d::Engine3d* engine = Engine();
    if (args.size() != FILE_LOCAL::kAddStaticTokens || engine == nullptr || helper_ == nullptr) {
        return;
    }
    const StringRef mesh = InternName(args[1].c_str());
    // One unit along x from the viewer. The height of 1000 only serves the ground query and is
    // replaced below.
    Vector3d position(viewerPosition_.x + 1.0f, viewerPosition_.y, 1000.0f);
    float ground = 0.0f;
    Vector3d normal;
    if (!engine->GetWorldGroundZ(position, ground, normal)) {
        return;
    }
    bool loadedNow = false;
    const E3DHandle system = engine->LoadMeshSystem(mesh, loadedNow);
    if (system.IsNull()) {
        return;
    }
    // The bound is relative to the mesh origin: with ground at 50 and low.z at -2, the origin goes
    // to 52.
    Vector3d low, high;
    (void)engine->GetMeshSystemBound(system, low, high);
    // The mesh's lowest point stands on the ground.
    position.z = ground - low.z;
    const int32_t still[3] = {0, 0, 0};
    nextStaticGuid_ = helper_->AddObject(objectTree_, mesh, nextStaticGuid_, position,
                                         Vector3d(1, 1, 1), still, StringRef(), StringRef());
}

void MapManager::Link(const ArgList& args) {
    if (args.size() != FILE_LOCAL::kLinkTokens) {
        return;
    }
    const StringRef objectName = InternName(args[1].c_str());
    // The script name becomes a batch file name: the map-name rule holds.
    if (!IsValidMapName(args[2])) {
        klog::Warning("MapManager", "Link",
                      "Refused a linked script name that is not 1 to %zu letters, digits or "
                      "underscores",
                      kMaxMapNameLength);
        return;
    }
    const auto found = named_.find(objectName);
    // An unknown object ends the command before MakeLinkScriptName runs, so no counter moves for
    // it.
    if (found == named_.end()) {
        return;
    }
    // Set before the batch file runs, because RelativeObject takes its matrix and angles from this
    // record. It stays in force until the next successful link.
    linkRecord_ = found->second;
    (void)RunOwnedBatchFile(*this, MakeLinkScriptName(args[2].c_str()) + ".lst");
}

// Not a plain query: a call with a known prefix advances that prefix's counter. The stem keeps the
// prefix and three more characters, so the first "orbital_building_ab_7" becomes
// "orbital_building_ab_1" and a following "orbital_building_cd_2" becomes "orbital_building_cd_2",
// as both share one counter.
std::string MapManager::MakeLinkScriptName(const char* scriptName) {
    for (size_t i = 0; i < std::size(FILE_LOCAL::kLinkPrefixes); ++i) {
        const FILE_LOCAL::LinkPrefix& prefix = FILE_LOCAL::kLinkPrefixes[i];
        if (strncasecmp(scriptName, prefix.text, prefix.length) == 0) {
            ++linkCounters_[i];
            const std::string stem(scriptName,
                                   std::min(std::strlen(scriptName), prefix.length + 3));
            return stem + "_" + std::to_string(linkCounters_[i]);
        }
    }
    // Names without a known prefix run under their own name, and repeated links share one file.
    return scriptName;
}

void MapManager::RelativeObject(const ArgList& args) {
    if (args.size() != FILE_LOCAL::kRelativeTokens) {
        return;
    }
    const StringRef mesh = InternName(args[1].c_str());
    const Vector3d local(FILE_LOCAL::Number(args[2]), FILE_LOCAL::Number(args[3]),
                         FILE_LOCAL::Number(args[4]));
    int32_t angles[3];
    for (int i = 0; i < 3; ++i) {
        // Angles add to those of the linked object: 90 in the line on a parent at 180 gives 270.
        angles[i] = FILE_LOCAL::Integer(args[size_t(8 + i)]) + linkRecord_.orientation[i];
    }
    Vector3d world = linkRecord_.matrix.TransformPoint(local);
    // Meshes named "ext_" follow the terrain instead of the parent's height. If no ground is
    // found, the transformed height stays.
    if (strncasecmp(mesh.c_str(), "ext_", 4) == 0) {
        float ground = 0.0f;
        Vector3d normal;
        engine3d::Engine3d* engine = Engine();
        if (engine != nullptr && engine->GetWorldGroundZ(world, ground, normal)) {
            world.z = ground;
        }
    }
    pending_.push_back(PlacedObjectRecord(mesh, kRelativeKind, world, Vector3d(1, 1, 1), angles));
}
