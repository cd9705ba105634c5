#pragma once
#include "ui/UIPropertyTable.h"
#include "ui/styles/UIWidgetStyle.h"

class UIImage;
class UIImageStyle;
class UIText;

// The cell look of lists: padding, row height, grid and selection colours,
// and an owned text widget and image widget that draw every cell's text and
// picture (DefaultTextStyle and DefaultTextColor set the text widget's font
// and colour).
class UIListStyle : public UIWithProperties<UIListStyle, UIWidgetStyle> {
public:
    UIListStyle();
    ~UIListStyle() override;

    int32_t TypeId() const override { return UITypeId::ListStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UIListStyle>(); }
    static const UIPropertyTable<UIListStyle>& Properties();
    void Link() override;

    UIPoint GetCellPadding() const { return mCellPadding; }
    int32_t GetCellHeight() const { return mCellHeight; }
    UIColor GetGridColor() const { return mGridColor; }
    UIColor GetSelectionColorBackground() const { return mSelectionColorBackground; }
    UIColor GetSelectionColorRect() const { return mSelectionColorRect; }
    UIText& GetTextWidget() const { return *mText; }
    UIImage& GetImageWidget() const { return *mImage; }

protected:
    // Runs the call with the style as the owned widget's parent, so that
    // relative paths resolve from the style, and clears the link after.
    template <class Call>
    auto WithParent(UIBaseObject& widget, Call call) const {
        widget.SetParent(const_cast<UIListStyle*>(this));
        auto result = call();
        widget.SetParent(nullptr);
        return result;
    }

private:
    UIPoint mCellPadding{2, 2};
    int32_t mCellHeight = 16;
    UIColor mGridColor{0, 0, 0, 255};
    UIColor mSelectionColorBackground{255, 255, 136, 255};
    UIColor mSelectionColorRect{255, 85, 204, 255};
    UIRef<UIText> mText;
    UIRef<UIImage> mImage;
};

// The cell look of tree views: the list's, plus the expander pictures of
// closed and open nodes and the indentation per level.
class UITreeViewStyle : public UIWithProperties<UITreeViewStyle, UIListStyle> {
public:
    int32_t TypeId() const override { return UITypeId::TreeViewStyle; }
    UIRef<UIBaseObject> Clone() const override { return MakeUIRef<UITreeViewStyle>(); }
    static const UIPropertyTable<UITreeViewStyle>& Properties();
    void Link() override;

    int32_t GetIndentation() const { return mIndentation; }
    // The owned image widget showing the expander picture, a square of
    // min(CellHeight, Indentation) centred in the indentation and the row.
    UIImage& GetExpanderImage(bool expanded);

private:
    UIRef<UIBaseObject> mCollapsed;
    UIRef<UIBaseObject> mExpanded;
    int32_t mIndentation = 16;
};
