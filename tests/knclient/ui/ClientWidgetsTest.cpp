// The client's own widget tags: the weather overlay, the overhead map host
// and the game object view.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "knclient/ui/canvas/UIGameObjectView.h"
#include "knclient/ui/overlay/CUIWeatherOverlay.h"
#include "knclient/ui/overlay/UIOverheadMap.h"
#include "knclient/ui/overlay/UIOverlayMap.h"
#include "ui/UIManager.h"
#include "ui/support/RasterCanvas.h"

namespace clientwidgets_detail {

using Image = CUIWeatherOverlay::CUIWeatherImage;

// Tile sizes and storm positions are worked out from the widget's size, so it is set before a test
// adds anything. A size of 0 x 0 gives the overlay in which a storm has to wait.
UIRef<CUIWeatherOverlay> Overlay(int32_t width, int32_t height) {
    UIRef<CUIWeatherOverlay> overlay = MakeUIRef<CUIWeatherOverlay>();
    overlay->SetSize(UIPoint(width, height));
    return overlay;
}

// Compares floats exactly, which works because the positions asked for, 0 and 512, have exact
// float values. The result points into the vector passed in, so it goes stale once that list is
// rebuilt. A nullptr means that no tile starts at that point.
const Image* TileAt(const std::vector<Image>& tiles, float x, float y) {
    for (const Image& tile : tiles) {
        if (tile.position[0] == x && tile.position[1] == y) {
            return &tile;
        }
    }
    return nullptr;
}

TEST(WeatherOverlay, TilesScaleWithTheWidgetAndFollowTheOffset) {
    UIRef<CUIWeatherOverlay> overlay = Overlay(1024, 768);
    overlay->AddCloudLayer(0.0f, 0.0f);
    ASSERT_FALSE(overlay->GetCloudImages().empty());
    // The reference leads into the overlay's own list, so its fields are checked before the next
    // AddCloudLayer changes that list.
    const Image& first = overlay->GetCloudImages().front();
    // A tile is a square with an edge of half the widget's width: 1024 / 2 = 512 here and 512 / 2
    // = 256 for the small overlay below. Both widgets are 4:3, so two thirds of the height would
    // give the same numbers.
    EXPECT_EQ(first.size[0], 512.0f);
    EXPECT_EQ(first.size[1], 512.0f);
    EXPECT_EQ(first.material, "ui_weather_cloud_layer_01");
    EXPECT_EQ(first.colour, 0x90FFFFFFu);

    overlay->AddCloudLayer(0.5f, 0.0f);
    // An offset of 0.5 shifts the pattern by half the widget, 0.5 * 1024 = 512, which is one whole
    // tile. Texture 01 lands in the second column, and because the row of four wraps round, 04
    // stands to its left.
    const Image* left = TileAt(overlay->GetCloudImages(), 0.0f, 0.0f);
    const Image* middle = TileAt(overlay->GetCloudImages(), 512.0f, 0.0f);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(left->material, "ui_weather_cloud_layer_04");
    EXPECT_EQ(middle->material, "ui_weather_cloud_layer_01");
    // The second row takes the other four textures.
    const Image* below = TileAt(overlay->GetCloudImages(), 512.0f, 512.0f);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->material, "ui_weather_cloud_layer_05");

    UIRef<CUIWeatherOverlay> small = Overlay(512, 384);
    small->AddCloudLayer(0.0f, 0.0f);
    EXPECT_EQ(small->GetCloudImages().front().size[0], 256.0f);
    EXPECT_EQ(small->GetCloudImages().front().size[1], 256.0f);
}

