/*
 * Turns cloud and storm requests into textured quads, cuts them to the widget's rectangle and
 * draws them, and can show storms as markers on a shared map layer instead. AddCloudLayer and
 * AddWeather compute screen positions; while the rectangle has no area they park the request in
 * mPending, and Render replays it first. Render then lets PrepareImage rotate and cut each image
 * that is still dirty, and draws the clouds before the storms. A non-zero mode sends a storm to
 * the map layer of the current zone, which needs no rectangle and so skips the queue.
 */
#include "knclient/ui/overlay/CUIWeatherOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "knclient/engine/weather/Weather.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace {
namespace FILE_LOCAL {

// Rounded up, as the wind arrow has always used it: a normalised diagonal
// wind then gives a dot product just above 1, which the clamp turns into 0.
constexpr float kHalfRoot = 0.707107f;
// A direction component below this counts as none.
constexpr float kSmallComponent = 0.0001f;

struct Colour3 {
    float r, g, b;
};
constexpr Colour3 kGreen{0.0f, 0.941f, 0.196f};
constexpr Colour3 kYellow{0.941f, 0.941f, 0.196f};
constexpr Colour3 kRed{0.941f, 0.196f, 0.196f};

using Vertex = CUIWeatherOverlay::Vertex;
using Rect = CUIWeatherOverlay::Rect;

// Points on the edge count as inside, so a corner that was cut exactly to an edge still passes.
bool Inside(const Vertex& v, const Rect& r) {
    return r.left <= v.x && v.x <= r.right && r.top <= v.y && v.y <= r.bottom;
}

// Liang-Barsky: cuts the side from a to b to the rectangle.  False when the
// side is rejected; otherwise the entry and exit parameters.
bool ClipSide(const Vertex& a, const Vertex& b, const Rect& r, float& t0, float& t1) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    // A nearly parallel side is treated as exactly parallel, so q / p below is not divided by a
    // tiny number.
    if (std::fabs(dx) < kSmallComponent) {
        dx = 0.0f;
    }
    if (std::fabs(dy) < kSmallComponent) {
        dy = 0.0f;
    }
    t0 = 0.0f;
    t1 = 1.0f;
    // Each k is one edge: left, right, top, bottom. Here q is the distance from a to the edge and
    // p how far the side moves towards it, so q / p is where they meet. A negative p enters and
    // can raise t0, a positive p leaves and can lower t1. For x from -50 to 50 with the left edge
    // at 0, p is -100 and q is -50, so t0 becomes 0.5.
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0f) {
            continue;  // a zero component never rejects the side
        }
        const float t = q[k] / p[k];
        if (p[k] < 0.0f) {
            if (t > t1) {
                return false;
            }
            t0 = std::max(t0, t);
        } else {
            if (t < t0) {
                return false;
            }
            t1 = std::min(t1, t);
        }
    }
    return true;
}

// Moves the position only: colour and texture coordinates stay those of a until Interpolate sets
// the coordinates for the new place.
Vertex At(const Vertex& a, const Vertex& b, float t) {
    Vertex out = a;
    out.x = a.x + t * (b.x - a.x);
    out.y = a.y + t * (b.y - a.y);
    return out;
}

// The point's texture coordinates by its barycentric weights in the
// triangle a, b, c (thirds when the triangle is degenerate).
void Interpolate(Vertex& p, const Vertex& a, const Vertex& b, const Vertex& c) {
    const float v0x = b.x - a.x, v0y = b.y - a.y;
    const float v1x = c.x - a.x, v1y = c.y - a.y;
    const float v2x = p.x - a.x, v2y = p.y - a.y;
    const float d00 = v0x * v0x + v0y * v0y;
    const float d01 = v0x * v1x + v0y * v1y;
    const float d11 = v1x * v1x + v1y * v1y;
    const float d20 = v2x * v0x + v2y * v0y;
    const float d21 = v2x * v1x + v2y * v1y;
    const float denominator = d00 * d11 - d01 * d01;
    float wb = 1.0f / 3.0f;
    float wc = 1.0f / 3.0f;
    float wa = 1.0f / 3.0f;
    if (denominator != 0.0f) {
        wb = (d11 * d20 - d01 * d21) / denominator;
        wc = (d00 * d21 - d01 * d20) / denominator;
        wa = 1.0f - wb - wc;
    }
    p.u = wa * a.u + wb * b.u + wc * c.u;
    p.v = wa * a.v + wb * b.v + wc * c.v;
}

