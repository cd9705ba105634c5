#pragma once
#include "knshare/zones/ZoneCaptureFlagInfo.h"

class UIOverlayImage;

// A capture flag with its pulsing icon on the zone map (made when the map
// window has the zone's capture-flag layer; it lives as long as the record).
class ClientCaptureFlagInfo : public ZoneCaptureFlagInfo {
public:
    explicit ClientCaptureFlagInfo(const ZoneCaptureFlagInfo& source);
    ~ClientCaptureFlagInfo() override;

    UIOverlayImage* GetIcon() const { return mIcon; }
    // Before the map window's layers go.
    void DestroyIcon();

private:
    UIOverlayImage* mIcon = nullptr;  // owned; kept in the map's layer
};
