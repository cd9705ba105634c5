#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "knclient/messages/BattleplanMessage.h"
#include "knclient/ui/overlay/UIOverlayObject.h"
#include "knshare/zones/ClientBattleplan.h"

class OverheadMapUI;
class UIOverlayLayer;
class UIOverlayLinePoint;
class UIOverlayText;

// The eight pen colours of the battle plans (ARGB); an index outside 0..7
// gives the first.
uint32_t GetBattleplanColor(int32_t index);
// 2 |red| + 6 |green| + |blue| differences; alpha is ignored.
int32_t BattleplanColorDistance(uint32_t a, uint32_t b);
// The first palette index at the smallest distance.
int32_t FindNearestBattleplanColor(uint32_t colour);
// Positions snap to the 8-unit grid the wire carries (11 bits over
// -4096..12288); erase radii to the half units of theirs.
float SnapBattleplanCoordinate(float v);
float SnapBattleplanRadius(float r);

// One zone's drawing of a plan: its layer of line points and labels (hung
// under the map's battle-plan layer), the pen and eraser state and the
// message being filled for the server.
struct ClientBattleplanZoneData {
    virtual ~ClientBattleplanZoneData();

    uint32_t mZone = 0;
    std::unique_ptr<UIOverlayLayer> mLineLayer;
    BattleplanMessage mOutgoing;
    bool mDirty = false;
    uint64_t mLastChange = 0;
    bool mSnapshotInProgress = false;
    UIFloatPoint mLastPoint;
    int32_t mPenColorIndex = 0;
    float mPenWidth = 5.0f;
    bool mNewStroke = true;
    bool mNewErase = true;
    UIFloatPoint mLastErase;
    // Children of the line layer (which owns them) or none.
    std::array<UIOverlayText*, 16> mLabels{};
    // What each label slot holds, as the plan interface hands it out.
    std::array<BattleplanMarker, 16> mMarkers{};
};

// One author's battle plan as the overhead map draws it: per zone a layer
// of free-hand lines and up to 16 labels.  The local author's edits are
// drawn at once and queued as actions of battle-plan messages, sent within
// a second and resent whole 20 s after the last change; received messages
// replay another author's (or the server's snapshot of the own) drawing.
// Labels from the wire are shown literally.
class OverheadMapBattleplan final : public ClientBattleplan {
public:
    enum Tool : int32_t { kToolNone = 0, kToolDraw = 1, kToolErase = 2, kToolText = 3 };
    static constexpr int32_t kMaxLayerChildren = 1200;
    static constexpr int32_t kPrunedLinePoints = 800;
    static constexpr uint64_t kSnapshotDelayMs = 20000;
    // Where the plan's messages go (the world session in the program).
    using Sender = std::function<void(BattleplanMessage&)>;

    OverheadMapBattleplan(uint32_t authorId, Sender sender);
    ~OverheadMapBattleplan() override;

    // --- the plan interface the manager reaches ----------------------------------------
    uint32_t GetOwnerId() const override { return mAuthorId; }
    bool IsPublished() const override { return mEditEnabled; }
    bool IsSubscribed() const override { return mViewEnabled; }
    void ApplyMessage(const BattleplanMessage& message) override;
    void Update(float seconds) override;
    void SetTool(int32_t tool) override;
    void SetToolAndColour(int32_t tool, int32_t colour) override;
    int32_t GetTool() const override { return mTool; }
    int32_t GetColour() const override { return mColorIndex; }
    bool CanEdit() const override;
    bool BeginPlan(int32_t zone) override { return ClearDrawing(Zone(zone)); }
    bool ApplyStyle(int32_t zone) override { return StartLine(Zone(zone)); }
    bool AddLinePoint(int32_t zone, const BattleplanPoint& point) override {
        return AddLinePoint(Zone(zone), point.x, point.y);
    }
    bool FinishLines(int32_t zone) override { return EndLine(Zone(zone)); }
    bool BeginStroke(int32_t zone) override { return StartErase(Zone(zone)); }
    bool AddStrokePoint(int32_t zone, const BattleplanPoint& point, int32_t value) override {
        return ErasePoint(Zone(zone), point.x, point.y, static_cast<float>(value));
    }
    bool PlaceMarker(int32_t zone, const BattleplanPoint& position, uint8_t kind, uint8_t colour,
                     const std::u16string& text) override {
        return SetLabel(Zone(zone), position.x, position.y, colour, kind, text);
    }
    bool DeleteMarker(int32_t zone, int32_t slot) override { return RemoveLabel(Zone(zone), slot); }
    bool FindFreeMarkerSlot(int32_t zone, int32_t& slot) const override {
        return FindFreeLabelSlot(Zone(zone), slot);
    }
    const BattleplanMarker* GetMarker(int32_t zone, int32_t slot) const override;
    int32_t FindMarkerAt(int32_t zone, const BattleplanPoint& point) const override {
        return FindLabelAt(Zone(zone), point.x, point.y);
    }