// Splits 0xAARRGGBB into bytes, each cast keeping the low eight bits: 0x90FFFFFF gives 255, 255,
// 255 and an alpha of 144.
UIColor ToColor(uint32_t argb) {
    return UIColor(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                   static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
}

// The overhead map window's weather layers, while it lives.
UIWeatherMapLayers* gMapLayers = nullptr;

}  // namespace FILE_LOCAL
}  // namespace

CUIWeatherOverlay::~CUIWeatherOverlay() {
    // The zone's markers go with the widget.
    if (FILE_LOCAL::gMapLayers != nullptr) {
        FILE_LOCAL::gMapLayers->ClearWeatherLayer(mZone);
    }
}

UIRef<UIBaseObject> CUIWeatherOverlay::Clone() const {
    return MakeUIRef<CUIWeatherOverlay>();
}

CUIWeatherOverlay::Rect CUIWeatherOverlay::GetRect() const {
    const UIRect world = GetWorldRect();
    return Rect{static_cast<float>(world.left), static_cast<float>(world.top),
                static_cast<float>(world.right), static_cast<float>(world.bottom)};
}

// Blends green to yellow up to 0.49 and yellow to red above it. With alpha 255, severity 0 gives
// 0xFF00F032, 0.25 gives 0xFF78F032 (halfway), 0.5 gives yellow and 1 gives 0xFFF03232.
uint32_t CUIWeatherOverlay::SeverityColour(float severity, uint8_t alpha) {
    using FILE_LOCAL::Colour3;
    const bool low = severity <= 0.49f;
    const Colour3& base = low ? FILE_LOCAL::kGreen : FILE_LOCAL::kRed;
    const float t = low ? 2.0f * severity : 2.0f * (1.0f - severity);
    const auto channel = [t](float from, float to) {
        // Just above 0.49 the factor t slightly exceeds 1 (0.495 gives 1.01), and a severity
        // outside 0..1 goes further. The clamp keeps each channel within its byte, so it cannot
        // spill into its neighbour.
        const float value = std::clamp((from + t * (to - from)) * 255.0f, 0.0f, 255.0f);
        return static_cast<uint32_t>(std::lround(value));
    };
    return (uint32_t{alpha} << 24) | (channel(base.r, FILE_LOCAL::kYellow.r) << 16) |
           (channel(base.g, FILE_LOCAL::kYellow.g) << 8) | channel(base.b, FILE_LOCAL::kYellow.b);
}

float CUIWeatherOverlay::ArrowAngle(float windX, float windY) {
    const float length = std::sqrt(windX * windX + windY * windY);
    if (length > 0.0f) {
        windX /= length;
        windY /= length;
    }
    // A normalised wind's dot product can land just past 1; clamped, so the
    // angle is never NaN.
    const float dot =
        std::clamp(windX * FILE_LOCAL::kHalfRoot + windY * FILE_LOCAL::kHalfRoot, -1.0f, 1.0f);
    const float a = std::acos(dot);
    // acos covers only half a turn, so the sign of the cross product with (1, 1) picks the side.
    // Wind (0, 1) gives about 0.785, while (1, 0) gives the same acos but returns about 5.498. No
    // wind at all gives a dot product of 0 and so a quarter turn, about 1.571.
    if (windY * FILE_LOCAL::kHalfRoot - windX * FILE_LOCAL::kHalfRoot < 0.0f) {
        return kTwoPi - a;
    }
    return a;
}

