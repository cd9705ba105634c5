#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/font/GlyphRasterizer.h"
#include "ui/UIRef.h"

class SkelTextureCanvas;
class UITextStyle;

// The printable ASCII characters (' ' to '~') of one font in one row of
// cells, rendered by the font stand-in (platform/font).
using UIFontAtlasPixels = platform::font::AtlasPixels;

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
