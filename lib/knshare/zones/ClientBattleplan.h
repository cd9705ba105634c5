#pragma once
#include <cstdint>
#include <memory>
#include <string>

class BattleplanMessage;

// A point of a zone's drawing in map coordinates.
struct BattleplanPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// A marker of a zone's drawing (slots 0..15).
struct BattleplanMarker {
    BattleplanPoint position;
    uint8_t kind = 0;
    uint8_t colour = 0;
    std::u16string text;
};

// One player's battle plan: the drawing side, which the overhead map
// implements. The manager only reaches a plan through these operations.
// Editing operations act only when CanEdit holds.
class ClientBattleplan {
public:
    static constexpr int32_t kMarkerSlots = 16;

    virtual ~ClientBattleplan() = default;

    virtual uint32_t GetOwnerId() const = 0;
    virtual bool IsPublished() const = 0;
    virtual bool IsSubscribed() const = 0;
    // Applies a battle-plan message's actions when its owner is this plan's.
    virtual void ApplyMessage(const BattleplanMessage& message) = 0;
    // Accumulates frame time; refreshes and expires the zone drawings.
    virtual void Update(float seconds) = 0;

    virtual void SetTool(int32_t tool) = 0;
    virtual void SetToolAndColour(int32_t tool, int32_t colour) = 0;
    virtual int32_t GetTool() const = 0;
    virtual int32_t GetColour() const = 0;
    virtual bool CanEdit() const = 0;
    virtual bool BeginPlan(int32_t zone) = 0;
    virtual bool ApplyStyle(int32_t zone) = 0;
    virtual bool AddLinePoint(int32_t zone, const BattleplanPoint& point) = 0;
    virtual bool FinishLines(int32_t zone) = 0;
    virtual bool BeginStroke(int32_t zone) = 0;
    virtual bool AddStrokePoint(int32_t zone, const BattleplanPoint& point, int32_t value) = 0;
    virtual bool PlaceMarker(int32_t zone, const BattleplanPoint& position, uint8_t kind,
                             uint8_t colour, const std::u16string& text) = 0;
    virtual bool DeleteMarker(int32_t zone, int32_t slot) = 0;
    virtual bool FindFreeMarkerSlot(int32_t zone, int32_t& slot) const = 0;
    virtual const BattleplanMarker* GetMarker(int32_t zone, int32_t slot) const = 0;
    // The marker slot at the point, -1 for none.
    virtual int32_t FindMarkerAt(int32_t zone, const BattleplanPoint& point) const = 0;
};

// Makes the plans of the manager (the overhead map's plan class).
class ClientBattleplanFactory {
public:
    virtual ~ClientBattleplanFactory() = default;
    virtual std::unique_ptr<ClientBattleplan> CreatePlan(uint32_t ownerId) = 0;
};

// Where the manager reads the local player's identity: false while there is
// no local avatar.
class BattleplanLocalPlayer {
public:
    virtual ~BattleplanLocalPlayer() = default;
    virtual bool GetLocalPlayer(uint32_t& characterId, int32_t& commandRank,
                                std::u16string& name) const = 0;
};
