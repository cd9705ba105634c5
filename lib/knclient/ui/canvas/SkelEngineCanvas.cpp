/*
 * Draws the UI's quads and lines through one of two backends, chosen by the constructor: a bare
 * device or the engine's thunk. On the device, each draw binds its full state and is issued at
 * once. On the thunk, quads are queued by material, and the queues are flushed when the material
 * or the clip rectangle changes or when Flush is called. Methods test mThunk first and use mDevice
 * only when it is null, so exactly one of the two has to be set.
 */
#include "knclient/ui/canvas/SkelEngineCanvas.h"

#include <algorithm>

#include "game_engine/Engine3d.h"
#include "game_engine/MyThunk.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"

namespace dev = platform::device;

namespace {
namespace FILE_LOCAL {

// Position (x, y, z, 1/w), colour, one texture coordinate pair: the
// pre-transformed vertex of the device, 28 bytes.
struct ScreenVertex {
    // The device reads these fields as raw bytes, so their order and types must match kScreenFvf:
    // 16 bytes of position, 4 of colour and 8 of texture coordinates.
    float x, y, z, rhw;
    uint32_t argb;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);
constexpr uint32_t kScreenFvf = dev::fvf::kXyzRhw | dev::fvf::kDiffuse | dev::fvf::kTex1;

// Texture stage operations and arguments, blend factors and cull mode of the
// device's numbering.
constexpr uint32_t kOpSelectArg1 = 2, kOpModulate = 4;
constexpr uint32_t kArgDiffuse = 0, kArgTexture = 2;
constexpr uint32_t kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6;
constexpr uint32_t kCullNone = 1;
// Pixel centres: a quad from 0 to 10 covers pixels 0 to 9 exactly.
constexpr float kHalfPixel = 0.5f;

}  // namespace FILE_LOCAL
}  // namespace

using namespace FILE_LOCAL;

SkelEngineCanvas::SkelEngineCanvas(dev::Device& device, UIPoint size)
    : UICanvas(size), mDevice(&device) {}

SkelEngineCanvas::SkelEngineCanvas(engine3d::MyThunk& thunk, UIPoint size)
    : UICanvas(size), mThunk(&thunk) {}

SkelEngineCanvas::~SkelEngineCanvas() = default;

// The clone shares the backend and takes the size; nothing else, such as the depth or the queued
// material, is passed on.
UIRef<UIBaseObject> SkelEngineCanvas::Clone() const {
    if (mThunk != nullptr) {
        return MakeUIRef<SkelEngineCanvas>(*mThunk, GetSizeRef());
    }
    return MakeUIRef<SkelEngineCanvas>(*mDevice, GetSizeRef());
}

void SkelEngineCanvas::Flush() {
    UICanvas::Flush();
    if (mThunk != nullptr) {
        mThunk->FlushRenderQueues();
    }
    // Nothing is waiting any more, so a null handle lets the next quad start a batch without
    // another flush.
    mQueuedMaterial = engine3d::E3DHandle();
}

// Needs mThunk; DrawQuadColored calls it only on that path. It always returns true, since the
// thunk's draw gives no result here.
bool SkelEngineCanvas::QueueQuad(UICanvas* image, const UIFloatPoint positions[4],
                                 const UIFloatPoint texCoords[4], const UIColor colors[4]) {
    // The cast yields null both for a null image and for a canvas of another type, and both take
    // the fallback material.
    auto* textured = dynamic_cast<SkelTextureCanvas*>(image);
    const engine3d::E3DHandle material = textured != nullptr
                                             ? textured->GetMaterial()
                                             : SkelTextureCanvasFactory::GetFallbackMaterial();
    // Record and generation are both compared, so a record whose generation has moved on counts as
    // a different material. A null handle means no batch is open, and no flush is needed.
    if (!mQueuedMaterial.IsNull() && (material.record != mQueuedMaterial.record ||
                                      material.generation != mQueuedMaterial.generation)) {
        // Quads of the material before go first: a text over a backdrop
        // stays over it, and one batch filling up mid-frame draws no
        // earlier text under later backdrops.
        mThunk->FlushRenderQueues();
    }
    mQueuedMaterial = material;
    engine3d::ScreenVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i].x = positions[i].x - kHalfPixel;
        corners[i].y = positions[i].y - kHalfPixel;
        // The depth is both z and the reciprocal w of every UI vertex.
        corners[i].z = mDepth;
        corners[i].rhw = mDepth;
        corners[i].colour = ToArgb(colors[i]);
        corners[i].u = texCoords[i].x;
        corners[i].v = texCoords[i].y;
    }
    // The toolkit's corners run top left, top right, bottom left, bottom
    // right; the ordered form turns them round the quad.
    mThunk->DrawQuadOrdered(material, corners, mClipEnabled);
    return true;
}