void CUIWeatherOverlay::AddCloudLayer(float x, float y) {
    const Rect rect = GetRect();
    const float width = rect.right - rect.left;
    const float height = rect.bottom - rect.top;
    // This test also keeps the loops below finite: with a width of 0 the tile width would be 0
    // too, and stepping ax by it would never end.
    if (width <= 0.0f || height <= 0.0f) {
        mPending.push_back(CUICacheInfo{0, x, y, 0.0f, 0.0f, 0});
        return;
    }
    // Each call replaces the whole layer, so clouds are moved by calling again with another
    // offset. Storms, by contrast, add up until ClearWeather.
    mClouds.clear();
    const float tw = 512.0f * width / kReferenceWidth;
    const float th = 512.0f * height / kReferenceHeight;
    float ax = rect.left + x * width;
    float ay = rect.top + y * height;
    int32_t column = 0;
    bool firstRow = true;
    // Moves the start by whole tiles until one tile covers the rectangle's left edge, turning the
    // column with it so that each texture keeps its place in the pattern. Adding 3 modulo 4 is one
    // step back without going negative. At 1024 x 768 from the origin, x = 0.25 starts at 256,
    // steps back to -256 and changes column 0 to 3.
    while (ax + tw <= rect.left) {
        ax += tw;
        column = (column + 1) % 4;
    }
    while (ax > rect.left) {
        ax -= tw;
        column = (column + 3) % 4;
    }
    // The same for rows, of which there are two kinds, so each step flips between them.
    while (ay + th <= rect.top) {
        ay += th;
        firstRow = !firstRow;
    }
    while (ay > rect.top) {
        ay -= th;
        firstRow = !firstRow;
    }
    for (float ty = ay; ty < rect.bottom; ty += th) {
        int32_t c = column;
        for (float tx = ax; tx < rect.right; tx += tw) {
            // The first row kind uses textures 01 to 04, the other 05 to 08. In the example above
            // with y = 0, the first row draws 04, 01, 02 and the second 08, 05, 06.
            const int32_t variant = c + (firstRow ? 0 : 4);
            char material[40];
            std::snprintf(material, sizeof material, "ui_weather_cloud_layer_%02d", variant + 1);
            CUIWeatherImage image;
            image.material = material;
            image.position[0] = tx;
            image.position[1] = ty;
            image.size[0] = tw;
            image.size[1] = th;
            mClouds.push_back(image);
            c = (c + 1) % 4;
        }
        firstRow = !firstRow;
    }
}

// Arrows read the wind when they are built, so it has to be set before the storms are added.
// Arrows already built keep their angle; a queued storm takes the wind held when it is replayed.
void CUIWeatherOverlay::SetWind(float x, float y) {
    mWind[0] = x;
    mWind[1] = y;
}

// The pointer is kept but not owned, and all weather widgets share it. Whoever installs the layers
// has to pass null before they are destroyed, since the destructor here calls through it as well.
void CUIWeatherOverlay::SetMapLayers(UIWeatherMapLayers* layers) {
    FILE_LOCAL::gMapLayers = layers;
}

void CUIWeatherOverlay::AddWeather(float x, float y, float severity, float size, int32_t mode) {
    if (mode != 0) {
        // Map markers need no rectangle: they live in map units.
        UIWeatherMapLayers* layers = FILE_LOCAL::gMapLayers;
        if (layers == nullptr || !layers->HasWeatherLayer(mZone)) {
            return;
        }
        // Half the marker's side in map units: 640 for size 0, 2048 for size 1.
        const float b = size * 1408.0f + 640.0f;
        UIWeatherMapMarker range;
        range.position[0] = x * 8192.0f;
        // The map's y axis runs the other way from the storm's: y = 0.25 lands at 6144.
        range.position[1] = 8192.0f - y * 8192.0f;
        range.corners[0] = -b;
        range.corners[1] = -b;
        range.corners[2] = b;
        range.corners[3] = b;
        range.colour = SeverityColour(severity, 255);
        layers->AddWeatherMarker(mZone, range);
        UIWeatherMapMarker arrow = range;
        arrow.arrow = true;
        arrow.corners[0] = 0.0f;
        arrow.corners[1] = b;
        arrow.corners[2] = b;
        arrow.corners[3] = 0.0f;
        arrow.colour = 0xFFFFFFFF;
        // Turns, not radians, with an eighth of a turn added: wind (1, 0) gives 0.125 and wind (0,
        // 1) gives 0.375.
        arrow.rotation = std::atan2(mWind[1], mWind[0]) / kTwoPi + 0.125f;
        layers->AddWeatherMarker(mZone, arrow);
        return;
    }
    const Rect rect = GetRect();
    const float width = rect.right - rect.left;
    const float height = rect.bottom - rect.top;
    if (width <= 0.0f || height <= 0.0f) {
        mPending.push_back(CUICacheInfo{1, x, y, severity, size, mode});
        return;
    }
    // The disc's diameter in reference pixels, from 24 for size 0 to 72 for size 1, then scaled to
    // the widget on each axis.
    const float d = (12.0f + 24.0f * size) * 2.0f;
    const float dw = d * width / kReferenceWidth;
    const float dh = d * height / kReferenceHeight;
    const float cx = rect.left + x * width;
    const float cy = rect.top + y * height;
    CUIWeatherImage range;
    range.material = "ui_weather_range";
    range.position[0] = cx - dw / 2.0f;
    range.position[1] = cy - dh / 2.0f;
    range.size[0] = dw;
    range.size[1] = dh;
    range.colour = SeverityColour(severity, 255);
    mStorms.push_back(range);
    CUIWeatherImage arrow;
    arrow.material = "ui_weather_direction_arrow";
    // The arrow's top left corner sits on the disc's centre. The pivot is left at (0, 0), so the
    // arrow swings about that centre; unturned, its quad extends towards (1, 1), which is why
    // ArrowAngle counts from there. It is added after the disc and so drawn over it.
    arrow.position[0] = cx;
    arrow.position[1] = cy;
    arrow.size[0] = dw / 2.0f;
    arrow.size[1] = dh / 2.0f;
    arrow.colour = 0xFFFFFFFF;
    arrow.angle = ArrowAngle(mWind[0], mWind[1]);
    mStorms.push_back(arrow);
}

