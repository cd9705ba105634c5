#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The system's text output for the glyph cache: one font at one size draws
// single characters into a cell bitmap.  The real form is FreeType with
// fontconfig; FixedRasterizer is the headless form with a chosen cell size.
namespace platform::font {

// A logical font as the glyph cache describes it.
struct FontRequest {
    std::string face;     // may be empty: the character set chooses
    int32_t height = 0;   // > 0 cell height, < 0 em size, in pixels
    int32_t weight = 0;   // 700 and up: bold
    uint8_t charset = 0;  // 128 ja, 129 ko, 134 zh-cn, 136 zh-tw
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    // The face that was chosen.
    virtual const std::string& GetFaceName() const = 0;
    // Cell height (ascent + descent) and the widest advance, in pixels.
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetMaxCharWidth() const = 0;
    // The advance of one character; false (width 0) when it cannot be
    // measured.
    virtual bool MeasureChar(char16_t code, int32_t& width) = 0;
    // Draws the character at (0, 0) into width x height 32-bit pixels
    // (bytes blue, green, red, unused; rows top down), white on an opaque
    // black background: the coverage is in every colour byte, blue included.
    virtual void DrawChar(char16_t code, uint32_t* pixels, int32_t width, int32_t height) = 0;
};

// Opens FreeType and fontconfig once per process; false, with the reason in
// error, when either cannot start (every CreateRasterizer then gives null).
[[nodiscard]] bool StartFonts(std::string& error);
// The font fontconfig matches for the request under the program's aliases
// (the original face names are aliased to DejaVu Sans, the character sets to
// their languages); null, with the reason in error, when none can be opened.
std::unique_ptr<GlyphRasterizer> CreateRasterizer(const FontRequest& request, std::string& error);

// The headless form: every character is width x height pixels and draws a
// pattern of its own code, so tests can tell glyphs apart.
class FixedRasterizer : public GlyphRasterizer {
public:
    FixedRasterizer(int32_t cellWidth, int32_t cellHeight, std::string face = "Fixed");
    const std::string& GetFaceName() const override { return mFace; }
    int32_t GetHeight() const override { return mHeight; }
    int32_t GetMaxCharWidth() const override { return mWidth; }
    bool MeasureChar(char16_t code, int32_t& width) override;
    void DrawChar(char16_t code, uint32_t* pixels, int32_t width, int32_t height) override;
    // The blue byte DrawChar writes at (x, y) of the character.
    static uint8_t PatternBlue(char16_t code, int32_t x, int32_t y);

private:
    int32_t mWidth;
    int32_t mHeight;
    std::string mFace;
};

// The file of the font fontconfig matches for a family ("DejaVu Sans"), or
// nothing when no font can be matched.
[[nodiscard]] std::optional<std::string> FindFontFile(const std::string& family,
                                                      std::string& error);

// The printable ASCII characters (' ' to '~') of one font file, rendered
// into one row of cells: white pixels whose alpha is the glyph's coverage.
// Each cell is as wide as the character's advance and as high as a line.
struct AtlasPixels {
    static constexpr char16_t kFirst = u' ';
    static constexpr char16_t kLast = u'~';

    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;
    int32_t leading = 0;
    std::vector<int32_t> cellLeft;
    std::vector<int32_t> advance;
};
// Nothing, with the reason in error, when FreeType cannot read the file.
[[nodiscard]] std::optional<AtlasPixels> RenderAtlas(const std::string& file, int32_t pixelSize,
                                                     std::string& error);

}  // namespace platform::font
