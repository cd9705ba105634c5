#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/OwningVector.h"
#include "core/Services.h"
#include "knshare/zones/ClientBattleplan.h"

// The battle plans of every player the client knows, by owner character id,
// with one entry point for editing the local player's own plan. The manager
// owns the plans; the first one constructed is the process-wide manager.
class ClientBattleplanManager {
public:
    // The factory makes the plans and must outlive the manager.
    explicit ClientBattleplanManager(ClientBattleplanFactory* factory);
    virtual ~ClientBattleplanManager();
    ClientBattleplanManager(const ClientBattleplanManager&) = delete;
    ClientBattleplanManager& operator=(const ClientBattleplanManager&) = delete;

    static ClientBattleplanManager* GetInstance() {
        return Services::Get<ClientBattleplanManager>();
    }

    // The local identity is shared by all managers; the game session names
    // where it comes from (null: none, the cached values stay).
    static void SetLocalPlayerSource(const BattleplanLocalPlayer* source);
    // The source and the identity last read from it: a process-wide service
    // (made on first use) that a test may swap with ScopedService.
    struct LocalPlayer {
        struct Identity {
            uint32_t characterId = 0;
            int32_t commandRank = 0;
            std::u16string name;
        };
        const BattleplanLocalPlayer* source = nullptr;
        Identity identity;
    };

    ClientBattleplan* GetPlan(uint32_t characterId, bool create);
    void RemovePlan(ClientBattleplan* plan);
    void Reset();
    void UpdatePlans(float seconds);
    bool AnyPlanSubscribed() const;
    // The plan of the message's owner (made when needed) applies it; a plan
    // left neither published nor subscribed is removed.
    void HandleBattleplanMessage(uint32_t ownerId, const BattleplanMessage& message);
    size_t GetPlanCount() const { return mPlans.size(); }
    const OwningVector<ClientBattleplan>& GetPlans() const { return mPlans; }

    uint32_t GetLocalCharacterId();
    int32_t GetLocalCommandRank();
    void GetLocalName(std::u16string& name);

    void SetTool(int32_t tool);
    void SetToolAndColour(int32_t tool, int32_t colour);
    int32_t GetTool();
    int32_t GetColour();
    bool CanEdit();
    bool BeginPlan(int32_t zone);
    bool ApplyStyle(int32_t zone);
    bool AddLinePoint(int32_t zone, const BattleplanPoint& point);
    bool FinishLines(int32_t zone);
    bool BeginStroke(int32_t zone);
    bool AddStrokePoint(int32_t zone, const BattleplanPoint& point, int32_t value);
    bool PlaceMarker(int32_t zone, const BattleplanPoint& position, uint8_t kind, uint8_t colour,
                     const std::u16string& text);
    bool DeleteMarker(int32_t zone, int32_t slot);
    bool FindFreeMarkerSlot(int32_t zone, int32_t& slot);
    const BattleplanMarker* GetMarker(int32_t zone, int32_t slot);
    int32_t FindMarkerAt(int32_t zone, const BattleplanPoint& point);

private:
    using LocalIdentity = LocalPlayer::Identity;

    static void RefreshLocalIdentity();
    // The local player's own plan (made when needed), or null while the local
    // character id is 0.
    ClientBattleplan* LocalPlan();

    static LocalIdentity& Local();

    ClientBattleplanFactory* mFactory;
    ClientBattleplan* mLastPlan = nullptr;
    std::map<uint32_t, ClientBattleplan*> mPlansByOwner;
    OwningVector<ClientBattleplan> mPlans;
};
