#pragma once
#include <cstdint>

#include "ui/UIWidget.h"

class UIOverlayMap;

// The widget that hosts a map's overlay scene: keeps the map's screen
// rectangle on the widget's, forwards view changes with one projection
// update per change, draws the map in its place and converts points.
class UIOverheadMap final : public UIWidget {
public:
    UIOverheadMap() = default;
    ~UIOverheadMap() override;

    const char* GetTypeName() const override { return "OverheadMap"; }
    UIRef<UIBaseObject> Clone() const override;
    UIBaseObject* GetStyle() const override { return nullptr; }
    void Render(UICanvas& canvas) override;

    // Not owned; null lets go.
    void SetMap(UIOverlayMap* map);
    UIOverlayMap* GetMap() const { return mMap; }
    void SetCenter(float x, float y, float z);
    void MoveCenter(float dx, float dy, float dz);
    void SetScale(float scale);
    void SetMode(int32_t mode);
    void SyncRect();
    // The names the map windows use: zoom in world units per pixel, a pan
    // by world units, and clamping (the finer level of detail) on or off.
    void SetZoom(float zoom) { SetScale(zoom); }
    void Pan(float dx, float dy, float dz) { MoveCenter(dx, dy, dz); }
    void SetClamped(bool clamped) { SetMode(clamped ? 1 : 0); }
    void ScreenToMap(const float screen[2], float map[2]) const;
    // The map's extent fitted into the widget's largest centred square.
    void MapToScreen(const float map[2], float screen[2]) const;

private:
    UIOverlayMap* mMap = nullptr;
};
