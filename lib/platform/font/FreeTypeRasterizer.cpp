// The real rasteriser: the font fontconfig matches, drawn by FreeType.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "platform/font/GlyphRasterizer.h"

namespace platform::font {
namespace {

// The original face names all become DejaVu Sans; East Asian fonts are
// chosen by language, which the character set gives.
constexpr const char* kAliases = R"(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>Arial Unicode MS</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>MS PGothic</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>Gulim</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>SimSun</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>MingLiu</family><prefer><family>DejaVu Sans</family></prefer></alias>
</fontconfig>
)";

// FT_Face is a pointer to FT_FaceRec_, so a unique_ptr to that record with this deleter closes the
// face on every return path.
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct PatternDone {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};

// The process-wide handles of both libraries. An error that is not empty marks a failed start, and
// StartFonts reports exactly that.
struct Fonts {
    FT_Library library = nullptr;
    FcConfig* config = nullptr;
    std::string error;
};

// The first call starts both libraries and later calls return the same object. A failed start is
// remembered too: call_once does not run again after the lambda returns normally, so the error
// stays for the life of the process.
Fonts& TheFonts() {
    static Fonts fonts;
    static std::once_flag once;
    std::call_once(once, [] {
        if (FT_Init_FreeType(&fonts.library) != 0) {
            fonts.library = nullptr;
            fonts.error = "FreeType could not start";
            return;
        }
        fonts.config = FcInitLoadConfigAndFonts();
        if (fonts.config == nullptr) {
            fonts.error = "fontconfig could not start";
            return;
        }
        (void)FcConfigParseAndLoadFromMemory(fonts.config,
                                             reinterpret_cast<const FcChar8*>(kAliases), FcFalse);
        // Both live as long as the process; they go at its exit, so a leak
        // check sees nothing of theirs.
        std::atexit([] {
            if (fonts.config != nullptr) {
                FcConfigDestroy(fonts.config);
                fonts.config = nullptr;
            }
            if (fonts.library != nullptr) {
                FT_Done_FreeType(fonts.library);
                fonts.library = nullptr;
            }
        });
    });
    return fonts;
}

// FreeType's 26.6 fixed point to whole pixels.
int32_t CeilPixels(FT_Pos value) {
    // Adding 63 before the shift rounds up: 64 stays 1 pixel, 65 becomes 2, and -100 becomes -1.
    return static_cast<int32_t>((value + 63) >> 6);
}
// The shift rounds towards minus infinity, so -100 becomes -2. Descenders are normally negative,
// and rounding them this way keeps a partly used row below the baseline.
int32_t FloorPixels(FT_Pos value) {
    return static_cast<int32_t>(value >> 6);
}

// Null means the charset names no language, and Match then adds none to its pattern.
const char* LanguageOf(uint8_t charset) {
    switch (charset) {
        case 128:
            return "ja";
        case 129:
            return "ko";
        case 134:
            return "zh-cn";
        case 136:
            return "zh-tw";
        default:
            return nullptr;
    }
}

// The matched file and face index, and the family name fontconfig gives.
bool Match(const FontRequest& request, std::string& file, int& index, std::string& family,
           std::string& error) {
    // The request becomes a fontconfig pattern, which is filled in by the configuration and then
    // matched. Callers go through StartFonts first, because the configuration used here exists
    // only after a successful start.
    Fonts& fonts = TheFonts();
    std::unique_ptr<FcPattern, PatternDone> pattern(FcPatternCreate());
    if (!request.face.empty()) {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(request.face.c_str()));
    } else {
        FcPatternAddString(pattern.get(), FC_FAMILY,
                           reinterpret_cast<const FcChar8*>("sans-serif"));
    }
    if (const char* language = LanguageOf(request.charset)) {
        FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    }
    // Only two weights are asked for: 699 still requests regular, 700 requests bold.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        request.weight >= 700 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to run before FcFontMatch. The first applies the configuration's
    // rules, including the aliases loaded in TheFonts; the second fills in what the pattern still
    // leaves open.
    FcConfigSubstitute(fonts.config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, PatternDone> match(
        FcFontMatch(fonts.config, pattern.get(), &result));
    FcChar8* path = nullptr;
    if (match == nullptr || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch ||
        path == nullptr) {
        error = "no font matches " + request.face;
        return false;
    }
    // The path points into the match pattern, which is destroyed on return, so it is copied into
    // the caller's string here.
    file = reinterpret_cast<const char*>(path);
    // Index 0, the first face of the file, stands when the match carries no index.
    index = 0;
    (void)FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    FcChar8* name = nullptr;
    // Without a family name the file path serves as the name, so a successful match still gives
    // the rasteriser something to report.
    family = FcPatternGetString(match.get(), FC_FAMILY, 0, &name) == FcResultMatch && name
                 ? reinterpret_cast<const char*>(name)
                 : file;
    return true;
}

// Owns one open face whose pixel size must already be set, since the constructor reads its metrics
// from that size. MeasureChar and DrawChar both load into the face's single glyph slot, so each
// load replaces the glyph before it.
class FreeTypeRasterizer : public GlyphRasterizer {
public:
    FreeTypeRasterizer(std::unique_ptr<FT_FaceRec_, FaceDone> face, std::string name)
        : mFace(std::move(face)), mName(std::move(name)) {
        const FT_Size_Metrics& metrics = mFace->size->metrics;
        // The ascent is also the baseline's row in the cell, which DrawChar relies on. An ascender
        // of 950 and a descender of -250 give 15 and -4, so the height is 15 + 4 = 19.
        mAscent = CeilPixels(metrics.ascender);
        mHeight = std::max(1, mAscent - FloorPixels(metrics.descender));
        mMaxWidth = std::max(1, CeilPixels(metrics.max_advance));
    }

