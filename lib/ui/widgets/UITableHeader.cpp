/*
 * Builds a strip of column buttons with a narrow divider page between neighbours and keeps it in
 * step with the table it observes. The children stand as button, divider, button and so on, and a
 * column or divider is found by counting children of its kind, so their order is what ties them to
 * column numbers. Rebuild makes them, then SetLabels and Layout fill and place them. A button
 * press sorts the model. A divider drag resizes table columns, and the table's kCodeResized comes
 * back through Notify to Layout, while kCodeColumns leads to a full Rebuild.
 */
#include "ui/widgets/UITableHeader.h"

#include "core/FileLocal.h"
#include "ui/UICursor.h"
#include "ui/UIMessage.h"
#include "ui/UIUtils.h"
#include "ui/styles/UIButtonStyle.h"
#include "ui/styles/UIImageStyle.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIReferenceProperty.h"
#include "ui/widgets/UITable.h"
#include "ui/widgets/UITableModel.h"

namespace {
namespace FILE_LOCAL {

constexpr float kButtonOpacity = 0.7f;
// A starting width for new buttons. Layout replaces it with the column's width once the table can
// give an extent for that column.
constexpr int32_t kButtonWidth = 16;

// Stores a reference when it changes; true when it did.
template <class T>
bool Rebind(UIRef<T>& slot, UIBaseObject* found) {
    if (slot.Get() == found) {
        return false;
    }
    // The cast is unchecked, so found must be null or a T. The property rows see to this by
    // passing the matching TypeId to ResolveReference.
    slot.Reset(static_cast<T*>(found));
    return true;
}

// The header's references: a path that names something (or an empty text,
// nothing) goes to Apply, a path that names nothing yet leaves the member as
// it is, and the text is kept as stored text either way.
template <auto Member, int32_t TypeId, auto Apply>
UIPropertyRow<UITableHeader> HeaderReference(std::string_view name) {
    return {
        name,
        [](UITableHeader& header, std::string_view propertyName, const std::u16string& value) {
            UIBaseObject* found = nullptr;
            if (ResolveReference(header, value, TypeId, found) != UIReferenceText::kUnresolved) {
                Apply(header, found);
            }
            // Calls the page's version directly; the header's own SetProperty could lead back to
            // this row.
            return header.UIPage::SetProperty(propertyName, value);
        },
        [](const UITableHeader& header, std::u16string& out) {
            return GetReferencePath(header, (header.*Member).Get(), out);
        }};
}

// A sort image: the buttons are made again when it changes.
template <auto Member>
void RebuildOnChange(UITableHeader& header, UIBaseObject* found) {
    if (Rebind(header.*Member, found)) {
        header.Rebuild();
    }
}

}  // namespace FILE_LOCAL
}  // namespace

UITableHeader::UITableHeader() {
    SetBackgroundColor(UIColor(200, 200, 200, 255));
    SetBackgroundOpacity(1.0f);
}

UITableHeader::~UITableHeader() {
    // The table may outlive the header, so it has to forget this observer before the reference is
    // let go.
    if (mTable) {
        mTable->RemoveObserver(this);
        mTable.Reset();
    }
    UIObjectList children;
    GetChildren(children);
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Widget)) {
            // The children hold the header as a callback. One that is still referenced elsewhere
            // would otherwise call into a destroyed header.
            static_cast<UIWidget*>(child)->RemoveCallback(this);
        }
    }
}

const UIPropertyTable<UITableHeader>& UITableHeader::Properties() {
    using C = UITableHeader;
    using FILE_LOCAL::HeaderReference;
    using FILE_LOCAL::RebuildOnChange;
    // Built on the first call and shared by the headers. CursorResize is stored without a rebuild,
    // since dividers are given the cursor when they are made.
    static const UIPropertyTable<C> table{
        HeaderReference<&C::mTable, UITypeId::Table,
                        [](C& header, UIBaseObject* found) {
                            header.SetTable(static_cast<UITable*>(found));
                        }>("Table"),
        HeaderReference<&C::mButtonStyle, UITypeId::ButtonStyle,
                        [](C& header, UIBaseObject* found) {
                            header.SetButtonStyle(static_cast<UIButtonStyle*>(found));
                        }>("ButtonStyle"),
        HeaderReference<&C::mImageSortUp, UITypeId::ImageStyle, &RebuildOnChange<&C::mImageSortUp>>(
            "ImageSortUp"),
        HeaderReference<&C::mImageSortDown, UITypeId::ImageStyle,
                        &RebuildOnChange<&C::mImageSortDown>>("ImageSortDown"),
        HeaderReference<&C::mCursorResize, UITypeId::Cursor,
                        [](C& header, UIBaseObject* found) {
                            (void)FILE_LOCAL::Rebind(header.mCursorResize, found);
                        }>("CursorResize"),
    };
    return table;
}

