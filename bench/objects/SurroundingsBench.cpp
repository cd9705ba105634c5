// The player's surroundings over the session's own object manager on an
// engine on the recording device, each beside what one would write without
// the grid or the search tree:
//   - the force-field grid's rebuild with 50 standing fields (25 spawn
//     vehicles, 25 shield domes), beside laying the same cells into a
//     std::map;
//   - the field test of 1,000 objects, beside testing each object against
//     every field's sphere;
//   - one nearby-object scan over 400 candidates within reach of the player
//     (and 600 objects far away), beside a linear walk over all 1,000
//     objects keeping the nearest of each class.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/GameClock.h"
#include "core/files/AsciiDatabaseReader.h"
#include "core/files/Resource.h"
#include "core/text/CommandParser.h"
#include "game_engine/Engine3d.h"
#include "game_engine/world/RangeSearchManager.h"
#include "knclient/game/objects/ClientForceFieldManager.h"
#include "knclient/game/objects/ClientGameObject.h"
#include "knclient/game/objects/ClientGameObjectManager.h"
#include "knclient/game/objects/ClientObjectLink.h"
#include "knclient/game/objects/NearbyObjectProcessor.h"
#include "knclient/game/objects/VehiclePort.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knobjects/shared/buildings/generators/ShieldGenerator.h"
#include "knobjects/shared/properties/PropertiesManager.h"
#include "knobjects/shared/registry/GameObject.h"
#include "support/Ratios.h"
#include "support/RecordingEngine.h"

