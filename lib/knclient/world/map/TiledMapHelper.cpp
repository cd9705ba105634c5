/*
 * Places map objects in the engine's trees, repeating them over every tile when the map is made of
 * equal tiles, and keeps the list of script objects. The constructor picks the tile layout by map
 * name and runs the map's script list, whose lines arrive in HandleCommand and become records.
 * CreateScriptObjects later turns those records into game objects with fresh guids, again once per
 * tile. The tile settings chosen at construction drive both kinds of placement.
 */
#include "knclient/world/map/TiledMapHelper.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FileLocal.h"
#include "core/LocalGuidFactory.h"
#include "core/diagnostics/Log.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dAliases.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knshare/GroundCoverToGameObject.h"
#include "knshare/OwnedBatchFile.h"
#include "knshare/zones/MapName.h"

namespace {
namespace FILE_LOCAL {

struct TileLayout {
    const char* name;
    bool prefix;  // matches names that begin with it
    int32_t across, down;
    float size;
};

// The first match wins. The three tiled layouts all span 8192 units, such as 8 x 1024, while "ugd"
// maps have a single tile and so count as untiled.
constexpr TileLayout kLayouts[] = {
    {"ugd", true, 1, 1, 3072.0f},
    {"map14", false, 8, 8, 1024.0f},
    {"map15", false, 2, 2, 4096.0f},
    {"map16", false, 4, 4, 2048.0f},
};

enum CommandId { kScriptObject = 0 };

// "scriptobject" name type x y z heading
constexpr size_t kScriptObjectTokens = 7;

const Vector3d kUnitScale{1, 1, 1};

}  // namespace FILE_LOCAL
}  // namespace

// Writes the record as the same line that HandleCommand reads, with the heading turned back into
// degrees. Numbers are rounded to two decimals, so finer detail does not survive a round trip.
std::string ScriptObjectRecord::Format() const {
    // Sized to the line: names from the script list may be long.
    const auto print = [this](char* out, size_t size) {
        return std::snprintf(out, size, "scriptobject %s %s %0.2f %0.2f %0.2f %0.2f", name.c_str(),
                             type.c_str(), double(position.x), double(position.y),
                             double(position.z),
                             double(float(orientation[2]) * TiledMapHelper::kDegreesPerUnit));
    };
    // With no buffer and size 0, snprintf only returns the length needed; the second call writes
    // into a string of that size.
    const int length = print(nullptr, 0);
    if (length <= 0) {
        return {};
    }
    // One byte more for the terminator that snprintf writes, cut off again by the resize.
    std::string text(size_t(length) + 1, '\0');
    (void)print(text.data(), text.size());
    text.resize(size_t(length));
    return text;
}

TiledMapHelper::TiledMapHelper(StringRef mapName_) : mapName(mapName_) {
    for (const FILE_LOCAL::TileLayout& layout : FILE_LOCAL::kLayouts) {
        // The prefix test compares three characters, so a prefix row needs a name of exactly that
        // length.
        const bool match = layout.prefix ? strncasecmp(mapName.c_str(), layout.name, 3) == 0
                                         : strcasecmp(mapName.c_str(), layout.name) == 0;
        if (match) {
            tiled = layout.across > 1;
            tilesAcross = layout.across;
            tilesDown = layout.down;
            tileSize = layout.size;
            break;
        }
    }
    // Registered before the list runs, because the list's lines are this command.
    RegisterCommand(InternName("scriptobject"), FILE_LOCAL::kScriptObject);
    // The name becomes part of a file name: only a checked one is used, and
    // only as the batch command's argument.
    if (IsValidMapName(mapName.c_str())) {
        (void)RunOwnedBatchFile(*this, std::string("script_") + mapName.c_str() + ".lst");
    }
}

TiledMapHelper::~TiledMapHelper() = default;

// A line with the wrong number of words is refused before an id is used up. Words that are not
// numbers are read as 0 by strtof.
bool TiledMapHelper::HandleCommand(int id, const ArgList& args) {
    if (id != FILE_LOCAL::kScriptObject || args.size() != FILE_LOCAL::kScriptObjectTokens) {
        return false;
    }
    ScriptObjectRecord object;
    object.name = InternName(args[1].c_str());
    object.type = InternName(args[2].c_str());
    object.id = nextScriptId++;
    object.position =
        Vector3d(std::strtof(args[3].c_str(), nullptr), std::strtof(args[4].c_str(), nullptr),
                 std::strtof(args[5].c_str(), nullptr));
    // Truncated toward zero, as the angle conversions always were.
    object.orientation[2] =
        int32_t(std::strtof(args[6].c_str(), nullptr) * TiledMapHelper::kUnitsPerDegree);
    scriptObjects.push_back(object);
    return true;
}