// The colour bytes are alpha, red, green, blue from the top. Between 0 and 0.5 red goes from 00 to
// F0 while green stays at F0; between 0.5 and 1 green drops from F0 to 32. Blue is 32 at all three
// points.
TEST(WeatherOverlay, SeverityColoursRunFromGreenOverYellowToRed) {
    EXPECT_EQ(CUIWeatherOverlay::SeverityColour(0.0f, 255), 0xFF00F032u);
    EXPECT_EQ(CUIWeatherOverlay::SeverityColour(0.5f, 255), 0xFFF0F032u);
    EXPECT_EQ(CUIWeatherOverlay::SeverityColour(1.0f, 255), 0xFFF03232u);
    // 0.49: 98 % of the way from green to yellow.
    const uint32_t colour = CUIWeatherOverlay::SeverityColour(0.49f, 255);
    // Looks at the red byte alone. Full red is F0, or 240 / 255 = 0.941, so the expected value is
    // 0.98 * 0.941 * 255 = 235.16, rounded to 235, against 240 at severity 0.5.
    EXPECT_EQ((colour >> 16) & 0xFF, static_cast<uint32_t>(std::lround(0.98 * 0.941 * 255)));
}

// Angles are measured from the diagonal (1, 1) and come out as positive turns: (0, 1) gives pi /
// 4, while (1, 0) on the other side gives 2 pi - pi / 4 and not a negative angle. The arc cosine
// of a value even slightly above 1 is NaN, so rounding matters here.
TEST(WeatherOverlay, TheArrowAngleIsNeverNaN) {
    EXPECT_EQ(CUIWeatherOverlay::ArrowAngle(1.0f, 1.0f), 0.0f);
    // Normalised, these give a dot product that rounds past 1.
    for (float k : {0.1f, 0.3f, 0.7f, 3.0f, 1e6f, 123.456f}) {
        const float angle = CUIWeatherOverlay::ArrowAngle(k, k);
        EXPECT_FALSE(std::isnan(angle)) << k;
        // The tolerance is wide because the arc cosine is steep near 1: a dot product one float
        // step below 1, about 6e-8 short, already gives an angle of roughly 3.5e-4.
        EXPECT_NEAR(angle, 0.0f, 1e-3f) << k;
    }
    // A zero vector has no direction, and normalising it would divide 0 by 0, so this input needs
    // its own answer. Just the absence of NaN is required, not a certain angle.
    EXPECT_FALSE(std::isnan(CUIWeatherOverlay::ArrowAngle(0.0f, 0.0f)));
    // Wind to the right of the diagonal turns the other way round.
    EXPECT_NEAR(CUIWeatherOverlay::ArrowAngle(1.0f, 0.0f), CUIWeatherOverlay::kTwoPi - 0.785398f,
                1e-4f);
    EXPECT_NEAR(CUIWeatherOverlay::ArrowAngle(0.0f, 1.0f), 0.785398f, 1e-4f);
}

TEST(WeatherOverlay, StormsScaleTheirDiscs) {
    UIRef<CUIWeatherOverlay> overlay = Overlay(1024, 768);
    // Each storm adds two images, first its disc and then its arrow. Two storms therefore fill
    // four slots, with the discs at 0 and 2 and the arrows at 1 and 3.
    overlay->AddWeather(0.5f, 0.5f, 0.0f, 0.0f, 0);
    overlay->AddWeather(0.5f, 0.5f, 1.0f, 1.0f, 0);
    ASSERT_EQ(overlay->GetStormImages().size(), 4u);
    EXPECT_EQ(overlay->GetStormImages()[0].size[0], 24.0f);
    EXPECT_EQ(overlay->GetStormImages()[0].material, "ui_weather_range");
    // With the third and fourth arguments raised from 0 to 1 the disc grows from 24 to 72, three
    // times the size on the same widget.
    EXPECT_EQ(overlay->GetStormImages()[2].size[0], 72.0f);
    EXPECT_EQ(overlay->GetStormImages()[3].material, "ui_weather_direction_arrow");
    // Storm positions are fractions of the widget: 0.5 * 1024 = 512.
    EXPECT_EQ(overlay->GetStormImages()[3].position[0], 512.0f);
}