namespace {

// Every vehicle is a spawn vehicle and every field stands.
class FieldLink : public ClientObjectLink, public VehiclePort {
public:
    // The link answers as the port of whatever object is asked about, so no per-vehicle port has
    // to be built and all vehicles report the same kind and a standing field.
    VehiclePort& VehicleOf(GameObject&) override { return *this; }
    int32_t GetVehicleKind() override { return 0; }
    bool IsForceFieldUp(GameObject&) override { return true; }
};

// BM_FieldRebuild compares the grid's count with kFieldVehicles + kDomes, and BM_NearbyScan
// refuses to run with fewer finds than kCandidates, so changing a count here changes those checks
// too. The layouts in Scene assume rows of 10 fields, 40 mines and 20 candidates.
constexpr int kFieldVehicles = 25;
constexpr int kDomes = 25;
constexpr int kHiddenTested = 1000;
constexpr int kCandidates = 400;
constexpr int kFarObjects = 600;
const Vector3d kPlayerAt(2000.0f, 2000.0f, 0.0f);

// The world the benchmarks of this program share. The constructor goes from records on disk to
// engine, game, objects and search tree, each step needing the one before, and the destructor
// undoes them in reverse. Nothing resets it between benchmarks, so a benchmark that moved or
// removed objects would change the figures of those after it.
struct Scene {
    Scene() {
        const std::filesystem::path& folder = rig.folder;
        std::filesystem::create_directories(folder / "game_objects");
        // One file per record, each with its keys, as the records are kept.
        const char* const types[][4] = {
            {"mine", "he_mine", "", ""},
            {"field_truck", "vehicle", "radius 20", ""},
            {"dome_gen", "shield_generator", "shield_radius 30", "radius 40"},
            {"avatar", "avatar", "maxhealth 100", ""},
            {"door", "door", "", ""},
            {"med", "medical_terminal", "", ""},
            {"zone", "warp_zone", "", ""},
            {"tube", "respawn_tube", "", ""},
        };
        // Each row gives one file of add_resource and add_property lines; blank columns are
        // skipped. The field_truck row, for instance, ends with "add_property field_truck radius
        // 20". The stream closes at the end of each pass, so the records are complete on disk
        // before the database is pointed at the folder.
        for (const auto& [name, type, more, last] : types) {
            std::ofstream records(folder / "game_objects" /
                                  (std::string("game_objects_") + name + ".lst"));
            records << "add_resource " << name << "\nadd_property " << name << " type " << type
                    << "\nadd_property " << name << " meshsequence none\n";
            for (const char* keys : {more, last}) {
                if (*keys != '\0') {
                    records << "add_property " << name << " " << keys << "\n";
                }
            }
        }
        AsciiDatabaseReader::SetLooseText(true);
        PropertiesManager::SetGameObjectsDatabase(
            std::make_unique<Resource>(InternName("game_objects"), folder.string()));
        rig.StartEngine();
        game = std::make_unique<KorvaneGame>();
        game->SetClientObjects(&link);
        (void)game->CreateObjectManager();
        manager = game->GetOwnedObjectManager();
        fields = game->GetForceFields();
        (void)rig.engine->SetUniverse("map01", manager->GetSpherePackFactory(), {}, {}, {});
        // One counter runs through all objects: fields take 1 to 50, mines 51 to 1050, the player
        // 1051 and the rest 1052 to 2051. It advances even when creation fails, so later guids
        // don't shift. Starting at 1 leaves 0 free for BM_IsHiddenLinear to mean "in no field".
        uint16_t guid = 1;
        // Fields on a 10 x 5 grid 100 units apart: vehicles, then domes.
        for (int i = 0; i < kFieldVehicles + kDomes; ++i) {
            // The first 25 are vehicles, the rest domes. For i = 27 this makes a dome at (800,
            // 300).
            const bool dome = i >= kFieldVehicles;
            GameObject* field = Make(
                dome ? "dome_gen" : "field_truck", guid++,
                Vector3d(100.0f + float(i % 10) * 100.0f, 100.0f + float(i / 10) * 100.0f, 0.0f));
            if (field != nullptr) {
                // Switching off first makes the second call a change from inactive to active,
                // whatever state creation left the object in.
                field->SetActive(false);
                field->SetActive(true);
                fieldObjects.push_back(field);
            }
        }
        // The tested objects (mines: the generic class's clock pool holds
        // only 512) on a 40 x 25 grid over the fields.
        for (int i = 0; i < kHiddenTested; ++i) {
            // The mines span x 60 to 1035 and y 60 to 540, a little past the field centres (100 to
            // 1000 and 100 to 500) on each side, so some stand inside a field and others between
            // fields.
            GameObject* mine =
                Make("mine", guid++,
                     Vector3d(60.0f + float(i % 40) * 25.0f, 60.0f + float(i / 40) * 20.0f, 0.0f));
            // Only objects with a client side are kept, which is why the field tests count their
            // items from tested.size() and not from kHiddenTested.
            if (ClientGameObject* client = ClientGameObject::Of(mine)) {
                tested.push_back(client);
            }
        }
        // The player with 400 doors, terminals, warp zones and tubes round it,
        // 1.2 units apart, and 600 more of them a kilometre away.
        player = Make("avatar", guid++, kPlayerAt);
        if (player != nullptr) {
            player->SetActive(true);
            game->SetPlayerObject(player, 0, 0);
        }
        game->SetStateBit(KorvaneGame::kBitOffline);
        const char* const kinds[] = {"door", "med", "zone", "tube"};
        for (int i = 0; i < kCandidates + kFarObjects; ++i) {
            // Both groups use the same 20 x 20 pattern, since k wraps at 400: object 400 has the
            // offsets of object 0 with 1000 added to x. The pattern runs from -11.4 to +11.4
            // around the player on both axes, which puts its corners about 16.1 units away; the
            // search radius has to exceed that for the near group to be found whole.
            const float away = i < kCandidates ? 0.0f : 1000.0f;
            const int k = i % kCandidates;
            GameObject* object = Make(kinds[i % 4], guid++,
                                      Vector3d(kPlayerAt.x - 11.4f + float(k % 20) * 1.2f + away,
                                               kPlayerAt.y - 11.4f + float(k / 20) * 1.2f, 0.0f));
            if (object != nullptr) {
                everything.push_back(object);
            }
        }
        // The search tree takes in the packs as the engine rebuilds it.
        rig.engine->GetRangeSearch().RequestRebuild();
        (void)rig.engine->UpdateSearchAndPhysics(0.0f);
        GameClock::Get()->Update();
    }
    ~Scene() {
        // The player is taken out of the game while both still exist. The game then goes before
        // the engine it runs on, and the records go last because the objects were made from them.
        game->SetPlayerObject(nullptr, 0, 0);
        game.reset();
        rig.StopEngine();
        PropertiesManager::DestroyGameObjectsDatabase();
    }
    // Creates an object and places it at once. Returns null if the manager makes none, so callers
    // check before keeping the pointer.
    GameObject* Make(const char* type, uint16_t guid, const Vector3d& at) {
        GameObject* object = manager->CreateGameObject(StringRef(type), guid, 0);
        if (object != nullptr) {
            object->SetPosition(at);
        }
        return object;
    }

