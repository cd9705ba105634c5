#pragma once
// The client weapon on the client-object fixture: weapon, ammunition and
// projectile records of our own, the crate model's bones as muzzle and
// recoil bones, an effect package for its mesh, a soldier to hold the
// weapons, and readers of the frame queue's sounds and effect commands.
#include <string>
#include <utility>
#include <vector>

#include "../MapObjectTestSupport.h"
#include "../avatar/AvatarTestSupport.h"
#include "core/GameClock.h"
#include "core/TimedEvent.h"
#include "game_engine/Engine3d.h"
#include "knclient/game/links/GameHud.h"
#include "knclient/objects/weapons/ClientWeapon.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace weapontest {

using Keys = std::vector<std::pair<std::string, std::string>>;

// A HUD that keeps the weapon's messages and readouts.
class WeaponHud : public MapHud,
                  public RadarHud,
                  public ChatHud,
                  public VehicleHud,
                  public NoticeHud,
                  public SquadHud,
                  public OutfitHud,
                  public CombatHud,
                  public PlayerHud,
                  public WindowHud {
public:
    void ShowLocalizedMessage(const std::string& key, bool, float) override {
        messages.push_back(key);
    }
    void ShowBallisticTargetStatus(bool locked, float distance) override {
        readouts.emplace_back(locked, distance);
    }
    bool OpenToolWindow(GameObject& weapon) override {
        toolWindows.push_back(&weapon);
        return true;
    }
    void RefreshActiveItems() override { ++activeItemRefreshes; }
    std::vector<std::string> messages;
    std::vector<GameObject*> toolWindows;
    std::vector<std::pair<bool, float>> readouts;
    int activeItemRefreshes = 0;
};

inline std::vector<gametest::ObjectRecord> WeaponRecords(std::vector<gametest::ObjectRecord> own) {
    std::vector<gametest::ObjectRecord> records = avatartest::AvatarRecords();
    records.push_back({"grenades", {{"type", "ammunition"}, {"projectile", "shell"}}});
    records.push_back({"shell",
                       {{"type", "projectile"},
                        {"initial_velocity", "10"},
                        {"acceleration", "20"},
                        {"acceleration_until", "1"},
                        {"lifespan", "10"},
                        {"minimum_detonation_distance", "10"}}});
    records.insert(records.end(), own.begin(), own.end());
    return records;
}

// A weapon record on the crate model with the keys given.
inline gametest::ObjectRecord Gun(const char* name, Keys keys) {
    Keys all = {{"type", "weapon"}, {"meshsequence", "crate_mesh"}};
    all.insert(all.end(), keys.begin(), keys.end());
    return {name, all};
}

class WeaponFixture : public mapobjtest::MapObjectFixture {
protected:
    explicit WeaponFixture(std::vector<gametest::ObjectRecord> own,
                           const std::vector<MeshFile>& models = {})
        : MapObjectFixture(WeaponRecords(std::move(own)), models) {
        const char* lines =
            "ef_begin wpn_fx\nef_end\n"
            "efp_begin crate_mesh\n"
            "efp_effect fire1 wpn_fx\nefp_effect fire2 wpn_fx\nefp_effect fire3 wpn_fx\n"
            "efp_effect eject wpn_fx\nefp_effect idle wpn_fx\nefp_effect active wpn_fx\n"
            "efp_end\n";
        EXPECT_TRUE(Engine().ExecuteCommands(lines));
        game->SetHud(&weaponHud);
        GameClock::Get()->frameSeconds = 0.0f;
    }
    ~WeaponFixture() override { GameClock::Get()->frameSeconds = 0.0f; }

    // A soldier of empire 0, the session's player when asked.
    Avatar* Soldier(uint16_t guid, bool player) {
        auto* avatar = static_cast<Avatar*>(Make("avatar", guid));
        EXPECT_NE(avatar, nullptr);
        if (avatar == nullptr) {
            return nullptr;
        }
        avatar->SetActive(true);
        avatar->SetEmpire(0);
        if (player) {
            game->SetPlayerObject(avatar, 0, 0);
        }
        return avatar;
    }

    // A client weapon of the type; held (and drawn in view) by the soldier
    // when one is given, in the slot.
    ClientWeapon* MakeWeapon(const char* type, uint16_t guid, Avatar* holder = nullptr,
                             uint32_t slot = 0) {
        GameObject* shared = Make(type, guid);
        EXPECT_NE(shared, nullptr);
        if (shared == nullptr) {
            return nullptr;
        }
        if (holder != nullptr) {
            holder->AddChild(shared, slot);
            holder->SetHeldObject(shared);
            Client(holder)->SetFlag(ClientObjectFlags::kDrawn, true);
            Client(shared)->SetFlag(ClientObjectFlags::kVisible, true);
        }
        auto* client = dynamic_cast<ClientWeapon*>(Client(shared));
        EXPECT_NE(client, nullptr);
        return client;
    }

    // Gives the weapon a box of the ammunition type.
    void Load(ClientWeapon& weapon, const char* ammo, uint16_t guid) {
        GameObject* box = Make(ammo, guid);
        ASSERT_NE(box, nullptr);
        weapon.GetWeapon()->AddChild(box, 0);
        box->SetQuantity(30);
        weapon.GetWeapon()->RecomputeRange();
    }

    // The names of the queued sounds, oldest first.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < queue.GetSoundCount(); ++i) {
            out.emplace_back(queue.GetSound(i).name.c_str());
        }
        return out;
    }
    // The keys of the queued trigger commands, oldest first.
    std::vector<std::string> Triggers() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < queue.GetCommandCount(); ++i) {
            const EffectPackageCommand& command = queue.GetCommand(i);
            if (command.kind == EffectPackageCommand::kTriggerKey && !command.key.IsNull()) {
                out.emplace_back(command.key.c_str());
            }
        }
        return out;
    }
    // Moves the game clock on and runs the timed events that fell due.
    void Advance(uint32_t milliseconds) {
        clock.Advance(milliseconds);
        manager->GetTimedEventManager()->Update(clock.Now());
    }

    WeaponHud weaponHud;
};

}  // namespace weapontest