void CUIWeatherOverlay::ClearWeather() {
    mStorms.clear();
    mPending.clear();
    if (FILE_LOCAL::gMapLayers != nullptr) {
        FILE_LOCAL::gMapLayers->ClearWeatherLayer(mZone);
    }
}

void CUIWeatherOverlay::SetZone(int32_t zone) {
    if (zone != mZone) {
        mZone = zone;
        RefreshMapMarkers();
    }
}

void CUIWeatherOverlay::RefreshMapMarkers() {
    UIWeatherMapLayers* layers = FILE_LOCAL::gMapLayers;
    if (layers == nullptr) {
        return;
    }
    // Cleared first, so that repeated refreshes do not pile up markers. A zone without storm cells
    // ends up with an empty layer.
    layers->ClearWeatherLayer(mZone);
    const auto& zones = Weather::GetInstance().GetZoneStormCells();
    const auto cells = zones.find(mZone);
    if (cells == zones.end()) {
        return;
    }
    for (const StormCell& cell : cells->second) {
        // Intensity and radius are scaled from 0..255 to 0..1, and mode 1 selects the map markers.
        AddWeather(cell.x, cell.y, static_cast<float>(cell.intensity) / 255.0f,
                   static_cast<float>(cell.radius) / 255.0f, 1);
    }
}

void CUIWeatherOverlay::ReplayPending() {
    std::vector<CUICacheInfo> pending;
    // Swapped out before the loop, because the calls below push onto mPending again while the
    // rectangle still has no area. Looping over mPending itself would then break the iteration.
    pending.swap(mPending);
    for (const CUICacheInfo& request : pending) {
        if (request.kind == 0) {
            AddCloudLayer(request.x, request.y);
        } else {
            AddWeather(request.x, request.y, request.severity, request.size, request.mode);
        }
    }
}

