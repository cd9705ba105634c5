/*
 * Owns the sphere packs by guid and files the non-static ones by centre in a grid of square cells,
 * 64 units a side, each a doubly linked list running through the packs themselves. Move keeps the
 * filing current. GetVisibilityChange reads the grid to report packs whose visibility state
 * changed, and RayWalk reads it to offer a callback the packs a ray touches. ReleaseSpherePack
 * takes a pack out of the visibility lists, the search and the grid before destroying it.
 */
#include "game_engine/world/SpherePackFactory.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/diagnostics/Log.h"
#include "game_engine/E3D_FileServices.h"
#include "game_engine/world/RangeSearchManager.h"
#include "game_engine/world/WorldGeometry.h"

namespace engine3d {

namespace {
// Counts down, so generated guids are negative; shared by all factories in the process.
int32_t gNextGeneratedGuid = -1;

// Types that stand still: never filed in the grid, so ray walks and the
// visibility pass never see them.
constexpr const char* kStaticTypes[] = {"stationaryteleportpad",
                                        "recharge_terminal_weapon_module",
                                        "medical_terminal_healing_module",
                                        "warpgate_cavern",
                                        "zipline",
                                        "ancient_door",
                                        "crystals_energy_a",
                                        "crystals_energy_b",
                                        "crystals_damage_a",
                                        "crystals_damage_b",
                                        "crystals_health_a",
                                        "crystals_health_b",
                                        "crystals_repair_a",
                                        "crystals_repair_b",
                                        "redoubt_floor",
                                        "zure_air_vehicle_term",
                                        "zure_control_console",
                                        "zure_equipment_term",
                                        "zure_spawn_room_pad",
                                        "zuremodulebeam",
                                        "barrier",
                                        "ancient_garage_door",
                                        "zure_vehicle_term",
                                        "crystals_vehicle_a",
                                        "crystals_vehicle_b",
                                        "crystals_vehicle_recharge_terminal"};

bool IsStaticType(const std::string& name) {
    for (const char* type : kStaticTypes) {
        if (strcasecmp(type, name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// Float to int truncates toward zero, as the original's unit was set to.
int32_t TruncateCoordinate(float v) {
    // Converting a float outside the int32 range is undefined, so large values stop at 2147483520,
    // the largest float below 2 to the power 31. NaN fails the test and takes the negative limit.
    if (!(v > -2147483520.0f && v < 2147483520.0f)) {
        return v > 0 ? 2147483520 : -2147483520;
    }
    return static_cast<int32_t>(v);
}

int32_t ClampCell(int32_t v) {
    return v < 0 ? 0
                 : (v > SpherePackFactory::kGridSize - 1 ? SpherePackFactory::kGridSize - 1 : v);
}

[[noreturn]] void RaiseSpherePackError(E3D_FileServices* files, const char* text, int line) {
    if (files != nullptr) {
        files->RaiseError(text, __FILE__, line);
    }
    klog::Error("SpherePackFactory", "Fatal", "%s", text);
    std::abort();
}
}  // namespace

SpherePackFactory::SpherePackFactory(Links links) : links_(links) {
    handle_.Install(this, HandleTag::SpherePackFactory);
    if (links_.search != nullptr) {
        links_.search->SetSpherePackFactory(this);
    }
}

SpherePackFactory::~SpherePackFactory() {
    handle_.Release();
    grid_.fill(nullptr);
    if (links_.search != nullptr) {
        links_.search->SetSpherePackFactory(nullptr);
    }
    for (auto& entry : byGuid_) {
        entry.second->next = nullptr;
        entry.second->previous = nullptr;
    }
}

// Points outside the grid land in its border cells. The point (130, 70) gives column 2 and row 1,
// so cell 130; the shift by 7 leaves room for 128 columns.
int32_t SpherePackFactory::CellOf(const Vector3d& p) {
    const int32_t column = ClampCell(TruncateCoordinate(p.x) / 64);
    const int32_t row = ClampCell(TruncateCoordinate(p.y) / 64);
    return (row << 7) | column;
}

// Meant for a time when no pack with a generated guid is left: a factory still holding guid -1
// would be given -1 again, and CreateSpherePack would raise the duplicate error.
void SpherePackFactory::ResetGeneratedGuids() {
    gNextGeneratedGuid = -1;
}

// Guid 0 asks for a generated one. The factory keeps ownership, so the returned pointer is good
// until ReleaseSpherePack or the factory's destructor.
SpherePack* SpherePackFactory::CreateSpherePack(const Vector3d& position, float radius,
                                                void* userObject, int32_t guid,
                                                const char* typeName) {
    auto pack = std::make_unique<SpherePack>();
    if (guid == 0) {
        guid = gNextGeneratedGuid--;
    }
    pack->SetRadius(radius);
    pack->userObject = userObject;
    pack->typeName = typeName != nullptr ? typeName : "no name given";
    pack->guid = guid;
    pack->factory = this;
    // Has to come before Move, which leaves packs with kStatic out of the grid.
    if (IsStaticType(pack->typeName)) {
        pack->flags |= spflag::kStatic;
    }
    Move(*pack, position);
    if (byGuid_.count(guid) != 0) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "Tried to add SpherePack with guid: %d, that guid *aready* exists!", guid);
        // Move has already filed the pack, and it dies with this scope if RaiseError throws, so
        // the grid must let go of it first.
        Unfile(*pack);
        RaiseSpherePackError(links_.files, text, __LINE__);
    }
    SpherePack* raw = pack.get();
    byGuid_.emplace(guid, std::move(pack));
    if (links_.search != nullptr) {
        links_.search->RequestRebuild();
    }
    return raw;
}

// A cell of -1 means not filed, as for static packs, and makes this a no-op. A pack without a
// previous link is the head of its cell, so the grid entry itself moves on.
void SpherePackFactory::Unfile(SpherePack& pack) {
    if (pack.cell < 0) {
        return;
    }
    if (pack.previous != nullptr) {
        pack.previous->next = pack.next;
    } else {
        grid_[static_cast<size_t>(pack.cell)] = pack.next;
    }
    if (pack.next != nullptr) {
        pack.next->previous = pack.previous;
    }
    pack.next = nullptr;
    pack.previous = nullptr;
    pack.cell = -1;
}

bool SpherePackFactory::ReleaseSpherePack(SpherePack* pack) {
    if (pack == nullptr) {
        return false;
    }
    // Both lists may still name the pack, and the next GetVisibilityChange reads one of them.
    // Entries are blanked, not removed, so the counts stay as they are.
    for (int32_t i = 0; i < countA_; ++i) {
        if (listA_[static_cast<size_t>(i)] == pack) {
            listA_[static_cast<size_t>(i)] = nullptr;
        }
    }
    for (int32_t i = 0; i < countB_; ++i) {
        if (listB_[static_cast<size_t>(i)] == pack) {
            listB_[static_cast<size_t>(i)] = nullptr;
        }
    }
    auto it = byGuid_.find(pack->guid);
    if (it == byGuid_.end() || it->second.get() != pack) {
        char text[128];
        std::snprintf(text, sizeof text, "Tried to remove spherepack, guid %d that doesn't exist!?",
                      pack->guid);
        RaiseSpherePackError(links_.files, text, __LINE__);
    }
    // Runs while the pack still exists, since it is passed by reference; the erase below destroys
    // it and leaves the caller's pointer invalid.
    if (links_.search != nullptr) {
        links_.search->ForgetSpherePack(pack->messenger, *pack);
    }
    Unfile(*pack);
    byGuid_.erase(it);
    return true;
}

void SpherePackFactory::Move(SpherePack& pack, const Vector3d& position) {
    // Compared bit for bit, so a fresh or cylinder-changed node always re-files.
    if (std::memcmp(&position, &pack.lastPosition, sizeof position) == 0) {
        return;
    }
    pack.lastPosition = position;
    pack.centre = position + pack.offset;
    if (pack.membership != nullptr) {
        (void)pack.membership->Update(position);
    }
    // Static packs get their centre and location updated but are not filed.
    if ((pack.flags & spflag::kStatic) != 0) {
        return;
    }
    const int32_t cell = CellOf(pack.centre);
    if (cell == pack.cell) {
        return;
    }
    Unfile(pack);
    SpherePack*& head = grid_[static_cast<size_t>(cell)];
    pack.next = head;
    pack.previous = nullptr;
    if (head != nullptr) {
        head->previous = &pack;
        // The walk stamp lives in a cell's first node.
        pack.cellVisitStamp = head->cellVisitStamp;
    }
    head = &pack;
    pack.cell = cell;
}

// The radius takes effect even when Move returns early for an unchanged position; filing goes by
// centre alone, so a new radius needs no refiling.
void SpherePackFactory::SetPosRadius(SpherePack& pack, const Vector3d& position, float radius) {
    pack.SetRadius(radius);
    Move(pack, position);
}

SpherePack* SpherePackFactory::Find(int32_t guid) const {
    auto it = byGuid_.find(guid);
    return it != byGuid_.end() ? it->second.get() : nullptr;
}

void SpherePackFactory::FillInfo(const SpherePack& pack, SpherePackInfo& info) {
    info.spherePack = const_cast<SpherePack*>(&pack);
    info.meshSequence = pack.meshSequence;
    info.guid = pack.guid;
    info.searchMask = 0;
    info.categoryMask = 0;
    if (pack.messenger != nullptr) {
        info.searchMask = pack.messenger->searchMask;
        info.categoryMask = pack.messenger->categoryMask;
    }
    info.userObject = pack.userObject;
    info.x = pack.centre.x;
    info.y = pack.centre.y;
    info.z = pack.centre.z;
    info.radius = pack.radius;
}

// Result 1 is visible, 2 partly visible and anything else invisible. The three bits exclude each
// other, and a pack that already has the matching bit is not reported; a new pack has none, so its
// first result counts as a change.
void SpherePackFactory::Report(SpherePack& pack, int result, SpherePackInfo* out, int32_t max,
                               int32_t& written) {
    const uint32_t states = spflag::kVisible | spflag::kInvisible | spflag::kPartlyVisible;
    const uint32_t bit = result == 1 ? spflag::kVisible
                                     : (result == 2 ? spflag::kPartlyVisible : spflag::kInvisible);
    if ((pack.flags & bit) != 0) {
        return;
    }
    pack.flags = (pack.flags & ~states) | bit;
    if (result == 3) {
        pack.visibilityStamp = visibilityFrame_;
    }
    // A caller needs room in out for all changes of one call, because the state bit is already
    // updated and an unwritten change is not repeated.
    if (written < max && out != nullptr) {
        FillInfo(pack, out[written]);
        out[written].code = result;
        ++written;
    }
}

int32_t SpherePackFactory::GetVisibilityChange(const SphereVisibilityTest& view,
                                               SpherePackInfo* out, int32_t max) {
    // The two lists swap roles on each call: one collects the packs seen now, the other still
    // holds those of the previous call.
    toggle_ = 1 - toggle_;
    ++visibilityFrame_;
    auto& current = toggle_ == 1 ? listB_ : listA_;
    auto& last = toggle_ == 1 ? listA_ : listB_;
    int32_t& currentCount = toggle_ == 1 ? countB_ : countA_;
    const int32_t lastCount = toggle_ == 1 ? countA_ : countB_;
    currentCount = 0;
    int32_t written = 0;

    const Vector3d camera = view.CameraPosition();
    const int32_t x = TruncateCoordinate(camera.x), y = TruncateCoordinate(camera.y);
    // Covers about 300 units around the camera plus a margin of one cell. At x = 1000 the columns
    // run from 9 to 22; with the camera far outside the grid the range is empty and no cell is
    // read.
    const int32_t firstColumn = std::max((x - 300) / 64 - 1, 0);
    const int32_t lastColumn = std::min((x + 363) / 64 + 1, kGridSize - 1);
    const int32_t firstRow = std::max((y - 300) / 64 - 1, 0);
    const int32_t lastRow = std::min((y + 363) / 64 + 1, kGridSize - 1);
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            for (SpherePack* pack = grid_[static_cast<size_t>((row << 7) | column)];
                 pack != nullptr; pack = pack->next) {
                if ((pack->flags & spflag::kHidden) != 0) {
                    continue;
                }
                int result = 2;
                if ((pack->flags & spflag::kAlwaysPartly) == 0) {
                    const int32_t codeA =
                        pack->membership != nullptr ? pack->membership->codeA : location::kNone;
                    const int32_t codeB =
                        pack->membership != nullptr ? pack->membership->codeB : location::kNone;
                    result =
                        view.Test(pack->centre, pack->radius, pack->radiusSquared, codeA, codeB);
                }
                if (result == 1 || result == 2) {
                    if (currentCount < kVisibilityListSize) {
                        current[static_cast<size_t>(currentCount++)] = pack;
                        pack->visibilityStamp = visibilityFrame_;
                    }
                }
                Report(*pack, result, out, max, written);
            }
        }
    }
    // Catches packs of the previous call that the grid pass did not stamp, for example because
    // they left the searched cells or were hidden since. Null entries come from ReleaseSpherePack.
    for (int32_t i = 0; i < lastCount; ++i) {
        SpherePack* pack = last[static_cast<size_t>(i)];
        if (pack != nullptr && pack->visibilityStamp != visibilityFrame_ &&
            (pack->flags & spflag::kInvisible) == 0) {
            Report(*pack, 3, out, max, written);
        }
    }
    return written;
}

void SpherePackFactory::Visit(int32_t column, int32_t row, const Vector3d& start,
                              const Vector3d& direction, float length,
                              E3D_SpherePackCallback& callback) {
    column = ClampCell(column);
    row = ClampCell(row);
    SpherePack* head = grid_[static_cast<size_t>((row << 7) | column)];
    // Clamping and the side visits of RayWalk can lead to the same cell more than once in a walk;
    // the stamp on the head lets a later visit return at once.
    if (head == nullptr || head->cellVisitStamp == walkStamp_) {
        return;
    }
    head->cellVisitStamp = walkStamp_;
    for (SpherePack* pack = head; pack != nullptr;) {
        // Read before the callback runs, since moving the candidate there can rewrite its next
        // link.
        SpherePack* next = pack->next;
        Vector3d entry;
        if ((pack->flags & spflag::kNoRayTrace) == 0 &&
            worldgeo::RaySphere(start, direction, length, pack->centre, pack->radiusSquared,
                                entry)) {
            callback.OnCandidate(start, direction, length, entry, *pack);
        }
        pack = next;
    }
}

// Samples the ray every 32 units, half a cell, from 64 before the start to almost 64 past the end;
// direction must have length 1 for these to be distances. With length 100, t runs from 0 to 224,
// so eight samples reach from -64 to 160. Candidates come in cell order, not by distance.
void SpherePackFactory::RayWalk(const Vector3d& start, const Vector3d& direction, float length,
                                E3D_SpherePackCallback& callback) {
    ++walkStamp_;
    const float total = length + 128.0f;
    bool first = true;
    int32_t lastColumn = 0, lastRow = 0;
    for (float t = 0.0f; t < total; t += 32.0f) {
        const Vector3d sample = start - direction * 64.0f + direction * t;
        const int32_t column = TruncateCoordinate(sample.x) / 64;
        const int32_t row = TruncateCoordinate(sample.y) / 64;
        // The remembered cell starts out as 0, 0, so without the first flag a ray whose first
        // sample lies there would skip it.
        if (!first && column == lastColumn && row == lastRow) {
            continue;
        }
        first = false;
        lastColumn = column;
        lastRow = row;
        Visit(column, row, start, direction, length, callback);
        // A pack is filed only under its centre, so its sphere can reach into the ray's path from
        // a neighbouring cell; the cells on both sides across the main direction are checked too.
        if (std::fabs(direction.y) >= std::fabs(direction.x)) {
            Visit(column + 1, row, start, direction, length, callback);
            Visit(column - 1, row, start, direction, length, callback);
        } else {
            Visit(column, row + 1, start, direction, length, callback);
            Visit(column, row - 1, start, direction, length, callback);
        }
    }
}

// Goes through the guid map rather than the grid, so static packs are included. Stops at max,
// which out must have room for.
int32_t SpherePackFactory::CollectSearchable(SpherePack** out, int32_t max) const {
    int32_t count = 0;
    for (const auto& entry : byGuid_) {
        if (count >= max) {
            break;
        }
        if (entry.second->messenger != nullptr) {
            out[count++] = entry.second.get();
        }
    }
    return count;
}

}  // namespace engine3d
