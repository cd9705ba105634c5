#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/UIWidget.h"

// A storm's marker on the overhead map, in map units (0..8192): the range
// disc, or the wind arrow turned about its first corner.
struct UIWeatherMapMarker {
    bool arrow = false;
    float position[2] = {0.0f, 0.0f};
    // Corner offsets from the position: first corner x, y, then the opposite
    // corner's.
    float corners[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t colour = 0xFFFFFFFF;
    // Turns (1 a whole turn).
    float rotation = 0.0f;
};

// The overhead map window's weather layer (layer 25) per zone, where the
// weather widget puts its map markers; the HUD's overhead map window
// installs it.
class UIWeatherMapLayers {
public:
    virtual ~UIWeatherMapLayers() = default;
    virtual bool HasWeatherLayer(int32_t zone) const = 0;
    // Removes every object of the zone's weather layer.
    virtual void ClearWeatherLayer(int32_t zone) = 0;
    virtual void AddWeatherMarker(int32_t zone, const UIWeatherMapMarker& marker) = 0;
};

// The overhead map's weather widget: a scrolling cloud layer of tiled cloud
// textures and, per storm, a range disc coloured by its severity with a wind
// arrow, drawn over the widget's rectangle and cut to it.  Map markers (the
// second way of showing storms) go to the overhead map window's weather
// layer of the widget's zone, built from the zone weather data.
class CUIWeatherOverlay final : public UIWidget {
public:
    // One textured quad in screen pixels.
    struct Vertex {
        float x = 0.0f;
        float y = 0.0f;
        float z = 1.0f;
        float rhw = 1.0f;
        uint32_t colour = 0;
        float u = 0.0f;
        float v = 0.0f;
    };
    struct CUIWeatherImage {
        std::string material;
        float position[2] = {0.0f, 0.0f};
        float size[2] = {0.0f, 0.0f};
        // Left, top, right, bottom.
        float texture[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        uint32_t colour = 0x90FFFFFF;
        float pivot[3] = {0.0f, 0.0f, 0.0f};
        float angle = 0.0f;
        bool dirty = true;
        // Top left, top right, bottom right, bottom left.
        Vertex corners[4];
        bool visible = false;
    };
    struct CUICacheInfo {
        int32_t kind = 0;  // 0 cloud layer, 1 storm
        float x = 0.0f;
        float y = 0.0f;
        float severity = 0.0f;
        float size = 0.0f;
        int32_t mode = 0;
    };
    struct Rect {
        float left, top, right, bottom;
    };

    static constexpr float kReferenceWidth = 1024.0f;
    static constexpr float kReferenceHeight = 768.0f;
    static constexpr float kTwoPi = 6.283184f;

    CUIWeatherOverlay() = default;
    ~CUIWeatherOverlay() override;

    const char* GetTypeName() const override { return "WeatherOverlay"; }
    UIRef<UIBaseObject> Clone() const override;
    UIBaseObject* GetStyle() const override { return nullptr; }
    void Render(UICanvas& canvas) override;

    void AddCloudLayer(float x, float y);
    void SetWind(float x, float y);
    void AddWeather(float x, float y, float severity, float size, int32_t mode);
    void ClearWeather();
    void SetZone(int32_t zone);
    // The zone's layer rebuilt from the zone weather data (the storms of the
    // last weather message that lie in the zone).
    void RefreshMapMarkers();
    // The process's weather layers (null: no overhead map window).
    static void SetMapLayers(UIWeatherMapLayers* layers);
    void SetDrawingSuppressed(bool on) { mDrawingSuppressed = on ? 1 : 0; }

    const std::vector<CUIWeatherImage>& GetCloudImages() const { return mClouds; }
    const std::vector<CUIWeatherImage>& GetStormImages() const { return mStorms; }
    size_t GetPendingCount() const { return mPending.size(); }
    int32_t GetZone() const { return mZone; }

    // The severity's colour as 0xAARRGGBB with the given alpha.
    static uint32_t SeverityColour(float severity, uint8_t alpha);
    // The wind arrow's angle in radians (0 along (1, 1)); never NaN.
    static float ArrowAngle(float windX, float windY);
    // Builds the image's corners against the rectangle: rotated, placed and
    // cut, with texture coordinates interpolated where a corner moved.
    static void PrepareImage(CUIWeatherImage& image, const Rect& rect);

private:
    Rect GetRect() const;
    void ReplayPending();

    std::vector<CUIWeatherImage> mClouds;
    std::vector<CUIWeatherImage> mStorms;
    float mWind[2] = {0.0f, 0.0f};
    std::vector<CUICacheInfo> mPending;
    int32_t mDrawingSuppressed = 0;
    int32_t mZone = 0;
};