// Places the four corners, then cuts in two passes over the sides and finally corrects the texture
// coordinates. The untouched corners stay in p throughout, as the cuts and the interpolation are
// measured against them.
void CUIWeatherOverlay::PrepareImage(CUIWeatherImage& image, const Rect& rect) {
    using FILE_LOCAL::Vertex;
    const float w = image.size[0];
    const float h = image.size[1];
    const float* t = image.texture;
    Vertex p[4];
    const float local[4][4] = {
        {0.0f, 0.0f, t[0], t[1]}, {w, 0.0f, t[2], t[1]}, {w, h, t[2], t[3]}, {0.0f, h, t[0], t[3]}};
    const float cosA = std::cos(image.angle);
    const float sinA = std::sin(image.angle);
    for (int i = 0; i < 4; ++i) {
        float x = local[i][0];
        float y = local[i][1];
        if (image.angle != 0.0f) {
            const float dx = x - image.pivot[0];
            const float dy = y - image.pivot[1];
            x = image.pivot[0] + cosA * dx - sinA * dy;
            y = image.pivot[1] + sinA * dx + cosA * dy;
        }
        p[i].x = x + image.position[0];
        p[i].y = y + image.position[1];
        p[i].u = local[i][2];
        p[i].v = local[i][3];
        p[i].colour = image.colour;
    }
    int inside = 0;
    for (const Vertex& v : p) {
        inside += FILE_LOCAL::Inside(v, rect) ? 1 : 0;
    }
    image.visible = inside > 0;
    // With all four corners inside there is nothing to cut, and with none inside the image is
    // marked invisible, so cutting would be wasted.
    if (inside == 4 || inside == 0) {
        std::copy(p, p + 4, image.corners);
        return;
    }
    Vertex work[4];
    std::copy(p, p + 4, work);
    float t0 = 0.0f;
    float t1 = 1.0f;
    // First pass: an entry point moves the side's first corner, an exit point its second. With a
    // rectangle of 0..100 and corners at x -50 and 50, y 10 and 60, the left corners move to x =
    // 0.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (!FILE_LOCAL::ClipSide(p[i], p[j], rect, t0, t1)) {
            continue;
        }
        if (t0 > 0.0f) {
            work[i] = FILE_LOCAL::At(p[i], p[j], t0);
        }
        if (t1 > 0.0f && t1 < 1.0f) {
            work[j] = FILE_LOCAL::At(p[i], p[j], t1);
        }
    }
    // Second pass, for a corner outside on both axes. With the corner at (-50, -20) and the
    // opposite one at (50, 60), the first pass leaves it at (-50, 0), since the left side
    // overwrites the top side's cut. Cutting the top side again from the moved corners brings it
    // to (0, 0).
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (FILE_LOCAL::Inside(p[i], rect) || FILE_LOCAL::Inside(p[j], rect)) {
            continue;
        }
        const Vertex a = work[i];
        const Vertex b = work[j];
        if (!FILE_LOCAL::ClipSide(a, b, rect, t0, t1)) {
            continue;
        }
        if (t0 > 0.0f) {
            work[i] = FILE_LOCAL::At(a, b, t0);
        }
        if (t1 > 0.0f && t1 < 1.0f) {
            work[j] = FILE_LOCAL::At(a, b, t1);
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Exact comparison works because an unmoved corner is a plain copy. Such corners keep
        // their original coordinates.
        if (work[i].x == p[i].x && work[i].y == p[i].y) {
            continue;
        }
        // The quad is split along the diagonal from corner 0 to corner 2, and the last corner
        // belongs to the second triangle. A left corner cut halfway along the top side gets u =
        // 0.5.
        if (i < 3) {
            FILE_LOCAL::Interpolate(work[i], p[0], p[1], p[2]);
        } else {
            FILE_LOCAL::Interpolate(work[i], p[0], p[2], p[3]);
        }
    }
    std::copy(work, work + 4, image.corners);
}

void CUIWeatherOverlay::Render(UICanvas& canvas) {
    // Runs before the suppression test, so queued requests are placed even while nothing is drawn.
    if (!mPending.empty()) {
        ReplayPending();
    }
    if (mDrawingSuppressed != 0) {
        return;
    }
    const Rect rect = GetRect();
    UIManager* manager = UIManager::Find();
    for (std::vector<CUIWeatherImage>* list : {&mClouds, &mStorms}) {
        for (CUIWeatherImage& image : *list) {
            if (image.dirty) {
                PrepareImage(image, rect);
                image.dirty = false;
            }
            // Looked up by name on each frame, so an image whose texture is not found is skipped
            // now and tried again next time.
            UICanvas* texture = manager != nullptr
                                    ? manager->GetCanvas(std::string_view(), image.material)
                                    : nullptr;
            if (!image.visible || texture == nullptr) {
                continue;
            }
            // The toolkit's corner order: top left, top right, bottom left,
            // bottom right.
            static constexpr int kOrder[4] = {0, 1, 3, 2};
            UIFloatPoint positions[4];
            UIFloatPoint coords[4];
            UIColor colours[4];
            for (int k = 0; k < 4; ++k) {
                const Vertex& v = image.corners[kOrder[k]];
                positions[k] = UIFloatPoint(v.x, v.y);
                coords[k] = UIFloatPoint(v.u, v.v);
                colours[k] = FILE_LOCAL::ToColor(v.colour);
            }
            (void)canvas.DrawQuadColored(texture, positions, coords, colours);
        }
    }
}
