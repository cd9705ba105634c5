#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "ui/UIRef.h"

class SkelTextureCanvas;
class UITextStyle;

// The printable ASCII characters (' ' to '~') of one font, rendered by
// FreeType into one row of cells: white pixels whose alpha is the glyph's
// coverage, so the text colour tints them.  Each cell is as wide as the
// character's advance and as high as a line; the glyph sits on the line's
// baseline inside it.
struct UIFontAtlasPixels {
    static constexpr char16_t kFirst = u' ';
    static constexpr char16_t kLast = u'~';

    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;
    int32_t leading = 0;
    // Left edge and advance of each character from kFirst.
    std::vector<int32_t> cellLeft;
    std::vector<int32_t> advance;
};

// The file of the font that fontconfig matches for the family ("DejaVu
// Sans"), or nothing when no font can be matched.
[[nodiscard]] std::optional<std::string> FindFontFile(const std::string& family);

// Renders the atlas of the font file at the pixel size; nothing (and a log
// line) when FreeType cannot read the file.
[[nodiscard]] std::optional<UIFontAtlasPixels> RenderFontAtlas(const std::string& file,
                                                               int32_t pixelSize);

// The atlas as an image canvas on the device and a text style whose
// characters draw from it.
struct UIFontAtlas {
    UIRef<SkelTextureCanvas> image;
    UIRef<UITextStyle> style;
};

// Uploads the pixels and builds the style named styleName, its canvas
// named styleName + "_atlas"; nothing when the device refuses the texture.
[[nodiscard]] std::optional<UIFontAtlas> MakeFontAtlas(platform::device::Device& device,
                                                       const UIFontAtlasPixels& pixels,
                                                       const std::string& styleName);
