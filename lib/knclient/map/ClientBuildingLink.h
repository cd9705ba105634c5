#pragma once
#include <cstdint>

#include "knshare/zones/ZoneBuildingLink.h"

class ClientZoneDataManager;
class UIOverlayFlashColor;
class UIOverlayLinePoint;

// A link between two buildings of a zone as the overhead map shows it: an
// outlined line coloured by the owners and hack states of its ends, which
// flashes while a capture flag runs along it (or, for a capture-the-flag
// link, while its dome is down).
class ClientBuildingLink : public ZoneBuildingLink {
public:
    ClientBuildingLink* AsClientLink() override { return this; }
    static constexpr uint32_t kNeutralColor = 0xD0CBCBCBu;
    static constexpr uint32_t kContestedColor = 0xD0FFFF00u;
    static constexpr uint32_t kCtfColor = 0xD06EDE4Cu;

    ClientBuildingLink(const ZoneBuildingLink& source, ClientZoneDataManager& manager);
    ~ClientBuildingLink() override;

    void CreateOverlays();
    void DestroyOverlays();
    void SetCaptureFlagRoute(bool on);
    void SetDomeFlag(bool on);
    void RefreshColor();
    // The colour RefreshColor gives the lines.
    uint32_t ComputeColor() const;

    bool IsOnCaptureFlagRoute() const { return mOnCaptureFlagRoute; }
    bool IsCtfLink() const { return mIsCtfLink; }
    // The flash every flashing link copies as its colour modifier.
    static const UIOverlayFlashColor& GetLinkFlash();

    UIOverlayLinePoint* mOutlineA = nullptr;
    UIOverlayLinePoint* mOutlineB = nullptr;
    UIOverlayLinePoint* mLineA = nullptr;
    UIOverlayLinePoint* mLineB = nullptr;

private:
    void SetFlashing(bool on);

    ClientZoneDataManager& mManager;
    bool mOnCaptureFlagRoute = false;
    bool mDomeFlag = true;
    bool mIsCtfLink = false;
};