    CommandParser console;
    // Declared ahead of game, as is link, whose address the game is given, so both would outlive
    // it even without the explicit reset in the destructor.
    benchsupport::RecordingEngine rig{"korvane_surroundings_bench"};
    FieldLink link;
    std::unique_ptr<KorvaneGame> game;
    // This pointer and those below are borrowed: they come from the game or its manager and must
    // not be used after game.reset().
    ClientGameObjectManager* manager = nullptr;
    ClientForceFieldManager* fields = nullptr;
    GameObject* player = nullptr;
    std::vector<GameObject*> fieldObjects;
    std::vector<ClientGameObject*> tested;
    std::vector<GameObject*> everything;
};

// Made on first use and destroyed by main before the process's statics go:
// the manager's teardown logs, and the log's per-thread buffer is gone by
// the time function-local statics are destroyed.
std::unique_ptr<Scene> gScene;

// Built on the first call and reused afterwards. The library may run a benchmark function several
// times while it settles on an iteration count, and this keeps the setup from being repeated. The
// call comes before the timed loop in each benchmark.
Scene& TheScene() {
    if (!gScene) {
        gScene = std::make_unique<Scene>();
    }
    return *gScene;
}

// The class id is checked before the downcast; any other object is taken for a vehicle, so only
// entries of fieldObjects should be passed in.
float FieldRadius(const GameObject& field) {
    return field.GetTypeId() == ObjectClassId::ShieldGenerator
               ? static_cast<const ShieldGenerator&>(field).GetShieldRadius()
               : ClientForceFieldManager::kVehicleRadius;
}

void BM_FieldRebuild(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.fields->Rebuild();
    }
    // Read after the timed loop, so it describes the last rebuild. A short count fails the run
    // instead of reporting a rate for less work than the peer does.
    const int laid = scene.fields->GetVehicleFieldCount() + scene.fields->GetDomeCount();
    if (laid != kFieldVehicles + kDomes) {
        state.SkipWithError("not every field was laid");
    }
    state.counters["fields"] = laid;

    state.counters["cells"] = static_cast<double>(scene.fields->GetCellCount());
    state.SetItemsProcessed(state.iterations() * laid);
}
BENCHMARK(BM_FieldRebuild);

// The same cells (every sample step the grid takes) laid into an ordered map.
void BM_FieldRebuildStdMap(benchmark::State& state) {
    Scene& scene = TheScene();
    std::map<int32_t, uint16_t> cells;
    for (auto _ : state) {
        // Clearing frees the map's nodes, so each pass pays for allocating them again.
        cells.clear();
        for (GameObject* field : scene.fieldObjects) {
            const float r = FieldRadius(*field);
            // Written as a negated test so that NaN is skipped along with zero and negatives. A
            // dome of radius 0 would otherwise give a step of 0, and the loops below would never
            // end.
            if (!(r > 0.0f)) {
                continue;
            }
            // The samples run over a square around the centre, from r + 0.5 down to no further
            // than -r on each axis. With r = 30 the extent is 60.5 and the step 19.8, if kCellSize
            // is not smaller, so u takes 60.5, 40.7, 20.9 and 1.1, which are offsets of +30.5,
            // +10.7, -9.1 and -28.9.
            const float extent = 2.0f * r + 0.5f;
            const float step = field->GetTypeId() == ObjectClassId::ShieldGenerator
                                   ? std::min(2.0f * r * 0.33f, ClientForceFieldManager::kCellSize)
                                   : ClientForceFieldManager::kCellSize;
            const Vector3d& c = field->GetPosition();
            for (float u = extent; u >= 0.0f; u -= step) {
                for (float v = extent; v >= 0.0f; v -= step) {
                    // Where fields overlap, the later one in fieldObjects takes the cell.
                    cells[ClientForceFieldManager::CellKey(c.x + u - r, c.y + v - r)] =
                        field->GetGuid();
                }
            }
        }
        benchmark::DoNotOptimize(cells.size());
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.fieldObjects.size()));
}
BENCHMARK(BM_FieldRebuildStdMap);

void BM_IsHiddenByField(benchmark::State& state) {
    Scene& scene = TheScene();
    // Lays the fields before timing starts, so this benchmark doesn't depend on BM_FieldRebuild
    // having run, as under a filter.
    scene.fields->Rebuild();
    int hidden = 0;
    for (auto _ : state) {
        // Reset each pass so that the counter reports the objects hidden in one pass, not a sum
        // over iterations.
        hidden = 0;
        for (ClientGameObject* object : scene.tested) {
            hidden += scene.fields->IsHiddenByField(*object) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hidden);
    }
    if (hidden == 0) {
        state.SkipWithError("no object was hidden: the fields were not laid");
    }
    state.counters["hidden"] = hidden;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.tested.size()));
}
BENCHMARK(BM_IsHiddenByField);