uint32_t SkelEngineCanvas::ToArgb(const UIColor& color) {
    // The channels are widened before shifting because an alpha of 255 shifted by 24 would not fit
    // a signed int. Alpha 255, red 16, green 32 and blue 48 give 0xFF102030.
    return (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) |
           color.b;
}

void SkelEngineCanvas::SetClipRect(const UIRect& rect) {
    // Quads still queued belong to the old rectangle and must be drawn before the viewport
    // changes.
    Flush();
    if (mThunk != nullptr) {
        (void)mThunk->GetEngine().SetViewport(rect.left, rect.top, rect.right, rect.bottom);
        return;
    }
    const UIPoint size = GetSizeRef();
    // On an 800 by 600 canvas, the rectangle (700, -20, 900, 100) becomes (700, 0, 800, 100), a
    // viewport of 100 by 100. Right and bottom are clamped from the clamped left and top, so an
    // inverted or outside rectangle gives a size of 0 rather than a negative one that would wrap
    // in the unsigned fields.
    const int32_t left = std::clamp(rect.left, 0, size.x);
    const int32_t top = std::clamp(rect.top, 0, size.y);
    const int32_t right = std::clamp(rect.right, left, size.x);
    const int32_t bottom = std::clamp(rect.bottom, top, size.y);
    dev::Viewport viewport;
    viewport.x = static_cast<uint32_t>(left);
    viewport.y = static_cast<uint32_t>(top);
    viewport.width = static_cast<uint32_t>(right - left);
    viewport.height = static_cast<uint32_t>(bottom - top);
    (void)mDevice->SetViewport(viewport);
}

// Reads the rectangle back from the backend instead of a stored copy, so on the device it shows
// what SetClipRect made of its argument after clamping.
UIRect SkelEngineCanvas::GetClipRect() const {
    if (mThunk != nullptr) {
        int left = 0, top = 0, right = 0, bottom = 0;
        mThunk->GetEngine().GetViewport(left, top, right, bottom);
        return UIRect(left, top, right, bottom);
    }
    dev::Viewport viewport;
    (void)mDevice->GetViewport(viewport);
    const auto x = static_cast<int32_t>(viewport.x);
    const auto y = static_cast<int32_t>(viewport.y);
    return UIRect(x, y, x + static_cast<int32_t>(viewport.width),
                  y + static_cast<int32_t>(viewport.height));
}

// For the device path only. Every state is set on each draw, so the result does not depend on what
// other drawing left behind. Depth testing is off, so later draws cover earlier ones.
void SkelEngineCanvas::BindStates(dev::Texture* texture) {
    (void)mDevice->SetRenderState(dev::rs::kZEnable, 0);
    (void)mDevice->SetRenderState(dev::rs::kZWriteEnable, 0);
    (void)mDevice->SetRenderState(dev::rs::kLighting, 0);
    (void)mDevice->SetRenderState(dev::rs::kFogEnable, 0);
    (void)mDevice->SetRenderState(dev::rs::kCullMode, kCullNone);
    (void)mDevice->SetRenderState(dev::rs::kAlphaTestEnable, 0);
    (void)mDevice->SetRenderState(dev::rs::kAlphaBlendEnable, 1);
    (void)mDevice->SetRenderState(dev::rs::kSrcBlend, kBlendSrcAlpha);
    (void)mDevice->SetRenderState(dev::rs::kDestBlend, kBlendInvSrcAlpha);
    (void)mDevice->SetTexture(0, texture);
    // With a texture, colour and alpha are both the texel times the vertex colour, so a white
    // opaque tint leaves the image unchanged and an alpha of 128 about halves its opacity. Without
    // one, the first argument is the vertex colour and is used alone.
    const uint32_t op = texture != nullptr ? kOpModulate : kOpSelectArg1;
    const uint32_t arg1 = texture != nullptr ? kArgTexture : kArgDiffuse;
    (void)mDevice->SetTextureStageState(0, dev::tss::kColorOp, op);
    (void)mDevice->SetTextureStageState(0, dev::tss::kColorArg1, arg1);
    (void)mDevice->SetTextureStageState(0, dev::tss::kColorArg2, kArgDiffuse);
    (void)mDevice->SetTextureStageState(0, dev::tss::kAlphaOp, op);
    (void)mDevice->SetTextureStageState(0, dev::tss::kAlphaArg1, arg1);
    (void)mDevice->SetTextureStageState(0, dev::tss::kAlphaArg2, kArgDiffuse);
    (void)mDevice->SetVertexShader(kScreenFvf);
}