TEST(WeatherOverlay, AStormAddedBeforeTheWidgetHasASizeWaitsForItsFirstSizedRender) {
    UIRef<CUIWeatherOverlay> overlay = Overlay(0, 0);
    // With a widget of 0 x 0 the fractions have nothing to scale against, so the storm is counted
    // as pending and makes no images yet.
    overlay->AddWeather(0.5f, 0.5f, 0.5f, 0.0f, 0);
    EXPECT_EQ(overlay->GetStormImages().size(), 0u);
    EXPECT_EQ(overlay->GetPendingCount(), 1u);
    uitest::RasterCanvas canvas(UIPoint(200, 200));
    overlay->Render(canvas);
    // A render without a size must keep the storm waiting; dropping it here would lose it for
    // good, since nothing adds it again.
    EXPECT_EQ(overlay->GetPendingCount(), 1u);
    overlay->SetSize(UIPoint(200, 200));
    overlay->Render(canvas);
    EXPECT_EQ(overlay->GetPendingCount(), 0u);
    // The waiting storm turns into the usual pair of disc and arrow. The disc has the colour for
    // severity 0.5, so the third argument of AddWeather survived the wait.
    ASSERT_EQ(overlay->GetStormImages().size(), 2u);
    EXPECT_EQ(overlay->GetStormImages()[0].colour, 0xFFF0F032u);
}

