#pragma once

// Battle-plan, uplink and orbital-strike messages.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// An uplink marker on the overhead map.
class UplinkPositionEvent : public NetMessageOf<158, kValidWhenRead> {
public:
    // Kind 6 asks the client for an acknowledgement.
    static constexpr uint32_t kAcknowledgeKind = 6;

    uint32_t GetKind() const { return mKind; }
    bool HasRecord() const { return (mKind & 7) <= 2; }
    bool HasMarkerId() const { return (mKind & 7) <= 4; }
    const float* GetPosition() const { return mPosition; }
    uint32_t GetIconType() const { return mIconType; }
    uint32_t GetMarkerId() const { return mMarkerId; }
    float GetValue1() const { return mValue1; }
    float GetValue2() const { return mValue2; }
    uint32_t GetValue3() const { return mValue3; }
    uint32_t GetValue4() const { return mValue4; }
    uint8_t GetFlag() const { return mFlag; }

    void SetKind(uint32_t kind, uint32_t markerId) {
        Store(std::tie(mKind, mMarkerId), kind, markerId);
    }
    void SetMarker(float x, float y, float z, uint32_t iconType, float value1, float value2,
                   uint32_t value3, uint32_t value4, uint8_t flag);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
    uint32_t mIconType = 0;
    uint32_t mMarkerId = 0;
    float mValue1 = 0.0f;
    float mValue2 = 0.0f;
    uint32_t mValue3 = 0;
    uint32_t mValue4 = 0;
    uint8_t mFlag = 0;
};

// A command-uplink request.
class UplinkRequest : public NetMessageOf<162, kStartsValid> {
public:
    static constexpr uint32_t kTargetKind = 4;
    static constexpr uint32_t kAcknowledgeKind = 7;

    UplinkRequest() = default;
    UplinkRequest(uint32_t kind, float x, float y, uint8_t flag)
        : mKind(kind), mX(x), mY(y), mFlag(flag) {}

    uint32_t GetKind() const { return mKind; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    uint8_t GetFlag() const { return mFlag; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    uint8_t mFlag = 1;
};

// The result of an uplink request.
class UplinkResponse : public NetMessageOf<163, kValidWhenRead> {
public:
    uint32_t GetKind() const { return mKind; }
    uint32_t GetResult() const { return mResult; }
    // The text key the HUD shows for a result.
    static const char* ResultText(uint32_t result);

    void SetResponse(uint32_t kind, uint32_t result) {
        Store(std::tie(mKind, mResult), kind, result);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mKind = 0;
    uint32_t mResult = 0;
};

// One drawing action of a battle plan, queued by the overhead map's drawing
// code and carried by the battle plan message.  Which fields a kind uses:
// pen (1) the pen size and colour index (mStyle, 0..7 of the plan's eight
// colours); point (2) x, y; circle (5) x, y and radius; label (6) x, y,
// label index, colour and text; delete label (7) the label index.
struct BattleplanAction {
    enum Type : uint32_t {
        kPen = 1,
        kPoint = 2,
        kEndLine = 3,
        kFlag = 4,
        kCircle = 5,
        kLabel = 6,
        kDeleteLabel = 7,
    };
    // Labels 0..15 exist.
    static constexpr uint32_t kLabelCount = 16;

    uint32_t mType = 0;
    float mSize = 1.0f;
    uint32_t mStyle = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    float mRadius = 1.0f;
    uint32_t mLabelIndex = 0;
    std::u16string mText;
    // Set by no drawing operation; not on the wire.
    bool mThirdByte = true;
};

// A batch of drawing actions of one battle plan; both directions.
class BattleplanMessage : public NetMessageOf<179, kStartsValid> {
public:
    static constexpr size_t kMaxActions = 32;

    uint32_t GetPlanId() const { return mPlanId; }
    const std::u16string& GetName() const { return mName; }
    uint32_t GetDrawingId() const { return mDrawingId; }
    uint32_t GetActionCount() const { return static_cast<uint32_t>(mActions.size()); }
    // Null at or past the count.
    const BattleplanAction* GetAction(uint32_t index) const;

    void SetPlan(uint32_t planId, const std::u16string& name, uint32_t drawingId) {
        Store(std::tie(mPlanId, mName, mDrawingId), planId, name, drawingId);
    }
    // False (nothing added) once 32 actions are held.
    bool AddAction(const BattleplanAction& action);
    void ClearActions();

    void TransferFields(NetMessageFields& fields) override;

private:
    static void TransferAction(NetMessageFields& fields, BattleplanAction& action);

    uint32_t mPlanId = 0;
    std::u16string mName;
    uint32_t mDrawingId = 0;
    std::vector<BattleplanAction> mActions;
};

class OrbitalStrikeWaypointMessage : public NetMessageOf<185, kValidWhenRead> {
public:
    uint32_t GetGuid() const { return mGuid; }
    bool HasWaypoint() const { return mHasWaypoint == 1; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }

    void SetWaypoint(uint32_t guid, bool has, float x, float y);

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mGuid = 0;
    uint8_t mHasWaypoint = 0;
    float mX = 0.0f;
    float mY = 0.0f;
};