void UITableHeader::SetTable(UITable* table) {
    // Rebuild runs for a null table too: it then removes the old buttons and dividers and stops.
    if (RebindObserved(mTable, table, static_cast<UINotification*>(this))) {
        Rebuild();
    }
}

void UITableHeader::SetButtonStyle(UIButtonStyle* style) {
    if (FILE_LOCAL::Rebind(mButtonStyle, style)) {
        Rebuild();
    }
}

void UITableHeader::Link() {
    UIPage::Link();
    for (UIBaseObject* object : {static_cast<UIBaseObject*>(mButtonStyle.Get()),
                                 static_cast<UIBaseObject*>(mImageSortUp.Get()),
                                 static_cast<UIBaseObject*>(mImageSortDown.Get()),
                                 static_cast<UIBaseObject*>(mCursorResize.Get())}) {
        if (object != nullptr) {
            object->Link();
        }
    }
    // Comes after the style objects are linked, because the new buttons take their style from
    // them. Children made earlier are thrown away and made again.
    Rebuild();
}

void UITableHeader::SetSize(UIPoint size) {
    // Compared before the base call overwrites the height. A new width needs no layout here,
    // because button widths come from the table's columns and not from the header.
    const bool heightChanged = size.y != GetHeight();
    UIPage::SetSize(size);
    if (heightChanged) {
        Layout();
    }
}

bool UITableHeader::ProcessMessage(const UIMessage& message) {
    return UIPage::ProcessMessage(message);
}

// Removes the widget children and makes new ones from the model's column count. Without a table, a
// button style or a model the header stays empty. Three columns give five children: three buttons
// and two dividers.
void UITableHeader::Rebuild() {
    UIObjectList children;
    GetChildren(children);
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Widget)) {
            // The callback goes first, as the child must not be touched after RemoveChild, which
            // may release its last reference.
            static_cast<UIWidget*>(child)->RemoveCallback(this);
            (void)RemoveChild(child);
        }
    }
    if (!mTable || !mButtonStyle || mTable->GetModel() == nullptr) {
        return;
    }
    const int32_t columns = mTable->GetModel()->GetCachedColumnCount();
    for (int32_t c = 0; c < columns; ++c) {
        // The divider goes in before the button of column c, so the first divider lies between
        // columns 0 and 1.
        if (c > 0) {
            UIRef<UIPage> divider = MakeUIRef<UIPage>();
            divider->SetSize(UIPoint(mDividerWidth, GetHeight()));
            divider->SetCursor(mCursorResize.Get());
            (void)AddChild(divider.Get());
            divider->Link();
            divider->AddCallback(this);
        }
        UIRef<UIButton> button = MakeUIRef<UIButton>();
        button->SetStyle(mButtonStyle.Get());
        button->SetSize(UIPoint(FILE_LOCAL::kButtonWidth, GetHeight()));
        (void)AddChild(button.Get());
        // Linked once it is a child of the header, so that its paths can be resolved from there.
        button->Link();
        button->AddCallback(this);
        button->SetDragable(true);
    }
    SetLabels();
    Layout();
}

void UITableHeader::SetLabels() {
    if (!mTable || mTable->GetModel() == nullptr) {
        return;
    }
    const UITableModel& model = *mTable->GetModel();
    UIObjectList children;
    GetChildren(children);
    // Too few children means the buttons have not been made. Dividers are counted as well, so this
    // is a lower bound and not an exact match.
    if (static_cast<int32_t>(children.size()) < model.GetCachedColumnCount()) {
        return;
    }
    int32_t c = 0;
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Button)) {
            std::u16string label;
            (void)model.GetColumnLabel(c++, label);
            static_cast<UIButton*>(child)->SetText(label);
        }
    }
}