// Each object against every field's sphere in the plane.
void BM_IsHiddenLinear(benchmark::State& state) {
    // The first field that contains the object ends its search, so a hidden object is cheaper than
    // one in the open, which is tested against all the fields. Height is ignored and the edge
    // counts as outside. With a dome of radius 30 at (600, 300), the mine at (585, 300) is in, as
    // 225 < 900, and the one at (635, 300) is out, as 1225 > 900.
    Scene& scene = TheScene();
    int hidden = 0;
    for (auto _ : state) {
        hidden = 0;
        for (ClientGameObject* object : scene.tested) {
            const Vector3d& p = object->GetGameObject()->GetPosition();
            uint16_t in = 0;
            for (GameObject* field : scene.fieldObjects) {
                const float r = FieldRadius(*field);
                const float dx = p.x - field->GetPosition().x;
                const float dy = p.y - field->GetPosition().y;
                if (dx * dx + dy * dy < r * r) {
                    in = field->GetGuid();
                    break;
                }
            }
            hidden += in != 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(hidden);
    }
    state.counters["hidden"] = hidden;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.tested.size()));
}
BENCHMARK(BM_IsHiddenLinear);

void BM_NearbyScan(benchmark::State& state) {
    Scene& scene = TheScene();
    NearbyObjectProcessor* nearby = scene.game->GetNearbyObjects();
    std::vector<ClientGameObject*> found;
    (void)scene.manager->FindObjectsInRadius(kPlayerAt, NearbyObjectProcessor::kSearchRadius, found,
                                             NearbyObjectProcessor::kSearchMask);
    // The same search is tried once, untimed, to prove that the tree holds the near group. Without
    // this an empty tree would pass for a very fast scan. More than 400 finds are accepted, and
    // the real number is used for the item count.
    if (static_cast<int>(found.size()) < kCandidates) {
        state.SkipWithError("the search does not find the 400 candidates");
        return;
    }
    for (auto _ : state) {
        nearby->Scan();
    }
    state.counters["candidates"] = static_cast<double>(found.size());
    // Shows 1 when the last scan left a nearest door, a sign that it did more than search.
    state.counters["door"] = nearby->GetNearest(NearbyObjectProcessor::kDoor) != nullptr;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(found.size()));
}
BENCHMARK(BM_NearbyScan);

// Every object of the world walked, the nearest of each class within reach
// kept in a map by class.
void BM_NearbyLinearWalk(benchmark::State& state) {
    Scene& scene = TheScene();
    constexpr float kReach2 =
        NearbyObjectProcessor::kSearchRadius * NearbyObjectProcessor::kSearchRadius;
    // Starting d2 at the squared reach lets one comparison serve as both the range test and the
    // nearest test. A class met only out of reach still gets an entry, but with a null object.
    struct Best {
        float d2 = kReach2;
        GameObject* object = nullptr;
    };
    std::unordered_map<uint32_t, Best> nearest;
    for (auto _ : state) {
        nearest.clear();
        const Vector3d& at = scene.player->GetPosition();
        for (GameObject* object : scene.everything) {
            const Vector3d& p = object->GetPosition();
            const float d2 = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y) +
                             (p.z - at.z) * (p.z - at.z);
            Best& best = nearest[object->GetTypeId()];
            if (d2 < best.d2) {
                // The comparison is strict, so the first of two equally near objects stays. The
                // innermost objects are 0.6 off on both axes, giving a d2 of about 0.72.
                best = {d2, object};
            }
        }
        benchmark::DoNotOptimize(nearest.size());
    }
    state.counters["candidates"] = kCandidates;
    // Counts the 400 candidates and not the 1,000 objects walked, so the rate can be read beside
    // the scan's.
    state.SetItemsProcessed(state.iterations() * kCandidates);
}
BENCHMARK(BM_NearbyLinearWalk);

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks are picked by their registered names, so renaming a function above means
    // changing its string here. The status is held back so that the scene can be torn down before
    // main returns.
    const int status = benchratio::RunAndCompare(
        argc, argv,
        {
            {"force-field rebuild, 50 fields", "BM_FieldRebuild", "BM_FieldRebuildStdMap", "",
             false, "ours: hash grid; peer: std::map of the same cells"},
            {"field test, 1,000 objects", "BM_IsHiddenByField", "BM_IsHiddenLinear", "", false,
             "ours: cell lookup and one sphere test; peer: every field"},
            {"nearby scan, 400 candidates", "BM_NearbyScan", "BM_NearbyLinearWalk", "", false,
             "ours: sphere-pack search, categories and handlers; "
             "peer, a floor keeping only the nearest per class: a walk over all 1,000"},
        });
    gScene.reset();
    return status;
}