// Barycentric texture coordinates computed from signed areas, apart from
// the widget's own dot-product form.
void ExpectedUv(float px, float py, const float a[4], const float b[4], const float c[4], float& u,
                float& v) {
    // Gives twice the signed area of a triangle. Neither the factor of two nor the sign, which
    // depends on the winding, matters below, since both cancel in the ratios.
    auto area = [](float x0, float y0, float x1, float y1, float x2, float y2) {
        return (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    };
    // Must not be zero, so the three corners may not lie on one line.
    const float whole = area(a[0], a[1], b[0], b[1], c[0], c[1]);
    const float wa = area(px, py, b[0], b[1], c[0], c[1]) / whole;
    const float wb = area(a[0], a[1], px, py, c[0], c[1]) / whole;
    // The weights add up to 1, so the third needs no area. For a = (0, 0), b = (1, 0), c = (0, 1)
    // and the point (0.25, 0.5), wa is 0.25, wb is 0.25 and wc is 0.5.
    const float wc = 1.0f - wa - wb;
    // Each corner is laid out as x, y, u, v, so indices 2 and 3 are the texture coordinates.
    u = wa * a[2] + wb * b[2] + wc * c[2];
    v = wa * a[3] + wb * b[3] + wc * c[3];
}

TEST(WeatherOverlay, AQuadWithTwoCornersOutsideIsCutWithItsTextureInterpolated) {
    const CUIWeatherOverlay::Rect rect{0.0f, 0.0f, 100.0f, 100.0f};
    Image image;
    image.position[0] = 50.0f;
    image.position[1] = 10.0f;
    image.size[0] = 100.0f;
    image.size[1] = 50.0f;
    // The image runs from x = 50 to 150 and the rectangle ends at 100, so half its width is left:
    // corners 1 and 2 move to x = 100 and their u drops from 1 to 0.5. The height lies inside, so
    // v stays 1 at corner 2.
    CUIWeatherOverlay::PrepareImage(image, rect);
    ASSERT_TRUE(image.visible);
    EXPECT_FLOAT_EQ(image.corners[1].x, 100.0f);
    EXPECT_FLOAT_EQ(image.corners[2].x, 100.0f);
    EXPECT_FLOAT_EQ(image.corners[1].u, 0.5f);
    EXPECT_FLOAT_EQ(image.corners[2].u, 0.5f);
    EXPECT_FLOAT_EQ(image.corners[2].v, 1.0f);
    EXPECT_FLOAT_EQ(image.corners[0].u, 0.0f);

    // Turned by 0.3 radians about its corner, crossing the right edge.
    Image turned;
    turned.position[0] = 40.0f;
    turned.position[1] = 20.0f;
    turned.size[0] = 100.0f;
    turned.size[1] = 40.0f;
    turned.angle = 0.3f;
    // PrepareImage writes the corners into the image it is given, so a copy goes through a
    // rectangle too large to cut anything. Its corners are the reference for the cut ones.
    Image unclipped = turned;
    CUIWeatherOverlay::PrepareImage(unclipped,
                                    CUIWeatherOverlay::Rect{-1000.0f, -1000.0f, 1000.0f, 1000.0f});
    CUIWeatherOverlay::PrepareImage(turned, rect);
    ASSERT_TRUE(turned.visible);
    // Flattens a vertex into the x, y, u, v order that ExpectedUv reads.
    const auto corner = [&unclipped](int k) {
        const CUIWeatherOverlay::Vertex& p = unclipped.corners[k];
        return std::vector<float>{p.x, p.y, p.u, p.v};
    };
    const std::vector<float> p1 = corner(0), p2 = corner(1), p3 = corner(2), p4 = corner(3);
    // Corner 1 starts at x = 40 + 100 * cos(0.3), about 135.5, and corner 2 also lies past 100
    // whichever way the angle turns, so at least these two have to move.
    int moved = 0;
    for (int k = 0; k < 4; ++k) {
        const CUIWeatherOverlay::Vertex& w = turned.corners[k];
        EXPECT_LE(w.x, 100.0f + 1e-3f);
        // An uncut corner must come through bit for bit the same, which makes exact comparison the
        // test for whether it moved. Corners left alone need no texture check.
        if (w.x == unclipped.corners[k].x && w.y == unclipped.corners[k].y) {
            continue;
        }
        ++moved;
        float u = 0.0f;
        float v = 0.0f;
        // The quad is split along the diagonal from the first to the third corner. The first three
        // corners are checked against the triangle p1, p2, p3, and the fourth against p1, p3, p4.
        if (k < 3) {
            ExpectedUv(w.x, w.y, p1.data(), p2.data(), p3.data(), u, v);
        } else {
            ExpectedUv(w.x, w.y, p1.data(), p3.data(), p4.data(), u, v);
        }
        EXPECT_NEAR(w.u, u, 1e-4f) << k;
        EXPECT_NEAR(w.v, v, 1e-4f) << k;
    }
    // Keeps the loop from passing without having checked any interpolated corner.
    EXPECT_GE(moved, 2);

    Image outside;
    // Starts 200 to the right of the rectangle's edge, so nothing is left to draw and the image is
    // marked invisible.
    outside.position[0] = 300.0f;
    outside.size[0] = outside.size[1] = 10.0f;
    CUIWeatherOverlay::PrepareImage(outside, rect);
    EXPECT_FALSE(outside.visible);
}

TEST(OverheadMap, TheExtentFitsTheCentredSquare) {
    UIRef<UIOverheadMap> widget = MakeUIRef<UIOverheadMap>();
    // The largest centred square in 400 x 300 has an edge of 300 and starts at x = (400 - 300) / 2
    // = 50, so the map covers x from 50 to 350 and y from 0 to 300.
    widget->SetSize(UIPoint(400, 300));
    UIOverlayMap map;
    map.projection = {0.0f, 0.0f, 1000.0f, 1000.0f};
    widget->SetMap(&map);
    float screen[2];
    // Map y grows upwards and screen y downwards: y = 1000 lands on the top line, 0, and y = 0 on
    // the bottom line, 300.
    const float low[2] = {0.0f, 1000.0f};
    widget->MapToScreen(low, screen);
    EXPECT_FLOAT_EQ(screen[0], 50.0f);
    EXPECT_FLOAT_EQ(screen[1], 0.0f);
    const float high[2] = {1000.0f, 0.0f};
    widget->MapToScreen(high, screen);
    EXPECT_FLOAT_EQ(screen[0], 350.0f);
    EXPECT_FLOAT_EQ(screen[1], 300.0f);
    // An empty extent lands on the square's corner.
    map.projection = {5.0f, 5.0f, 5.0f, 9.0f};
    // The extent was changed in place without another SetMap, and MapToScreen has to notice. Its
    // width is 5 - 5 = 0, which cannot be divided by, so both coordinates fall back to the corner
    // although the height is 4.
    widget->MapToScreen(high, screen);
    EXPECT_FLOAT_EQ(screen[0], 50.0f);
    EXPECT_FLOAT_EQ(screen[1], 0.0f);
}

TEST(OverheadMap, ChangesRecomputeOnceAndWrapTheCentre) {
    UIRef<UIOverheadMap> widget = MakeUIRef<UIOverheadMap>();
    widget->SetSize(UIPoint(200, 100));
    UIOverlayMap map;
    widget->SetMap(&map);
    EXPECT_EQ(map.screenRect[2], 200.0f);
    // SetMap has already caused updates, so the count is taken here and the calls below are
    // measured against it.
    const int32_t after = map.projectionUpdates;
    widget->SetScale(2.0f);
    widget->SetScale(2.0f);
    // The second SetScale passes the value already set and must not cost another update.
    EXPECT_EQ(map.projectionUpdates, after + 1);
    map.wrap = true;
    map.wrapExtent[0] = 8192.0f;
    // With wrapping on, 8192 modulo an extent of 8192 is 0. The y value 10 passes through
    // unchanged, and the 3 passed as third component arrives as 0.
    widget->SetCenter(8192.0f, 10.0f, 3.0f);
    EXPECT_EQ(map.center[0], 0.0f);
    EXPECT_EQ(map.center[1], 10.0f);
    EXPECT_EQ(map.center[2], 0.0f);
    widget->SetLocation(UIPoint(10, 0));
    widget->SetMode(1);
    EXPECT_EQ(map.screenRect[0], 10.0f);
}

// The engine states as a stack of records, so a test sees what the view
// changed and whether it gave everything back.
class RecordingViewEngine : public UIGameObjectViewEngine {
public:
    // The void operations that leave no state behind are logged in calls, in order; the setters
    // for light, viewport and projection store the value and keep a history, so a test can read
    // both what was set in between and what is left at the end.
    void FlushRenderQueues() override { calls.push_back("flush"); }
    void ClearDepth() override { calls.push_back("depth"); }
    std::string GetLightSetup() const override { return light; }
    void SetLightSetup(const std::string& name, const float*) override {
        light = name;
        lights.push_back(name);
    }
    Viewport GetViewport() const override { return viewport; }
    void SetViewport(const Viewport& v) override {
        viewport = v;
        viewports.push_back(v);
    }
    Projection GetProjection() const override { return projection; }
    void SetProjection(const Projection& p) override {
        projection = p;
        projections.push_back(p);
    }
    Camera GetCamera() const override { return camera; }
    void SetCamera(const float eye[3], const float target[3], const float up[3]) override {
        for (int k = 0; k < 3; ++k) {
            camera.eye[k] = eye[k];
            // The target is stored as it comes, without working out a direction. That is enough
            // here, because the tests compare the camera as a whole before and after a render.
            camera.forward[k] = target[k];
            camera.up[k] = up[k];
        }
    }
    void RestoreCamera(const Camera& c) override { camera = c; }
    void PushRenderState(uint32_t enable, float, float, float, int32_t) override {
        calls.push_back("push " + std::to_string(enable));
    }
    void PopRenderState() override { calls.push_back("pop"); }
    void FlushMeshQueues() override { calls.push_back("meshes"); }
    void FlushLateMeshQueue() override { calls.push_back("late"); }
    void ReleaseMeshSequence(uint32_t sequence) override {
        calls.push_back("release " + std::to_string(sequence));
    }
    void DrawMeshSequence(uint32_t sequence, const float*) override {
        calls.push_back("draw " + std::to_string(sequence));
    }

    // These starting values differ from what the view sets, so a state that is not put back shows
    // up in the comparison.
    std::string light = "world";
    // Right and bottom are inclusive: 1023 is the last column of 1024.
    Viewport viewport{0, 0, 1023, 767};
    Projection projection{1.0f, 0.75f, 1.0f, 4000.0f};
    Camera camera{{1, 2, 3}, {4, 5, 6}, {0, 0, 1}};
    std::vector<std::string> calls;
    std::vector<std::string> lights;
    std::vector<Viewport> viewports;
    std::vector<Projection> projections;
};

// Stands in for the object being viewed. It really stores its position and orientation, so that a
// test can tell whether the view restored them, and it notes what the view did in between.
class FakeSubject : public UIGameObjectViewSubject {
public:
    float GetRadius() const override { return 2.0f; }
    void GetViewCenter(float out[3]) const override {
        out[0] = 1.0f;
        out[1] = 0.5f;
        out[2] = 0.25f;
    }
    void GetPosition(float out[3]) const override { std::copy(position, position + 3, out); }
    void SetPosition(const float p[3]) override {
        std::copy(p, p + 3, position);
        placed.push_back({p[0], p[1], p[2]});
    }
    void GetOrientation(int32_t out[3]) const override {
        std::copy(orientation, orientation + 3, out);
    }
    void SetOrientation(const int32_t o[3]) override {
        std::copy(o, o + 3, orientation);
        // Keeps the first yaw alone, which is the one used for drawing; the view's later call that
        // puts the old orientation back would otherwise be noted too.
        if (turns.empty()) {
            turns.push_back(o[2]);
        }
    }
    void SetMeshesVisible(bool on) override { shown = on; }
    void SyncMeshToGameObject() override { ++synced; }
    void Subscribe(Watcher& w) override { watcher = &w; }
    void Unsubscribe(Watcher& w) override {
        // Only the watcher that is registered can remove itself.
        if (watcher == &w) {
            watcher = nullptr;
        }
    }

    float position[3] = {100.0f, 200.0f, 300.0f};
    int32_t orientation[3] = {0, 0, 7};
    std::vector<std::vector<float>> placed;
    std::vector<int32_t> turns;
    bool shown = false;
    int synced = 0;
    Watcher* watcher = nullptr;
};

TEST(GameObjectView, PlacementFollowsTheModeAndZoom) {
    const float c[3] = {1.0f, 2.0f, 3.0f};
    const float r = 5.0f;
    for (int mode = 0; mode < 3; ++mode) {
        float p[3];
        // At zoom 1 the three modes agree: with radius 5 and centre (1, 2, 3) the result is (1.4 *
        // 5 - 1.2, -2.4, -3.6) = (5.8, -2.4, -3.6).
        UIGameObjectView::Placement(mode, r, 1.0f, c, p);
        EXPECT_FLOAT_EQ(p[0], 1.4f * r - 1.2f * c[0]) << mode;
        EXPECT_FLOAT_EQ(p[1], -1.2f * c[1]) << mode;
        EXPECT_FLOAT_EQ(p[2], -1.2f * c[2]) << mode;
    }
    // At zoom 0.5 the distance halves to 0.7 * 5 = 3.5, and the modes part in how strongly the
    // centre counts. In x this gives 3.5 - 1.8 = 1.7, 3.5 - 0.6 = 2.9 and 3.5 - 1.2 = 2.3.
    const float factors[3] = {1.8f, 0.6f, 1.2f};
    for (int mode = 0; mode < 3; ++mode) {
        float p[3];
        UIGameObjectView::Placement(mode, r, 0.5f, c, p);
        EXPECT_NEAR(p[0], 0.7f * r - factors[mode] * c[0], 1e-5f) << mode;
        EXPECT_NEAR(p[2], -factors[mode] * c[2], 1e-5f) << mode;
    }
}

TEST(GameObjectView, RenderingBorrowsTheEngineStatesAndGivesThemBack) {
    RecordingViewEngine engine;
    UIGameObjectView::SetEngine(&engine);
    // make_tuple copies the values, so later changes in the engine do not reach this snapshot.
    const auto before =
        std::make_tuple(engine.viewport, engine.projection, engine.camera, engine.light);
    FakeSubject subject;
    {
        // The view lives in an inner scope so that it is destroyed while the engine is still set;
        // its release call can then be recorded.
        UIRef<UIGameObjectView> view = MakeUIRef<UIGameObjectView>();
        view->SetLocation(UIPoint(30, 40));
        view->SetSize(UIPoint(200, 100));
        view->SetObject(&subject);
        view->SetYaw(100);
        uitest::RasterCanvas canvas(UIPoint(400, 400));
        view->Render(canvas);
        ASSERT_FALSE(engine.viewports.empty());
        // Location plus size minus one, as the edges are inclusive: 30 + 200 - 1 = 229 and 40 +
        // 100 - 1 = 139.
        EXPECT_EQ(engine.viewports.front(), (UIGameObjectViewEngine::Viewport{30, 40, 229, 139}));
        EXPECT_FLOAT_EQ(engine.projections.front().fieldOfView, 0.98174798f);
        // The aspect is height over width, 100 / 200, the same way round as the engine's own 0.75
        // for 1024 x 768.
        EXPECT_FLOAT_EQ(engine.projections.front().aspect, 0.5f);
        EXPECT_FLOAT_EQ(engine.projections.front().nearPlane, 0.1f);
        EXPECT_FLOAT_EQ(engine.projections.front().farPlane, 100.0f);
        EXPECT_EQ(engine.lights.front(), "character_view");
        EXPECT_EQ(std::make_tuple(engine.viewport, engine.projection, engine.camera, engine.light),
                  before);
        // The view adds 8192 to the yaw it was given. The object's own yaw of 7 plays no part in
        // the drawing.
        EXPECT_EQ(subject.turns.front(), 100 + 8192);
        EXPECT_EQ(subject.synced, 1);
        EXPECT_TRUE(subject.shown);
        // The object is back where it was.
        EXPECT_EQ(subject.position[0], 100.0f);
        EXPECT_EQ(subject.orientation[2], 7);

        // Deleted: the view lets go and draws nothing more.
        ASSERT_NE(subject.watcher, nullptr);
        // Plays the object's part and sends the message through the watcher that the view
        // registered.
        subject.watcher->OnSubjectMessage(subject, UIGameObjectView::kDeletedCode);
        EXPECT_EQ(view->GetObject(), nullptr);
        engine.calls.clear();
        view->Render(canvas);
        EXPECT_TRUE(engine.calls.empty());
        // No area, nothing drawn.
        view->SetMeshSequence(9);
        view->SetSize(UIPoint(0, 100));
        view->Render(canvas);
        EXPECT_TRUE(engine.calls.empty());
    }
    // The mesh sequence is released with the view.
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"release 9"}));
    // The engine is a local of this test and the pointer to it is shared by the views, so it is
    // cleared before the engine goes.
    UIGameObjectView::SetEngine(nullptr);
}

TEST(GameObjectView, ASequenceDropsTheObjectAndAnObjectReleasesTheSequence) {
    RecordingViewEngine engine;
    UIGameObjectView::SetEngine(&engine);
    FakeSubject subject;
    UIRef<UIGameObjectView> view = MakeUIRef<UIGameObjectView>();
    view->SetObject(&subject);
    // A view shows either an object or a mesh sequence. Setting one lets go of the other,
    // including the subscription to the object.
    view->SetMeshSequence(5);
    EXPECT_EQ(view->GetObject(), nullptr);
    EXPECT_EQ(subject.watcher, nullptr);
    // Setting the same sequence again must not release it, since it is still in use.
    view->SetMeshSequence(5);
    EXPECT_TRUE(engine.calls.empty());
    view->SetObject(&subject);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"release 5"}));
    EXPECT_EQ(view->GetMeshSequence(), 0u);
    // The sequence is already 0 and the object is let go here, so the view has nothing left to
    // give back when it outlives the engine setting.
    view->SetObject(nullptr);
    UIGameObjectView::SetEngine(nullptr);
}

}  // namespace clientwidgets_detail
