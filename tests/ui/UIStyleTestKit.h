#pragma once
#include <string>

#include "ui/styles/UIImageStyle.h"
#include "ui/support/RecordingCanvas.h"
#include "ui/widgets/UIImageFrame.h"

namespace uitest {

// An image style of one frame showing the whole of a texture of the size,
// the texture named after the image.
inline UIRef<UIImageStyle> MakeImageStyle(const std::string& name, int32_t width, int32_t height) {
    UIRef<UIImageStyle> style = MakeUIRef<UIImageStyle>();
    style->SetName(name);
    UIRef<RecordingCanvas> texture = MakeUIRef<RecordingCanvas>(
        UIPoint(width < 0 ? -width : width, height < 0 ? -height : height));
    texture->SetName(name);
    UIRef<UIImageFrame> frame = MakeUIRef<UIImageFrame>();
    frame->SetTexture(texture.Get());
    frame->SetSourceRect(UIRect(0, 0, width, height));
    (void)style->AddChild(frame.Get());
    return style;
}

}  // namespace uitest
