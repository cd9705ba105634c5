#pragma once
#include <vector>

#include "ui/UIBaseObject.h"
#include "ui/UIPropertyTable.h"

class UICanvas;

// A mouse cursor: an image style with a hot spot, the pixel of the image
// that marks the mouse position.
class UICursor : public UIWithProperties<UICursor, UIBaseObject> {
public:
    UICursor() = default;

    int32_t TypeId() const override { return UITypeId::Cursor; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UICursor>(); }
    static const UIPropertyTable<UICursor>& Properties();

    // Draws the image with its top-left corner at the position; the manager
    // passes the mouse position minus the hot spot.  Clipping is on for the
    // call and restored after it.
    void Draw(UICanvas& canvas, UIPoint position);
    // The image's height, 0 without one.
    int32_t GetHeight() const;

    UIBaseObject* GetImageStyle() const { return mImageStyle.Get(); }
    const UIPoint& GetHotSpot() const { return mHotSpot; }
    void SetHotSpot(UIPoint hotSpot) { mHotSpot = hotSpot; }

private:
    UIRef<UIBaseObject> mImageStyle;
    UIPoint mHotSpot;
};

// An indexed list of cursors a widget picks from (the cursors of the drag
// zones).  Entries may be empty.
class UICursorSet : public UIWithProperties<UICursorSet, UIBaseObject> {
public:
    UICursorSet() = default;

    int32_t TypeId() const override { return UITypeId::CursorSet; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UICursorSet>(); }
    // "Count" resizes.
    static const UIPropertyTable<UICursorSet>& Properties();
    // A name beginning with a digit names an entry by its decimal index and
    // takes a path to a cursor (kept as text too).
    [[nodiscard]] bool SetProperty(std::string_view name, const std::u16string& value) override;
    [[nodiscard]] bool GetProperty(std::string_view name, std::u16string& out) const override;
    void Link() override;

    // Null outside 0 .. count - 1.
    UICursor* GetCursor(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(mCursors.size()); }
    // A negative count is refused; entries past the new count are let go.
    bool Resize(int32_t count);

private:
    // The index a property name gives, or -1 for a name without a leading
    // digit (or one past the 32-bit range).
    static int32_t IndexOfName(std::string_view name);

    std::vector<UIRef<UICursor>> mCursors;
};
