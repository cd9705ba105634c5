#pragma once
// The client avatar on the client-object fixture: every family registered,
// soldier records with their exosuits, and a seeded generator for the
// footstep and pitch jitter.
#include <string>
#include <utility>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "core/math/CRandom.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "support/NoticeCounter.h"

namespace avatartest {

inline std::vector<gametest::ObjectRecord> AvatarRecords(
    const objtest::TestObjectDatabase::Keys& more = {},
    const objtest::TestObjectDatabase::Keys& heavyMore = {}) {
    gametest::ObjectRecord soldier{"avatar",
                                   {{"type", "avatar"},
                                    {"maxhealth", "100"},
                                    {"cloak_transition_fadeoutrate", "1"},
                                    {"cloak_transition_fadeinrate", "1"},
                                    {"cloak_movement_penaltypct", "0.2"},
                                    {"cloak_damage_penaltypct", "0.175"},
                                    {"cloak_alphafade_minrange", "900"},
                                    {"cloak_alphafade_maxrange", "1000"}}};
    soldier.second.insert(soldier.second.end(), more.begin(), more.end());
    gametest::ObjectRecord heavy{
        "auhev", {{"type", "armor"}, {"armortype", "heavy"}, {"view_up_limit", "60"}}};
    heavy.second.insert(heavy.second.end(), heavyMore.begin(), heavyMore.end());
    return {soldier,
            {"aumlite",
             {{"type", "armor"},
              {"footstep_walk_volume", "0.2"},
              {"footstep_walk_range", "25"},
              {"footstep_run_volume", "0.3"},
              {"footstep_run_range", "30"}}},
            heavy,
            {"jeep", {{"type", "vehicle"}}},
            // Aircraft whose cargo box lies 5 behind the middle and 1 up
            // (4 wide, 6 long, 3 high): the cargo kind and another kind.
            {"lodestar",
             {{"type", "flightvehicle"},
              {"flight_cargo_offset", "0 -5 1"},
              {"flight_cargo_dimensions", "4 6 3"}}},
            {"fury",
             {{"type", "flightvehicle"},
              {"flight_cargo_offset", "0 -5 1"},
              {"flight_cargo_dimensions", "4 6 3"}}},
            // A building that offers virtual training, and one that does not.
            {"vt_building_ol", {{"type", "building"}, {"basetype", "virtual_training"}}},
            {"tower_a", {{"type", "building"}, {"basetype", "tower_a"}}},
            {"modfactory", {{"type", "zure_module_factory"}}},
            // Implant type 4, barred from the heavy suit and from vehicles.
            {"melee_booster",
             {{"type", "implant"}, {"heavy_armor_OK", "false"}, {"vehicle_OK", "false"}}}};
}

using CodeCounter = testsupport::NoticeCounter;

class AvatarFixture : public mapobjtest::MapObjectFixture {
protected:
    explicit AvatarFixture(const objtest::TestObjectDatabase::Keys& more = {},
                           const objtest::TestObjectDatabase::Keys& heavyMore = {},
                           const std::vector<gametest::ObjectRecord>& extra = {},
                           const std::vector<MeshFile>& models = {})
        : MapObjectFixture(WithExtra(AvatarRecords(more, heavyMore), extra), models) {
        random.Seed(7);
        AvatarSounds::SetRandom(&random);
    }
    ~AvatarFixture() override { AvatarSounds::SetRandom(nullptr); }

    static std::vector<gametest::ObjectRecord> WithExtra(
        std::vector<gametest::ObjectRecord> records,
        const std::vector<gametest::ObjectRecord>& extra) {
        records.insert(records.end(), extra.begin(), extra.end());
        return records;
    }
    // An active male soldier of empire 0 in the light exosuit.
    ClientAvatar* MakeSoldier(uint16_t guid, const Vector3d& position = Vector3d(),
                              int32_t exosuit = 0) {
        auto* shared = static_cast<Avatar*>(Make("avatar", guid, position));
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        shared->SetActive(true);
        shared->SetSex(1);
        shared->SetEmpire(0);
        // A change of suit makes the armour record; the same suit does nothing.
        shared->SetExosuit(exosuit == 1 ? 0 : 1, 0);
        shared->SetExosuit(exosuit, 0);
        auto* client = dynamic_cast<ClientAvatar*>(Client(shared));
        EXPECT_NE(client, nullptr);
        return client;
    }

    CRandom random;
};

}  // namespace avatartest