    const std::string& GetFaceName() const override { return mName; }
    int32_t GetHeight() const override { return mHeight; }
    int32_t GetMaxCharWidth() const override { return mMaxWidth; }

    bool MeasureChar(char16_t code, int32_t& width) override {
        width = 0;
        // This load asks for no rendering, since only the advance is needed.
        if (FT_Load_Char(mFace.get(), code, FT_LOAD_DEFAULT) != 0) {
            return false;
        }
        width = CeilPixels(mFace->glyph->advance.x);
        return true;
    }

    void DrawChar(char16_t code, uint32_t* pixels, int32_t width, int32_t height) override {
        if (pixels == nullptr || width <= 0 || height <= 0) {
            return;
        }
        // The cell is cleared before the load, so a character that cannot be loaded or drawn
        // leaves a black cell and not what the buffer held before.
        std::fill_n(pixels, static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
        if (FT_Load_Char(mFace.get(), code, FT_LOAD_RENDER) != 0) {
            return;
        }
        const FT_GlyphSlot glyph = mFace->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // The loop below reads one coverage byte per pixel, which holds only for the grey mode. A
        // glyph in another mode leaves the cell black.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            return;
        }
        // Ink outside the cell is cut, as the system's text output clips to
        // its bitmap.
        for (uint32_t row = 0; row < bitmap.rows; ++row) {
            // bitmap_top is the height of the bitmap's first row above the baseline. With an
            // ascent of 15 and a bitmap_top of 11, the ink starts at row 4.
            const int32_t y = mAscent - glyph->bitmap_top + static_cast<int32_t>(row);
            if (y < 0 || y >= height) {
                continue;
            }
            // The pitch is signed and can be larger than the width, so rows are stepped by it in
            // signed arithmetic.
            const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            for (uint32_t column = 0; column < bitmap.width; ++column) {
                // bitmap_left is negative for a glyph whose ink starts left of its origin; those
                // columns fall to the test below.
                const int32_t x = glyph->bitmap_left + static_cast<int32_t>(column);
                if (x < 0 || x >= width) {
                    continue;
                }
                const uint32_t level = source[column];
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                       static_cast<size_t>(x)] = level | (level << 8) | (level << 16);
            }
        }
    }

private:
    std::unique_ptr<FT_FaceRec_, FaceDone> mFace;
    std::string mName;
    int32_t mAscent = 0;
    int32_t mHeight = 1;
    int32_t mMaxWidth = 1;
};

}  // namespace

// Overwrites error in either case, so a successful start leaves it empty.
bool StartFonts(std::string& error) {
    Fonts& fonts = TheFonts();
    error = fonts.error;
    return fonts.error.empty();
}

