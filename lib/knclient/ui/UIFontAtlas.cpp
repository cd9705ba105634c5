/*
 * Takes a font family to something the UI can draw: FindFontFile gives a path, RenderFontAtlas
 * turns it into pixels and cell metrics, and MakeFontAtlas uploads those and builds a text style
 * over them. Each step reports failure as an empty optional, so a caller can chain them and stop
 * at the first empty one.
 */
#include "knclient/ui/UIFontAtlas.h"

#include "core/diagnostics/Log.h"
#include "knclient/ui/canvas/SkelTextureCanvas.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"

// The FreeType and fontconfig work is the font stand-in's (platform_font);
// this side logs what went wrong.
std::optional<std::string> FindFontFile(const std::string& family) {
    std::string error;
    std::optional<std::string> file = platform::font::FindFontFile(family, error);
    if (!file) {
        klog::Error("UIFontAtlas", "FindFontFile", "%s", error.c_str());
    }
    return file;
}

std::optional<UIFontAtlasPixels> RenderFontAtlas(const std::string& file, int32_t pixelSize) {
    std::string error;
    std::optional<UIFontAtlasPixels> atlas = platform::font::RenderAtlas(file, pixelSize, error);
    if (!atlas) {
        klog::Error("UIFontAtlas", "RenderFontAtlas", "%s", error.c_str());
    }
    return atlas;
}

std::optional<UIFontAtlas> MakeFontAtlas(platform::device::Device& device,
                                         const UIFontAtlasPixels& pixels,
                                         const std::string& styleName) {
    UIFontAtlas atlas;
    atlas.image = MakeUIRef<SkelTextureCanvas>();
    atlas.image->SetName(styleName + "_atlas");
    atlas.image->SetTextureName(styleName + "_atlas");
    // The upload comes before any style is built, so a refused texture returns without a half-made
    // atlas.
    if (!atlas.image->LoadPixels(device, pixels.width, pixels.height, pixels.argb)) {
        return std::nullopt;
    }
    atlas.style = MakeUIRef<UITextStyle>();
    atlas.style->SetName(styleName);
    atlas.style->SetLeading(pixels.leading);
    // Entry i of advance and of cellLeft describes the same character, so cellLeft needs at least
    // as many entries as advance.
    for (size_t i = 0; i < pixels.advance.size(); ++i) {
        UIRef<UIFontCharacter> glyph = MakeUIRef<UIFontCharacter>();
        // Codes run on from kFirst without gaps: entry 0 is kFirst itself, and entry 3 is kFirst +
        // 3.
        glyph->SetCode(static_cast<uint16_t>(UIFontAtlasPixels::kFirst + i));
        glyph->SetAdvance(pixels.advance[i]);
        glyph->SetSourceRect(UIRect(pixels.cellLeft[i], 0, pixels.advance[i], pixels.leading));
        glyph->SetSource(atlas.image.Get());
        if (!atlas.style->AddChild(glyph.Get())) {
            klog::Error("UIFontAtlas", "MakeFontAtlas", "character %zu was refused",
                        UIFontAtlasPixels::kFirst + i);
            return std::nullopt;
        }
    }
    return atlas;
}
