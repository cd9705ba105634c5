/*
 * Ties a UI image either to an engine material found by name or to a device texture filled from
 * pixels. The factory looks up the shared fallback material when it is built, so it has to exist
 * before a canvas first resolves a missing material. Canvases start unresolved: the first request
 * for a material or a size does the lookup and stores both. Pixel loading goes past the engine and
 * sets the texture and size directly.
 */
#include "knclient/ui/canvas/SkelTextureCanvas.h"

#include <cstring>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "game_engine/MyThunk.h"

namespace dev = platform::device;

namespace {
namespace FILE_LOCAL {

// Shared by all the canvases and written by the factory's constructor when it has an engine; null
// until then.
engine3d::E3DHandle gFallback;

}  // namespace FILE_LOCAL
}  // namespace

SkelTextureCanvas::SkelTextureCanvas(engine3d::MyThunk* thunk, StringRef material)
    : mThunk(thunk), mMaterialName(material) {}

SkelTextureCanvas::~SkelTextureCanvas() = default;

UIRef<UIBaseObject> SkelTextureCanvas::Clone() const {
    // A texture canvas is no template: the UI manager keeps one per name.
    return UIRef<UIBaseObject>();
}

// Does the lookup once, until Refresh clears mKnown. Without an engine it leaves mKnown false and
// the size as it was.
void SkelTextureCanvas::MakeKnown() {
    if (mKnown || mThunk == nullptr) {
        return;
    }
    // Set before the lookup, so a material that was not found is not searched for again at each
    // size query.
    mKnown = true;
    mMaterial = mThunk->MaterialExists(mMaterialName) ? mThunk->LocateMaterial(mMaterialName)
                                                      : engine3d::E3DHandle{};
    if (mMaterial.IsNull()) {
        mMaterial = SkelTextureCanvasFactory::GetFallbackMaterial();
    }
    int width = 0;
    int height = 0;
    if (!mMaterial.IsNull() && mThunk->GetMaterialTextureSize(mMaterial, 0, width, height)) {
        // A size given earlier through SetSize is replaced by the texture's; when the engine
        // reports no size, the earlier one stays.
        UICanvas::SetSize(UIPoint(width, height));
    }
}

engine3d::E3DHandle SkelTextureCanvas::GetMaterial() {
    MakeKnown();
    return mMaterial;
}

void SkelTextureCanvas::Refresh() {
    mKnown = false;
    MakeKnown();
}

void SkelTextureCanvas::SetSize(UIPoint size) {
    UICanvas::SetSize(size);
}

UIPoint SkelTextureCanvas::GetSize() {
    MakeKnown();
    return GetSizeRef();
}

SkelTextureCanvasFactory::SkelTextureCanvasFactory(engine3d::MyThunk* thunk) : mThunk(thunk) {
    if (mThunk != nullptr) {
        FILE_LOCAL::gFallback =
            mThunk->LocateMaterial(InternName(SkelTextureCanvas::kFallbackMaterial));
    }
}

engine3d::E3DHandle SkelTextureCanvasFactory::GetFallbackMaterial() {
    return FILE_LOCAL::gFallback;
}

UIRef<UICanvas> SkelTextureCanvasFactory::CreateCanvas(std::string_view, std::string_view name) {
    // The copy supplies the ending zero that the view may lack. The material is not looked up here
    // but when the canvas is first asked for it or for its size.
    const std::string text(name);
    return UIRef<UICanvas>(MakeUIRef<SkelTextureCanvas>(mThunk, InternName(text.c_str())));
}

bool SkelTextureCanvas::LoadPixels(dev::Device& device, uint32_t width, uint32_t height,
                                   const std::vector<uint32_t>& argb) {
    // The cast widens the product before it is compared: with a 64-bit size_t, 65536 x 65536 does
    // not wrap to 0 as it would in 32 bits. Surplus pixels are accepted and ignored.
    if (width == 0 || height == 0 || argb.size() < static_cast<size_t>(width) * height) {
        klog::Error("SkelTextureCanvas", "LoadPixels", "%u x %u pixels wanted, %zu given", width,
                    height, argb.size());
        return false;
    }
    std::unique_ptr<dev::Texture> texture;
    if (dev::Failed(device.CreateTexture(width, height, 1, 0, dev::fmt::kA8R8G8B8,
                                         dev::Pool::kManaged, texture)) ||
        texture == nullptr) {
        klog::Error("SkelTextureCanvas", "LoadPixels", "the device made no %u x %u texture", width,
                    height);
        return false;
    }
    dev::LockedRect locked;
    if (dev::Failed(texture->LockRect(0, locked, nullptr, 0)) || locked.bits == nullptr) {
        klog::Error("SkelTextureCanvas", "LoadPixels", "the texture could not be locked");
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(locked.bits);
    // The source rows are packed but the texture's pitch may be wider, so rows are copied one at a
    // time: 3 pixels are 12 bytes even where the pitch is 16.
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(bytes + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                    argb.data() + static_cast<size_t>(y) * width, width * sizeof(uint32_t));
    }
    (void)texture->UnlockRect(0);
    // The member is replaced after the last step that can return false, so a failure leaves the
    // old texture and size in place.
    mTexture = std::move(texture);
    SetSize(UIPoint(static_cast<int32_t>(width), static_cast<int32_t>(height)));
    return true;
}
