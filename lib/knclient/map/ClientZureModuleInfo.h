#pragma once
#include "knshare/zones/ZoneZureModuleInfo.h"

class UIOverlayImage;

// A Zure module with its blinking icon on the zone map.  A module limited
// empire-wide but not zone-wide gets no icon.
class ClientZureModuleInfo : public ZoneZureModuleInfo {
public:
    ClientZureModuleInfo(const ZoneZureModuleInfo& source, int32_t playerEmpire);
    ~ClientZureModuleInfo() override;

    UIOverlayImage* GetIcon() const { return mIcon; }
    // Before the map window's layers go.
    void DestroyIcon();

private:
    UIOverlayImage* mIcon = nullptr;  // owned; kept in the map's layer
};
