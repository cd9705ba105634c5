#pragma once
#include "ui/UIBaseObject.h"
#include "ui/UIPropertyTable.h"

class UICanvas;

// One glyph of a bitmap text style: a rectangle of a texture canvas and the
// advance of the pen after it.  The code must be set before the character is
// added to its style, which files it under that code.
class UIFontCharacter : public UIWithProperties<UIFontCharacter, UIBaseObject> {
public:
    int32_t TypeId() const override { return UITypeId::FontCharacter; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIFontCharacter>(); }
    static const UIPropertyTable<UIFontCharacter>& Properties();

    UICanvas* GetSource() const;
    void SetSource(UICanvas* source);
    // x, y, width, height.
    const UIRect& GetSourceRect() const { return mSourceRect; }
    void SetSourceRect(const UIRect& rect) { mSourceRect = rect; }
    int32_t GetSourceWidth() const { return mSourceRect.right; }
    int32_t GetAdvance() const { return mAdvance; }
    void SetAdvance(int32_t advance) { mAdvance = advance; }
    uint16_t GetCode() const { return mCode; }
    void SetCode(uint16_t code) { mCode = code; }

private:
    UIRef<UIBaseObject> mSource;
    // Held as x, y, width, height (not left, top, right, bottom).
    UIRect mSourceRect;
    int32_t mAdvance = 0;
    uint16_t mCode = 0;
};