    // --- local edits (false when refused or nothing changed) ---------------------------
    bool ClearDrawing(uint32_t zone);
    bool StartLine(uint32_t zone);
    bool AddLinePoint(uint32_t zone, float x, float y);
    bool EndLine(uint32_t zone);
    bool StartErase(uint32_t zone);
    bool ErasePoint(uint32_t zone, float x, float y, float radius);
    bool SetLabel(uint32_t zone, float x, float y, int32_t colour, int32_t slot,
                  const std::u16string& text);
    bool RemoveLabel(uint32_t zone, int32_t slot);

    // --- queries -------------------------------------------------------------------------
    // The highest free slot of the zone.
    bool FindFreeLabelSlot(uint32_t zone, int32_t& slot) const;
    UIOverlayText* GetLabel(uint32_t zone, int32_t slot) const;
    // The topmost label whose last drawn rectangle holds the canvas point;
    // -1 for none or while the zone's drawing is not shown.
    int32_t FindLabelAt(uint32_t zone, float x, float y) const;
    bool IsEditEnabled() const { return mEditEnabled; }
    bool IsViewEnabled() const { return mViewEnabled; }
    // The zone's data, made on first use.
    ClientBattleplanZoneData* GetZoneData(uint32_t zone);
    const ClientBattleplanZoneData* FindZoneData(uint32_t zone) const;
    void ClearAllZones();
    // Sends the zone's queued actions now.
    void FlushZone(ClientBattleplanZoneData& data);
    void SendSnapshot(ClientBattleplanZoneData& data);

private:
    static uint32_t Zone(int32_t zone) { return zone > 0 ? static_cast<uint32_t>(zone) : 0; }
    bool IsLocalAuthor() const;
    // The zone's data when the local author may edit it now.
    ClientBattleplanZoneData* Editable(uint32_t zone);
    void QueueAction(ClientBattleplanZoneData& data, const BattleplanAction& action);
    void MarkDirty(ClientBattleplanZoneData& data, bool changed);
    bool AddPoint(ClientBattleplanZoneData& data, float x, float y);
    void FinishLine(ClientBattleplanZoneData& data);
    bool EraseAt(ClientBattleplanZoneData& data, float x, float y, float radius);
    bool PlaceLabel(ClientBattleplanZoneData& data, float x, float y, int32_t colour, int32_t slot,
                    const std::u16string& text);
    void DeleteLabel(ClientBattleplanZoneData& data, int32_t slot);
    void ClearZone(ClientBattleplanZoneData& data);
    void ApplyAction(ClientBattleplanZoneData& data, const BattleplanAction& action);
    void SetFlag(bool& flag, bool on);
    static void RedrawMap();

    uint32_t mAuthorId;
    Sender mSender;
    int32_t mTool = kToolNone;
    int32_t mColorIndex = 0;
    float mLineWidth = 5.0f;
    bool mEditEnabled = false;
    bool mViewEnabled = false;
    std::map<uint32_t, std::unique_ptr<ClientBattleplanZoneData>> mZones;
    float mSendTimer = 0.0f;
    // Milliseconds of plan time, advanced by Update.
    uint64_t mClockMs = 0;
    std::unique_ptr<UIOverlayObject> mSparePoints;
};

// Makes the overhead map's plans, each sending through one sender.
class OverheadMapBattleplanFactory final : public ClientBattleplanFactory {
public:
    explicit OverheadMapBattleplanFactory(OverheadMapBattleplan::Sender sender)
        : mSender(std::move(sender)) {}
    std::unique_ptr<ClientBattleplan> CreatePlan(uint32_t ownerId) override {
        return std::make_unique<OverheadMapBattleplan>(ownerId, mSender);
    }

private:
    OverheadMapBattleplan::Sender mSender;
};
