#include "knclient/ui/UIFontAtlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "knclient/ui/SkelTextureCanvas.h"
#include "ui/styles/UIFontCharacter.h"
#include "ui/styles/UITextStyle.h"

namespace {
namespace FILE_LOCAL {

struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct PatternDone {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ConfigDone {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// FreeType's 26.6 fixed point to whole pixels, rounded up.
int32_t CeilPixels(FT_Pos value) {
    return static_cast<int32_t>((value + 63) >> 6);
}

}  // namespace FILE_LOCAL
}  // namespace

std::optional<std::string> FindFontFile(const std::string& family) {
    using namespace FILE_LOCAL;
    std::unique_ptr<FcConfig, ConfigDone> config(FcInitLoadConfigAndFonts());
    if (config == nullptr) {
        klog::Error("UIFontAtlas", "FindFontFile", "fontconfig could not be set up");
        return std::nullopt;
    }
    std::unique_ptr<FcPattern, PatternDone> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str())));
    if (pattern == nullptr) {
        return std::nullopt;
    }
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDone> match(
        FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    if (match == nullptr || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        file == nullptr) {
        klog::Error("UIFontAtlas", "FindFontFile", "no font matches %s", family.c_str());
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(file));
}

std::optional<UIFontAtlasPixels> RenderFontAtlas(const std::string& file, int32_t pixelSize) {
    using namespace FILE_LOCAL;
    if (pixelSize < 4 || pixelSize > 256) {
        klog::Error("UIFontAtlas", "RenderFontAtlas", "pixel size %d is out of range", pixelSize);
        return std::nullopt;
    }
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        klog::Error("UIFontAtlas", "RenderFontAtlas", "FreeType could not be set up");
        return std::nullopt;
    }
    std::unique_ptr<FT_LibraryRec_, LibraryDone> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), file.c_str(), 0, &rawFace) != 0) {
        klog::Error("UIFontAtlas", "RenderFontAtlas", "%s is no font FreeType can read",
                    file.c_str());
        return std::nullopt;
    }
    std::unique_ptr<FT_FaceRec_, FaceDone> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        klog::Error("UIFontAtlas", "RenderFontAtlas", "%s has no size %d", file.c_str(), pixelSize);
        return std::nullopt;
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    const int32_t ascent = CeilPixels(metrics.ascender);
    UIFontAtlasPixels atlas;
    atlas.leading = std::max(CeilPixels(metrics.height), ascent - CeilPixels(metrics.descender));
    atlas.height = static_cast<uint32_t>(atlas.leading);

    // First the advances, which set the cells; then the glyphs into them.
    const int count = UIFontAtlasPixels::kLast - UIFontAtlasPixels::kFirst + 1;
    int32_t left = 0;
    for (int i = 0; i < count; ++i) {
        int32_t advance = 0;
        if (FT_Load_Char(face.get(), UIFontAtlasPixels::kFirst + i, FT_LOAD_DEFAULT) == 0) {
            advance = CeilPixels(face->glyph->advance.x);
        }
        atlas.cellLeft.push_back(left);
        atlas.advance.push_back(advance);
        left += advance;
    }
    atlas.width = static_cast<uint32_t>(std::max(left, 1));
    // Transparent white, so filtering at a cell's edge never darkens the text.
    atlas.argb.assign(static_cast<size_t>(atlas.width) * atlas.height, 0x00FFFFFFu);
    for (int i = 0; i < count; ++i) {
        if (FT_Load_Char(face.get(), UIFontAtlasPixels::kFirst + i, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            continue;
        }
        // Ink that overhangs its cell is cut, so no character bleeds into
        // its neighbour's cell.
        const int32_t cellLeft = atlas.cellLeft[i];
        const int32_t cellRight = cellLeft + atlas.advance[i];
        for (uint32_t row = 0; row < bitmap.rows; ++row) {
            const int32_t y = ascent - glyph->bitmap_top + static_cast<int32_t>(row);
            if (y < 0 || y >= atlas.leading) {
                continue;
            }
            const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (uint32_t column = 0; column < bitmap.width; ++column) {
                const int32_t x = cellLeft + glyph->bitmap_left + static_cast<int32_t>(column);
                if (x < cellLeft || x >= cellRight) {
                    continue;
                }
                atlas.argb[static_cast<size_t>(y) * atlas.width + static_cast<size_t>(x)] =
                    (uint32_t{source[column]} << 24) | 0x00FFFFFFu;
            }
        }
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
    if (!atlas.image->LoadPixels(device, pixels.width, pixels.height, pixels.argb)) {
        return std::nullopt;
    }
    atlas.style = MakeUIRef<UITextStyle>();
    atlas.style->SetName(styleName);
    atlas.style->SetLeading(pixels.leading);
    for (size_t i = 0; i < pixels.advance.size(); ++i) {
        UIRef<UIFontCharacter> glyph = MakeUIRef<UIFontCharacter>();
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
