#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/StringRef.h"
#include "game_engine/EngineHandle.h"
#include "platform/device/Device.h"
#include "ui/UICanvas.h"
#include "ui/UIServices.h"

namespace engine3d {
class MyThunk;
}

// An image canvas that stands for a named engine material: its size is the
// material's stage-0 texture's, found on first need (a material that does
// not exist is replaced by "ui_null").  A canvas may instead hold a device
// texture made from pixels (the font atlas).
class SkelTextureCanvas : public UICanvas {
public:
    static constexpr const char* kFallbackMaterial = "ui_null";

    SkelTextureCanvas() = default;
    // The engine facade may be null (no material is ever found then).
    SkelTextureCanvas(engine3d::MyThunk* thunk, StringRef material);
    ~SkelTextureCanvas() override;

    // Nothing can be drawn into a texture canvas.
    bool IsTextureCanvas() const { return true; }
    StringRef GetMaterialName() const { return mMaterialName; }
    // The material, looked up on first need (fallback "ui_null").
    engine3d::E3DHandle GetMaterial();
    // Looks the material up again and re-reads its texture size (after a
    // texture was bound to it).
    void Refresh();
    void SetSize(UIPoint size) override;
    UIPoint GetSize() override;
    int32_t GetWidth() override { return GetSize().x; }
    int32_t GetHeight() override { return GetSize().y; }

    // A canvas of the same texture name, its texture not yet loaded.
    UIRef<UIBaseObject> Clone() const override;

    // Copies width x height ARGB pixels into a new A8R8G8B8 texture of the
    // device and takes that size; false (nothing changed) when the device
    // refuses the texture or the pixels are too few.
    [[nodiscard]] bool LoadPixels(platform::device::Device& device, uint32_t width, uint32_t height,
                                  const std::vector<uint32_t>& argb);

    platform::device::Texture* GetTexture() const { return mTexture.get(); }
    const std::string& GetTextureName() const { return mTextureName; }
    void SetTextureName(std::string name) { mTextureName = std::move(name); }

private:
    void MakeKnown();

    std::string mTextureName;
    std::unique_ptr<platform::device::Texture> mTexture;
    engine3d::MyThunk* mThunk = nullptr;
    StringRef mMaterialName;
    engine3d::E3DHandle mMaterial;
    bool mKnown = false;
};

// Makes a texture canvas for every name the UI manager asks for (the group
// is not looked at, so it never declines).
class SkelTextureCanvasFactory : public UICanvasFactory {
public:
    explicit SkelTextureCanvasFactory(engine3d::MyThunk* thunk);
    UIRef<UICanvas> CreateCanvas(std::string_view group, std::string_view name) override;
    // The "ui_null" material every missing material falls back to.
    static engine3d::E3DHandle GetFallbackMaterial();

private:
    engine3d::MyThunk* mThunk;
};
