#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/math/Vector3d.h"

class KorvaneGame;
class GameObject;
class BindPlayerMessage;

// Where the player is bound to respawn (the bind slots and their names), the
// empire the server forces on him, building empire notices and the drivers
// the server says are link-dead.
class KorvaneGameBinds {
public:
    explicit KorvaneGameBinds(KorvaneGame& game) : mGame(game) {}
    KorvaneGameBinds(const KorvaneGameBinds&) = delete;
    KorvaneGameBinds& operator=(const KorvaneGameBinds&) = delete;

    // The server said this avatar, driving a vehicle near the player, is
    // link-dead (his name shows " (LD)"), until it says he is back or the
    // avatar goes.
    bool IsLinkDead(const GameObject& avatar) const;
    // Bind slots are bit positions of the 32-bit availability mask; slot 1 is
    // the mobile spawn vehicle, slot 3 is only recorded.
    static constexpr uint32_t kBindSlotCount = 32;
    struct BindRecord {
        uint32_t zone = 0;
        uint32_t value = 0;
        Vector3d position;
        std::string name;
    };
    // The slot's record; null for a slot beyond the mask or never bound.
    const BindRecord* GetBindRecord(uint32_t slot) const;
    uint32_t GetBindMask() const { return mBindMask; }
    // The names of bind slot 5 and of the available slot 2.
    const std::string& GetBindNameSlot5() const { return mBindNames[0]; }
    const std::string& GetAvailableBindNameSlot2() const { return mBindNames[1]; }
    int32_t GetForcedEmpire() const { return mForcedEmpire; }

private:
    friend class KorvaneGame;
    friend class GameMessageReceiver;
    KorvaneGame& mGame;
    // The player's maximum-health adjustment (percent) the incentives last
    // gave.
    void ApplyBind(const BindPlayerMessage& message, GameObject* avatar);
    void AnnounceBuildingEmpire(GameObject& building, int32_t empire);
    std::set<uint16_t> mLinkDeadDrivers;
    // World, empire, chat and zoning events.
    std::map<uint32_t, BindRecord> mBindRecords;
    uint32_t mBindMask = 0;
    std::string mBindNames[2];
    int32_t mForcedEmpire = 3;
};
