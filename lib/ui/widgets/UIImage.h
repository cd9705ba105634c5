#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/UIWidget.h"

class UICanvas;
class UIImageStyle;

// The widget that shows a picture: the current frame of an image style, or
// a rectangle of a texture it names itself, stretched to the widget's size
// unless Stretch is off.  A new image takes no input.
class UIImage : public UIWithProperties<UIImage, UIWidget> {
public:
    UIImage();
    ~UIImage() override;

    static constexpr int32_t kUITypeId = UITypeId::Image;
    int32_t TypeId() const override { return kUITypeId; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIImage>(); }
    static const UIPropertyTable<UIImage>& Properties();
    // The widget handling, then every message counts as consumed.
    bool ProcessMessage(const UIMessage& message) override;
    UIBaseObject* GetStyle() const override;
    void Render(UICanvas& canvas) override;

    void SetStyle(UIImageStyle* style);
    // With no SourceRect given, the source becomes the whole texture.
    void SetTexture(UICanvas* texture);
    UICanvas* GetTexture() const;
    bool GetStretch() const { return mStretch; }
    void SetStretch(bool on) { mStretch = on; }
    // Left, top, width, height.
    const UIRect& GetSourceRect() const { return mSourceRect; }

private:
    UIRef<UIImageStyle> mStyle;
    bool mStretch = true;
    bool mSourceRectSet = false;
    UIRef<UICanvas> mTexture;
    // Held as left, top, width, height.
    UIRect mSourceRect;
};