bool SkelEngineCanvas::DrawQuad(UICanvas* image, const UIFloatPoint positions[4],
                                const UIFloatPoint texCoords[4]) {
    // One tint goes to all four corners, so plain and coloured quads share the same drawing path.
    const UIColor tint = GetState().color;
    const UIColor colors[4] = {tint, tint, tint, tint};
    return DrawQuadColored(image, positions, texCoords, colors);
}

bool SkelEngineCanvas::DrawQuadColored(UICanvas* image, const UIFloatPoint positions[4],
                                       const UIFloatPoint texCoords[4], const UIColor colors[4]) {
    if (mThunk != nullptr) {
        return QueueQuad(image, positions, texCoords, colors);
    }
    // An image that is not a device texture (or has none yet) draws as the
    // plain colour, as the engine's default material would.
    auto* textured = dynamic_cast<SkelTextureCanvas*>(image);
    dev::Texture* texture = textured != nullptr ? textured->GetTexture() : nullptr;
    // Corners come as top left, top right, bottom left, bottom right: one
    // strip of two triangles.
    ScreenVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = ScreenVertex{positions[i].x - kHalfPixel,
                                   positions[i].y - kHalfPixel,
                                   mDepth,
                                   1.0f,
                                   ToArgb(colors[i]),
                                   texCoords[i].x,
                                   texCoords[i].y};
    }
    BindStates(texture);
    return dev::Succeeded(mDevice->DrawPrimitiveUP(dev::PrimitiveType::kTriangleStrip, 2, vertices,
                                                   sizeof(ScreenVertex)));
}

// Both line methods end here. The ends are transformed before clipping, because the clip rectangle
// is compared with transformed coordinates, and a segment that ClipLine rejects draws nothing.
void SkelEngineCanvas::DrawSegment(float x0, float y0, float x1, float y1) {
    const UIFloatPoint a = TransformPoint(x0, y0);
    const UIFloatPoint b = TransformPoint(x1, y1);
    float ax = a.x, ay = a.y, bx = b.x, by = b.y;
    if (!ClipLine(ax, ay, bx, by, GetState().clipRect)) {
        return;
    }
    const uint32_t argb = ToArgb(GetState().color);
    // Unlike quad corners, line ends are not shifted by half a pixel. The texture coordinates are
    // unused and stay 0.
    const ScreenVertex vertices[2] = {{ax, ay, mDepth, 1.0f, argb, 0.0f, 0.0f},
                                      {bx, by, mDepth, 1.0f, argb, 0.0f, 0.0f}};
    if (mThunk != nullptr) {
        mThunk->DrawLineStrip(2, vertices);
        return;
    }
    // A null texture makes the line take its plain vertex colour.
    BindStates(nullptr);
    (void)mDevice->DrawPrimitiveUP(dev::PrimitiveType::kLineList, 1, vertices,
                                   sizeof(ScreenVertex));
}

// Each entry is a separate segment with its own draw. Null segments or a count of 0 or less draw
// nothing.
void SkelEngineCanvas::DrawLines(int32_t count, const UISegment* segments) {
    if (segments == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        DrawSegment(segments[i].x0, segments[i].y0, segments[i].x1, segments[i].y1);
    }
}

void SkelEngineCanvas::DrawPolyline(int32_t count, const UIFloatPoint* points) {
    if (points == nullptr) {
        return;
    }
    // Neighbouring points are joined and the shape is not closed: 4 points give 3 segments, and a
    // single point gives none.
    for (int32_t i = 0; i + 1 < count; ++i) {
        DrawSegment(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    }
}
