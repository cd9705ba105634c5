#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "knclient/ui/CCachedFont.h"
#include "knclient/ui/GlyphTextureHost.h"
#include "platform/font/GlyphRasterizer.h"
#include "ui/UIRef.h"
#include "ui/styles/UICachedFont.h"

class UICanvas;

// One glyph texture shared out to a font: the texture canvas of its
// material name and the engine texture bound to it (0: none, its glyphs are
// never uploaded).
struct CFontGlyphTexture {
    std::string name;
    UIRef<UICanvas> canvas;
    GlyphTextureHost::TextureId texture = 0;
};

// The system fonts of the UI: 37 font descriptors, a style table per
// language, the fonts made so far (least recently used first) and the glyph
// textures they share, at most 36.
class CFontManager : public UICachedFontManager {
public:
    static constexpr int32_t kDescriptorCount = 37;
    static constexpr int32_t kLanguageCount = 9;
    static constexpr int32_t kStyleCount = 9;
    static constexpr int32_t kMaxGlyphTextures = 36;

    struct Descriptor {
        platform::font::FontRequest logical;
        std::u16string lookupName;
        int32_t textureLimit = 1;
        int32_t textureSize = 256;
        CCachedFont* font = nullptr;
        CCachedFont* scaledFont = nullptr;  // made at the screen's scale
    };
    using RasterizerFactory = std::function<std::unique_ptr<platform::font::GlyphRasterizer>(
        const platform::font::FontRequest&)>;

    // The real rasteriser (FreeType) unless a factory is given.
    explicit CFontManager(GlyphTextureHost* host, RasterizerFactory factory = nullptr);
    ~CFontManager() override;
    CFontManager(const CFontManager&) = delete;
    CFontManager& operator=(const CFontManager&) = delete;

    // 0, or -1 when FreeType could not start: no tables, every lookup null.
    int32_t Initialize();

    CCachedFont* GetFont(int32_t style) override;
    CCachedFont* GetFontFor(int32_t row, int32_t style);
    CCachedFont* GetFontByName(std::u16string_view name);
    void SetLanguage(const std::string& language);
    void SetLanguageIndex(int32_t row) { mLanguage = row; }
    int32_t GetLanguageIndex() const { return mLanguage; }
    void ReleaseAllFonts();
    // Text that grows with the screen: on a screen taller than the front
    // end's 768 lines the scaled fonts (GetScaledFont, for the styles that
    // ask for it) are made that much taller, never smaller than at 768; the
    // styles' leading follows (UITextStyle).  A change of scale releases the
    // fonts made so far.
    static constexpr int32_t kReferenceHeight = 768;
    void SetScreenHeight(int32_t height);
    float GetScale() const override { return mScale; }
    // The current language's font of that style at the screen's scale.
    CCachedFont* GetScaledFont(int32_t style) override;

    // A new glyph texture for the font (never releasing that font to make
    // room); null when none can be had.
    CFontGlyphTexture* AllocateGlyphTexture(int32_t edge, const CCachedFont* requester);

    GlyphTextureHost* GetHost() const { return mHost; }
    const Descriptor& GetDescriptor(int32_t index) const { return mDescriptors[index]; }
    int32_t GetDescriptorIndex(const UICachedFont* font) const;
    size_t GetGlyphTextureCount() const { return mTextures.size(); }
    size_t GetFontCount() const { return mFonts.size(); }
    int32_t GetTextureNameCounter() const { return mNameCounter; }
    // The engine's dynamic texture kind of a glyph texture edge.
    static int32_t TextureKindForEdge(int32_t edge);

private:
    CCachedFont* Use(int32_t descriptor, bool scaled);
    void Release(std::list<std::unique_ptr<CCachedFont>>::iterator font);

    GlyphTextureHost* mHost;
    RasterizerFactory mFactory;
    bool mReady = false;
    bool mWarnedNoMaterial = false;
    int32_t mNameCounter = 0;
    std::list<std::unique_ptr<CFontGlyphTexture>> mTextures;
    std::list<std::unique_ptr<CCachedFont>> mFonts;
    std::array<std::array<int32_t, kStyleCount>, kLanguageCount> mStyles{};
    std::array<Descriptor, kDescriptorCount> mDescriptors{};
    int32_t mLanguage = 0;
    float mScale = 1.0f;
};