// Each step that fails fills error and returns null. The size is set before the rasteriser is
// built, because its constructor takes the cell's measures from the sized face.
std::unique_ptr<GlyphRasterizer> CreateRasterizer(const FontRequest& request, std::string& error) {
    if (!StartFonts(error)) {
        return nullptr;
    }
    std::string file;
    std::string family;
    int index = 0;
    if (!Match(request, file, index, family, error)) {
        return nullptr;
    }
    FT_Face raw = nullptr;
    if (FT_New_Face(TheFonts().library, file.c_str(), index, &raw) != 0) {
        error = file + " is no font FreeType can read";
        return nullptr;
    }
    // From here the face has an owner, so the returns below close it.
    std::unique_ptr<FT_FaceRec_, FaceDone> face(raw);
    FT_Error sized = 0;
    if (request.height < 0) {
        // A negative height is the character (em) height.
        sized = FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(-request.height));
    } else {
        // A positive height is the cell: the em that makes ascent plus
        // descent that many pixels.
        const int32_t cell = request.height == 0 ? 16 : request.height;
        // The descender is normally negative, so the difference is the full span in font units. A
        // cell of 20 with 2048 units per em, ascender 1900 and descender -500 gives 20 * 2048 /
        // 2400 = 17 pixels of em. A span that is not positive falls back to the cell height
        // itself, and the em is kept at 1 or more.
        const FT_Long span = face->ascender - face->descender;
        const FT_Long em = span > 0 ? (cell * face->units_per_EM) / span : cell;
        sized = FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(std::max<FT_Long>(1, em)));
    }
    if (sized != 0) {
        error = file + " has no size for the request";
        return nullptr;
    }
    return std::make_unique<FreeTypeRasterizer>(std::move(face), family);
}

// Only the family is set, so the match asks for regular weight and adds no language.
std::optional<std::string> FindFontFile(const std::string& family, std::string& error) {
    if (!StartFonts(error)) {
        return std::nullopt;
    }
    FontRequest request;
    request.face = family;
    std::string file;
    std::string name;
    int index = 0;
    if (!Match(request, file, index, name, error)) {
        return std::nullopt;
    }
    return file;
}

// Works on a face of its own, opened here and closed on return. It makes two passes over the
// characters: the atlas width has to be known before the pixels can be allocated.
std::optional<AtlasPixels> RenderAtlas(const std::string& file, int32_t pixelSize,
                                       std::string& error) {
    // Both ends are allowed: 4 and 256 pass, 3 and 257 do not.
    if (pixelSize < 4 || pixelSize > 256) {
        error = "pixel size " + std::to_string(pixelSize) + " is out of range";
        return std::nullopt;
    }
    if (!StartFonts(error)) {
        return std::nullopt;
    }
    FT_Face raw = nullptr;
    if (FT_New_Face(TheFonts().library, file.c_str(), 0, &raw) != 0) {
        error = file + " is no font FreeType can read";
        return std::nullopt;
    }
    std::unique_ptr<FT_FaceRec_, FaceDone> face(raw);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        error = file + " has no size " + std::to_string(pixelSize);
        return std::nullopt;
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    const int32_t ascent = CeilPixels(metrics.ascender);
    AtlasPixels atlas;
    atlas.leading = std::max(CeilPixels(metrics.height), ascent - CeilPixels(metrics.descender));
    atlas.height = static_cast<uint32_t>(atlas.leading);

    // First the advances, which set the cells; then the glyphs into them.
    const int count = AtlasPixels::kLast - AtlasPixels::kFirst + 1;
    // Running left edge of the next cell. Advances of 5 and 9 put the first three cells at 0, 5
    // and 14.
    int32_t left = 0;
    for (int i = 0; i < count; ++i) {
        int32_t advance = 0;
        // A character that fails to load keeps an advance of 0 and still gets its entry, so index
        // i stays the character kFirst + i in both vectors.
        if (FT_Load_Char(face.get(), AtlasPixels::kFirst + i, FT_LOAD_DEFAULT) == 0) {
            advance = CeilPixels(face->glyph->advance.x);
        }
        atlas.cellLeft.push_back(left);
        atlas.advance.push_back(advance);
        left += advance;
    }
    // At least one pixel wide, even if no character had an advance.
    atlas.width = static_cast<uint32_t>(std::max(left, 1));
    // Transparent white, so filtering at a cell's edge never darkens the text.
    atlas.argb.assign(static_cast<size_t>(atlas.width) * atlas.height, 0x00FFFFFFu);
    // The glyphs are loaded again because the slot held only the last one of the first pass. A
    // failure here leaves the cell transparent.
    for (int i = 0; i < count; ++i) {
        if (FT_Load_Char(face.get(), AtlasPixels::kFirst + i, FT_LOAD_RENDER) != 0) {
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
        // Exclusive right edge. For a cell with advance 0 it equals the left edge, so no column
        // passes the test below.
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
                // Only the alpha varies: coverage 128 gives 0x80FFFFFF.
                atlas.argb[static_cast<size_t>(y) * atlas.width + static_cast<size_t>(x)] =
                    (uint32_t{source[column]} << 24) | 0x00FFFFFFu;
            }
        }
    }
    return atlas;
}

}  // namespace platform::font