// Returns the guid for the caller's next object. Most failures still use up the number, which
// keeps later guids unchanged; only a position off the tile on a tiled map gives the same guid
// back. The proper name and ground cover type are applied on the untiled path alone.
int32_t TiledMapHelper::AddObject(E3DHandle tree, StringRef meshName, int32_t guid,
                                  const Vector3d& position, const Vector3d& scale,
                                  const int32_t orientation[3], StringRef properName,
                                  StringRef groundCoverType) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (engine == nullptr) {
        return guid + 1;
    }
    if (tiled) {
        engine3d::aliases::PE_AddMeshName(*engine, meshName);
        // The position is relative to one tile, so the limit is the tile size and not the whole
        // map; both edges are accepted.
        if (position.x < 0 || position.x > tileSize || position.y < 0 || position.y > tileSize) {
            klog::Error("TiledMapHelper", "AddObject",
                        "Failed to Add: %s at Position: %0.2f, %0.2f, %0.2f it's off the mapsize "
                        "of %0.2f",
                        meshName.c_str(), double(position.x), double(position.y),
                        double(position.z), double(tileSize));
            return guid;
        }
        int32_t k = 0;
        for (int32_t row = 0; row < tilesDown; ++row) {
            for (int32_t column = 0; column < tilesAcross; ++column, ++k) {
                // On map14 an object at (100, 50) has its copy for column 2, row 1 at (2148,
                // 1074). That copy is k = 10, and its guid is ten strides above the first, which
                // keeps the copies' guids apart.
                const Vector3d at(position.x + float(column) * tileSize,
                                  position.y + float(row) * tileSize, position.z);
                (void)engine->AddQuadTree(tree, meshName, guid + k * kTileGuidStride, at, scale,
                                          orientation);
            }
        }
        return guid + 1;
    }
    bool loadedNow = false;
    if (engine->LoadMeshSystem(meshName, loadedNow).IsNull()) {
        klog::Error("TiledMapHelper", "AddObject",
                    "Failed to Add: %s at Position: %0.2f, %0.2f, %0.2f unable to locate mesh "
                    "system",
                    meshName.c_str(), double(position.x), double(position.y), double(position.z));
        return guid + 1;
    }
    engine3d::aliases::PE_AddMeshName(*engine, meshName);
    // A refused object returns here, so no name or ground cover type is registered for a guid that
    // is not in the tree.
    if (!engine->AddQuadTree(tree, meshName, guid, position, scale, orientation)) {
        klog::Error("TiledMapHelper", "AddObject",
                    "Failed to Add Known MeshSystem to Quadtree???: %s at Position: %0.2f, %0.2f, "
                    "%0.2f it's off the mapsize of %0.2f",
                    meshName.c_str(), double(position.x), double(position.y), double(position.z),
                    double(tileSize));
        return guid + 1;
    }
    // A proper name takes precedence: the ground cover type is recorded only for objects without
    // one.
    if (!properName.IsNull()) {
        (void)engine->SetProperName(tree, guid, properName);
    } else if (!groundCoverType.IsNull()) {
        // An entry already there for the guid stays.
        (void)GroundCoverToGameObject::GetInstance()->Add(guid, groundCoverType);
    }
    return guid + 1;
}

void TiledMapHelper::AddScriptObjectMarker(const ScriptObjectRecord& object) {
    engine3d::Engine3d* engine = engine3d::Engine3d::Instance();
    if (editorTree.IsNull() || engine == nullptr) {
        return;
    }
    bool loadedNow = false;
    const StringRef marker = engine->LoadMeshSystem(object.type, loadedNow).IsNull()
                                 ? InternName("bolt_driver")
                                 : object.type;
    (void)engine->AddQuadTree(editorTree, marker, object.id, object.position,
                              FILE_LOCAL::kUnitScale, object.orientation);
}

// Also draws a sphere at every script object, the chosen one in its own colour. The returned
// reference is to a member that the next call overwrites.
const std::string& TiledMapHelper::DescribeSelection() {
    selectionText.clear();
    ScriptObjectRecord* chosen = GetSelected();
    if (chosen == nullptr) {
        selectionText = "None selected";
        return selectionText;
    }
    if (engine3d::Engine3d* engine = engine3d::Engine3d::Instance()) {
        for (const ScriptObjectRecord& object : scriptObjects) {
            engine->DrawSphere(object.position, 2.0f, &object == chosen ? 0xffff00u : 0x808080u,
                               0.00001f);
        }
    }
    selectionText = chosen->Format();
    return selectionText;
}

// The pointer leads into scriptObjects, so adding a record may invalidate it.
ScriptObjectRecord* TiledMapHelper::GetSelected() {
    // The negative test comes first, since a negative index cast to size_t would become a huge
    // number.
    if (selected < 0 || size_t(selected) >= scriptObjects.size()) {
        return nullptr;
    }
    return &scriptObjects[size_t(selected)];
}

// Makes one game object per record and tile, each with its own guid: on map14 a record yields 64.
// If a creation fails, the loop goes on with the next tile.
void TiledMapHelper::CreateScriptObjects(GameObjectManager& manager,
                                         LocalGuidFactoryInterface& allocator) {
    const int32_t across = tiled ? tilesAcross : 1;
    const int32_t down = tiled ? tilesDown : 1;
    for (const ScriptObjectRecord& object : scriptObjects) {
        for (int32_t row = 0; row < down; ++row) {
            for (int32_t column = 0; column < across; ++column) {
                const uint16_t guid = allocator.Allocate();
                GameObject* created = manager.CreateGameObject(object.type, guid, 0);
                if (created == nullptr) {
                    continue;
                }
                // On an untiled map row and column stay 0, so the tile size has no effect on the
                // position.
                created->SetPosition(Vector3d(object.position.x + float(column) * tileSize,
                                              object.position.y + float(row) * tileSize,
                                              object.position.z));
                created->SetOrientation(object.orientation[0], object.orientation[1],
                                        object.orientation[2]);
                created->SetScale(1.0f, 1.0f, 1.0f);
            }
        }
    }
}
