#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "knclient/ui/overlay/UIOverlayLayer.h"

class UICanvas;

// The root of a map view: an overlay layer that knows which continent it
// shows, projects world coordinates onto its rectangle of the canvas at a
// zoom and centre, may turn the whole view, clips its drawing to the
// rectangle and keeps the background as textured tiles on two levels of
// detail (0: the whole map fitted, one tile; 1: the owner's zoom and
// centre, finer tiles).  Owners (the overhead map widget, the map window)
// set the rectangle, zoom, centre and level and call UpdateProjection.
class UIOverlayMap : public UIOverlayLayer {
public:
    static const char kClassId[];
    static constexpr float kDefaultMapSize = 8192.0f;
    // Render-state override while the map draws: what the engine needs for
    // flat, blended 2-D drawing over the world.
    static constexpr uint32_t kRenderEnable = 0x84;
    static constexpr uint32_t kRenderDisable = 0x414B;

    explicit UIOverlayMap(UIOverlayObject* parent = nullptr);
    ~UIOverlayMap() override;

    UIOverlayClassId GetClassId() const override { return kClassId; }
    bool IsA(UIOverlayClassId id) const override {
        return id == kClassId || UIOverlayLayer::IsA(id);
    }
    void Render(UICanvas& canvas, const UIOverlayView& view) override;
    void RenderAfterChildren(UICanvas& canvas, const UIOverlayView& view) override;
    void ApplyTransform(UIOverlayView& view) override;
    // Rebuilds both tile levels; nothing when the name is unchanged.
    virtual void SetMapName(const std::string& name);

    // Fitted zoom, zoom, centre and projection from the rectangle, zoom,
    // centre and level (counted in projectionUpdates).
    virtual void UpdateProjection();
    // UpdateProjection, then the map drawn through its projection.
    void DrawMap(UICanvas& canvas);
    void Render(UICanvas& canvas) { DrawMap(canvas); }
    using UIOverlayLayer::Render;
    // Screen point to map point through the projection.
    virtual void ScreenToMap(const float screen[2], float map[2]) const;

    const std::string& GetMapName() const { return mMapName; }
    UIOverlayLayer& GetLevelLayer(int32_t level) { return *mLevels.at(level == 0 ? 0 : 1); }
    const UIOverlayView& GetProjection() const { return mProjection; }
    float GetFitZoom() const { return mFitZoom; }
    // The zoom the projection uses: the owner's, or the fitted one at level
    // 0 and whenever the owner's would show more than the whole map.
    float GetZoom() const { return mZoom; }
    float GetMapWidth() const { return mMapWidth; }
    float GetMapHeight() const { return mMapHeight; }
    float GetTiledWidth() const { return mTiledWidth; }
    float GetTiledHeight() const { return mTiledHeight; }

    // The world extent a widget fits into its square: (0, 0) to the map's
    // size once a map is named.
    struct Projection {
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = kDefaultMapSize;
        float maxY = kDefaultMapSize;
    };

    // What the owners set directly (the map's rectangle left, top, right,
    // bottom; the centre x, y and a z kept for the owner; the zoom in world
    // units per pixel; the level, 0 or 1).
    float screenRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float center[3] = {0.0f, 0.0f, 0.0f};
    float scale = 1.0f;
    int32_t mode = 0;
    bool wrap = false;
    float wrapExtent[2] = {kDefaultMapSize, kDefaultMapSize};
    Projection projection;
    int32_t projectionUpdates = 0;
    float mRotation = 0.0f;
    bool mFitMargin = false;

private:
    void BuildTiles(int32_t level, float factor);

    std::string mMapName;
    std::array<std::unique_ptr<UIOverlayLayer>, 2> mLevels;
    float mMapWidth = 0.0f;
    float mMapHeight = 0.0f;
    float mTiledWidth = 0.0f;
    float mTiledHeight = 0.0f;
    float mFitZoom = 1.0f;
    float mZoom = 1.0f;
    UIOverlayView mProjection;
    int mSavedViewport[4] = {0, 0, 0, 0};
    bool mStatePushed = false;
};