// Places buttons and dividers from the table's column extents in one pass, with x carrying the end
// of the last button to the divider that follows. It depends on the alternating child order.
void UITableHeader::Layout() {
    if (!mTable || mTable->GetModel() == nullptr) {
        return;
    }
    const int32_t columns = mTable->GetModel()->GetCachedColumnCount();
    UIObjectList children;
    GetChildren(children);
    if (static_cast<int32_t>(children.size()) < columns) {
        return;
    }
    const int32_t half = mDividerWidth / 2;
    int32_t x = 0;
    int32_t c = 0;
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Button)) {
            auto* button = static_cast<UIButton*>(child);
            int32_t left = 0;
            int32_t width = 0;
            if (c >= columns || !mTable->GetColumnExtent(c, left, width)) {
                continue;
            }
            // Each divider is centred on a column edge. With a divider width of 4 and columns
            // starting at 0, 34 and 68, button 0 covers 0 to 32, the divider 32 to 36, and button
            // 1 runs from 36 to 66. The first button gives up half a divider, the others a whole
            // one.
            if (c > 0) {
                x = left + half;
                width -= mDividerWidth;
            } else {
                x = left;
                width -= half;
            }
            button->SetLocation(UIPoint(x, 0));
            button->SetSize(UIPoint(width, GetHeight()));
            button->SetBackgroundOpacity(FILE_LOCAL::kButtonOpacity);
            button->SetTransient(true);
            x += width;
            ++c;
        } else if (child->IsA(UITypeId::Page)) {
            auto* divider = static_cast<UIPage*>(child);
            divider->SetSize(UIPoint(mDividerWidth, GetHeight()));
            divider->SetBackgroundColor(UIColor(255, 0, 0, 255));
            divider->SetBackgroundOpacity(1.0f);
            divider->SetLocation(UIPoint(x, 0));
            divider->SetTransient(true);
        }
    }
}

// The column number is the count of buttons before the pressed one, with dividers skipped: the
// third child is column 1. A widget that is not among the children leaves -1 and sorts nothing.
void UITableHeader::OnButtonPressed(UIWidget* button) {
    UIObjectList children;
    GetChildren(children);
    int32_t index = -1;
    int32_t c = 0;
    for (UIBaseObject* child : children) {
        if (child->IsA(UITypeId::Button)) {
            if (child == button) {
                index = c;
                break;
            }
            ++c;
        }
    }
    if (index >= 0 && mTable && mTable->GetModel() != nullptr) {
        mTable->GetModel()->SortByColumn(index, UITableModel::kToggle);
    }
}

// Handles a drag on a divider that is a direct child. It returns false for the press, the release
// and a move that it uses, and true for the rest.
bool UITableHeader::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (widget == nullptr || widget->GetParent() != this || widget->IsA(UITypeId::Button) ||
        !widget->IsA(UITypeId::Page)) {
        return true;
    }
    switch (message.kind) {
        case UIMessage::LeftButtonDown: {
            UIObjectList children;
            GetChildren(children);
            int32_t position = 0;
            mDragDivider = -1;
            for (UIBaseObject* child : children) {
                if (child->IsA(UITypeId::Page) && !child->IsA(UITypeId::Button)) {
                    // Counted up before the comparison, so the first divider is 1, the number
                    // ResizeColumn uses for the edge between columns 0 and 1.
                    ++position;
                    if (child == widget) {
                        mDragDivider = position;
                        break;
                    }
                }
            }
            mDragging = true;
            mDragStart = message.location;
            return false;
        }
        case UIMessage::LeftButtonUp:
            mDragging = false;
            return false;
        case UIMessage::MouseMove:
            // These bounds match the dividers that ResizeColumn accepts, and the -1 left by a
            // press that found no divider fails them.
            if (mDragging && mTable && mTable->GetModel() != nullptr && mDragDivider > 0 &&
                mDragDivider < mTable->GetModel()->GetCachedColumnCount()) {
                (void)mTable->ResizeColumn(mDragDivider, message.location.x - mDragStart.x);
                return false;
            }
            return true;
        default:
            return true;
    }
}

void UITableHeader::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    (void)context;
    if (!mTable || server != static_cast<UINotificationServer*>(mTable.Get())) {
        return;
    }
    if (code == UITable::kCodeResized) {
        // The header takes over the table's content width so that both have the same horizontal
        // extent; it has none vertically.
        const UIPoint extent(mTable->GetScrollExtent().x, 0);
        SetMinimumScrollExtent(extent);
        SetScrollExtent(extent);
        // The children are kept and just moved, so the divider being dragged survives its own
        // resize.
        Layout();
    } else if (code == UITable::kCodeColumns) {
        Rebuild();
        // Rebuild has replaced the dividers, so a drag that began on one of the old ones cannot go
        // on.
        mDragging = false;
    }
}
