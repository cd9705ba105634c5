/*
 * Draws the records of a data source as a single line of template-built widgets and keeps one of
 * them selected. The selection is held twice, as mSelectedIndex and as the record mSelectedItem:
 * input handling writes the index, and UpdateSelectedItem then brings it into range and fetches
 * the record. Render fills mRowCache with the widgets of rows as they come into view, and
 * ProcessMessage passes mouse input to the selected row's widgets. While the button is held,
 * Notify receives clock ticks and scrolls at the velocity the last mouse move set. Callbacks may
 * release the listbox, so the methods that send them hold a reference to it first.
 */
#include "ui/widgets/UIListbox.h"

#include <algorithm>
#include <cmath>

#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/UIManager.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/styles/UIListboxStyle.h"
#include "ui/styles/UITooltipStyle.h"
#include "ui/templates/UITemplate.h"

namespace {

constexpr std::string_view kListSelectedItemPrefix = "SelectedItem.";

// The rest of "SelectedItem.<name>" (any case), or empty.
std::string_view SelectedItemProperty(std::string_view name) {
    // A bare "SelectedItem." counts as no match, so an empty result can stand for "not such a
    // name". "selecteditem.Name" gives "Name". The result points into the caller's text and is
    // valid as long as that is.
    if (name.size() <= kListSelectedItemPrefix.size() ||
        !UIUtils::EqualsNoCase(name.substr(0, kListSelectedItemPrefix.size()),
                               kListSelectedItemPrefix)) {
        return {};
    }
    return name.substr(kListSelectedItemPrefix.size());
}

}  // namespace

UIListbox::UIListbox() = default;

UIListbox::~UIListbox() {
    // The clock, the row template and the data source may all outlive the listbox, so it stops
    // observing each of them; otherwise they would notify a destroyed object.
    WatchClock(false);
    mRowCache.Clear();
    if (mRowTemplate) {
        mRowTemplate->RemoveObserver(this);
    }
    mItemCache.Clear();
    if (mDataSource) {
        mDataSource->RemoveObserver(this);
    }
}

const UIPropertyTable<UIListbox>& UIListbox::Properties() {
    using C = UIListbox;
    static const UIPropertyTable<C> table{
        UIProperty::Float<&C::mAutoScrollSpeed>("AutoScrollSpeed"),
        UIProperty::ReferenceThrough<&C::mDataSource, &C::SetDataSource, UITypeId::DataSource,
                                     &UIStyleReference::Get>("DataSource"),
        UIProperty::Stored<C>("OnSelect"),
        UIProperty::Stored<C>("OnDoubleClick"),
        // Fires the select event even when the index stays.
        UIPropertyRow<C>{"SelectedItemIndex",
                         [](C& box, std::string_view, const std::u16string& value) {
                             // Parsed into a local, so bad text leaves the selection untouched.
                             int32_t index = 0;
                             if (!UIUtils::ParseLong(value, index)) {
                                 return false;
                             }
                             const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(&box));
                             box.mSelectedIndex = index;
                             // Brings the index into range before the event: 9 in a list of five
                             // records becomes 4.
                             box.UpdateSelectedItem();
                             box.FireSelect();
                             return true;
                         },
                         [](const C& box, std::u16string& out) {
                             return UIUtils::FormatLong(box.mSelectedIndex, out);
                         }},
        UIProperty::ReferenceThrough<&C::mStyle, &C::SetStyle, UITypeId::ListboxStyle,
                                     &UIStyleReference::Get>("Style"),
        UIProperty::ReferenceThrough<&C::mRowTemplate, &C::SetRowTemplate, UITypeId::Template,
                                     &UIStyleReference::Get>("RowTemplate"),
    };
    return table;
}

// "SelectedItem.<name>" reads and sets the selected record's property (a
// set without a selected record is taken and dropped).
bool UIListbox::SetProperty(std::string_view name, const std::u16string& value) {
    const std::string_view rest = SelectedItemProperty(name);
    if (rest.empty()) {
        return UIWithProperties::SetProperty(name, value);
    }
    if (mSelectedItem) {
        (void)mSelectedItem->SetProperty(rest, value);
    }
    return true;
}

bool UIListbox::GetProperty(std::string_view name, std::u16string& out) const {
    const std::string_view rest = SelectedItemProperty(name);
    if (rest.empty()) {
        return UIWithProperties::GetProperty(name, out);
    }
    return mSelectedItem && mSelectedItem->GetProperty(rest, out);
}

void UIListbox::ClearCache() {
    // The next Render builds the widgets of the visible rows again.
    mRowCache.Clear();
    mItemCache.Clear();
}

UIBaseObject* UIListbox::GetStyle() const {
    return mStyle.Get();
}

void UIListbox::SetStyle(UIListboxStyle* style) {
    mStyle.Reset(style);
}

void UIListbox::SetDataSource(UIDataSource* source) {
    if (source == mDataSource.Get()) {
        return;
    }
    // The new source is observed first, and the old one is still held while the widgets built for
    // its records are dropped. The selection is not touched here; the next UpdateSelectedItem
    // matches it to the new source.
    if (source != nullptr) {
        source->AddObserver(this);
    }
    mRowCache.Clear();
    mItemCache.Clear();
    if (mDataSource) {
        mDataSource->RemoveObserver(this);
    }
    mDataSource.Reset(source);
}

void UIListbox::SetRowTemplate(UITemplate* rowTemplate) {
    if (rowTemplate == mRowTemplate.Get()) {
        return;
    }
    // Just the row cache depends on this template. mItemCache is built from the template a record
    // names itself, so it stays.
    mRowCache.Clear();
    if (mRowTemplate) {
        mRowTemplate->RemoveObserver(this);
    }
    mRowTemplate.Reset(rowTemplate);
    if (rowTemplate != nullptr) {
        rowTemplate->AddObserver(this);
    }
}

bool UIListbox::IsVertical() const {
    // Layout 1 is the vertical one; without a style the list counts as horizontal.
    const auto* style = static_cast<const UIListboxStyle*>(mStyle.Get());
    return style != nullptr && style->GetLayout() == 1;
}

int32_t UIListbox::RowCount() const {
    return mDataSource ? mDataSource->GetChildCount() : 0;
}

UIPoint UIListbox::RowSize() const {
    return mRowTemplate ? mRowTemplate->GetSize() : UIPoint(0, 0);
}

int32_t UIListbox::RowAt(UIPoint point, int32_t scroll) const {
    const int32_t length = RowLength();
    if (length <= 0) {
        return -1;
    }
    // Floor keeps points before the first row negative: -5 over a length of 20 gives -1, where
    // integer division would give row 0. A scroll of 40 and a point at 25 give 65 / 20, so row 3.
    // There is no upper limit, so the result can lie past the last record until UpdateSelectedItem
    // clamps it.
    return static_cast<int32_t>(
        std::floor(static_cast<float>(scroll + Main(point)) / static_cast<float>(length)));
}

void UIListbox::ScrollMainTo(int32_t along) {
    UIPoint location = GetScrollLocation();
    // A reference into the local copy, so one assignment changes the right axis and the other
    // keeps its value.
    int32_t& main = IsVertical() ? location.y : location.x;
    if (main != along) {
        main = along;
        SetScrollLocation(location);
    }
}

void UIListbox::FireSelect() {
    SendCallback(kOnListboxSelect, this, "OnSelect");
}

UIData* UIListbox::GetSelectedItem() const {
    if (mSelectedIndex < 0 || !mDataSource) {
        return nullptr;
    }
    return mDataSource->GetChildByIndex(mSelectedIndex);
}

void UIListbox::UpdateSelectedItem() {
    if (!mDataSource) {
        mSelectedIndex = -1;
        mSelectedItem.Reset();
        return;
    }
    const int32_t count = RowCount();
    // An index past the end becomes the last record. In an empty source that is -1, which also
    // stands for no selection.
    if (mSelectedIndex >= count) {
        mSelectedIndex = count - 1;
    }
    UIData* record = mSelectedIndex >= 0 ? mDataSource->GetChildByIndex(mSelectedIndex) : nullptr;
    // Negative indexes and records the source does not return both end as -1 with no record held,
    // so the two members agree.
    if (record == nullptr) {
        mSelectedIndex = -1;
    }
    mSelectedItem.Reset(record);
}

void UIListbox::SetSelectedItemIndex(int32_t index) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    const int32_t before = mSelectedIndex;
    mSelectedIndex = index;
    UpdateSelectedItem();
    // Compared after clamping: asking for 9 in a list of five while 4 is selected sends no event.
    if (mSelectedIndex != before) {
        FireSelect();
    }
}

void UIListbox::SelectItem(UIData* record) {
    if (!mDataSource || record == nullptr) {
        return;
    }
    // A record that is not in this source leaves the selection as it is.
    const int32_t at = mDataSource->IndexOf(record);
    if (at < 0) {
        return;
    }
    SetSelectedItemIndex(at);
}

int32_t UIListbox::FindSelectedItem() const {
    // Looks the held record up by identity, which gives its new position after the source was
    // sorted or lost another record.
    return mDataSource && mSelectedItem ? mDataSource->IndexOf(mSelectedItem.Get()) : -1;
}

void UIListbox::ScrollToRow(int32_t index) {
    const int32_t length = RowLength();
    if (!mRowTemplate || length <= 0) {
        return;
    }
    // Puts the row first in view unless that would leave space after the last one. With size 100
    // and length 30, three rows fit; of 10 rows, index 9 is limited to 7 and the scroll becomes
    // 210. The outer max covers lists shorter than the view, where the limit is negative.
    const int32_t visible = Main(GetSize()) / length;
    index = std::max(0, std::min(index, RowCount() - visible));
    ScrollMainTo(index * length);
}

UIPoint UIListbox::GetScrollExtent() const {
    if (!mRowTemplate || !mDataSource || !mStyle) {
        return UIPoint(0, 0);
    }
    const UIPoint row = RowSize();
    const int32_t n = RowCount();
    if (IsVertical()) {
        // The extent is at least the widget's own size, so a short list has nothing to scroll.
        return UIPoint(std::max(row.x, GetWidth()), std::max(n * row.y, GetHeight()));
    }
    return UIPoint(std::max(n * row.x, GetWidth()), std::max(row.y, GetHeight()));
}

void UIListbox::GetScrollSizes(UIPoint& page, UIPoint& line) const {
    UIWidget::GetScrollSizes(page, line);
    if (mRowTemplate) {
        line.y = RowSize().y;
    }
}

const UITemplateCache::WidgetList* UIListbox::GetItemWidget(UIData* record, bool rebuild) {
    if (record == nullptr) {
        return nullptr;
    }
    if (!rebuild) {
        // Widgets already made for the visible row are preferred; a rebuild skips them and goes by
        // the template named in the record.
        if (const UITemplateCache::WidgetList* row = mRowCache.GetWidgets(record)) {
            return row;
        }
    }
    std::string path;
    UIBaseObject* found = nullptr;
    if (record->GetPropertyNarrow("T", path)) {
        found = GetObjectFromPathTyped(path, UITypeId::Template);
    }
    if (found == nullptr) {
        LogObjectError(*this, "Encountered a data item which specified an undefined template",
                       record);
        return nullptr;
    }
    // This cache holds one record at a time. Treat a list returned by an earlier call as gone once
    // another one is built.
    mItemCache.Clear();
    mItemCache.Build(record, *static_cast<UITemplate*>(found), this);
    return mItemCache.GetWidgets(record);
}

void UIListbox::WatchClock(bool on) {
    // The clock kept here is what Notify compares its server with, so it has to follow each change
    // of subscription.
    mWatchedClock = UIClock::Rewatch(mWatchedClock, this, on ? UIClock::GetGlobal() : nullptr);
}

void UIListbox::ScrollSelectedIntoView() {
    const int32_t length = RowLength();
    if (length <= 0 || mSelectedIndex < 0) {
        return;
    }
    const int32_t size = Main(GetSize());
    const int32_t scroll = Main(GetScrollLocation());
    const int32_t nearEdge = mSelectedIndex * length;
    const int32_t farEdge = nearEdge + length;
    // Scrolls by the least amount that shows the row. With length 20 and size 100, row 7 ends at
    // 160 and moves the scroll from 0 to 60; going back to row 1 then sets it to 20.
    if (farEdge > scroll + size) {
        ScrollMainTo(farEdge - size);
    } else if (nearEdge < scroll) {
        ScrollMainTo(nearEdge);
    }
}

bool UIListbox::ProcessMessage(const UIMessage& message) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    // A callback that consumes a message keeps it from the list as well (a
    // screen that moves the selection by the wheel itself).
    if (!DispatchOnMessage(message, nullptr)) {
        return true;
    }
    // The cases below change just the index. It is compared with this value after the switch, so
    // one message settles the record and sends the event once.
    const int32_t before = mSelectedIndex;
    bool consumed = false;
    const bool vertical = IsVertical();
    const int32_t count = RowCount();
    const bool ready = mRowTemplate && mStyle;
    const auto previous = [&] {
        if (mSelectedIndex > 0) {
            --mSelectedIndex;
        }
    };
    const auto next = [&] {
        // Stepping on needs a selection to start from: at -1 neither step moves, so keys and wheel
        // do not select a first row.
        if (mSelectedIndex < count - 1 && mSelectedIndex != -1) {
            ++mSelectedIndex;
        }
    };
    switch (message.kind) {
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
        case UIMessage::MouseWheel: {
            if (!HasFlag(kUserScrollable)) {
                break;
            }
            const bool wheel = message.kind == UIMessage::MouseWheel;
            const bool forward = wheel ? message.wheelDelta < 0 : false;
            const bool backward = wheel ? message.wheelDelta > 0 : false;
            if (vertical) {
                if ((!wheel && message.key == UIKey::Up) || backward) {
                    previous();
                } else if ((!wheel && message.key == UIKey::Down) || forward) {
                    next();
                }
            } else {
                // A horizontal strip steps back on a downward wheel notch and
                // on towards the next item on an upward one.
                if ((!wheel && message.key == UIKey::Left) || forward) {
                    previous();
                } else if ((!wheel && message.key == UIKey::Right) || backward) {
                    next();
                }
            }
            if (mStyle && mSelectedIndex != before) {
                ScrollSelectedIntoView();
            }
            break;
        }
        case UIMessage::LeftButtonDown:
            // Remembered even when the list cannot pick a row yet; the drag in the mouse-move case
            // requires it.
            mButtonHeld = true;
            if (ready) {
                mLastMousePoint = message.location;
                // A press past the last row gives an index that is clamped to the last record
                // below; one before the first row ends as -1.
                mSelectedIndex = RowAt(message.location, Main(GetScrollLocation()));
                // Ticks are needed from here on because a pointer resting outside the list sends
                // no moves, yet the scrolling has to go on.
                WatchClock(true);
            }
            break;
        case UIMessage::LeftButtonUp:
            mButtonHeld = false;
            mLastMousePoint = message.location;
            // A zero velocity and the released clock end the automatic scrolling. In between, a
            // parent widget is told of the release.
            mAutoScrollVelocity = 0;
            if (UIBaseObject* parent = GetParent();
                parent != nullptr && parent->IsA(UITypeId::Widget)) {
                static_cast<UIWidget*>(parent)->OnHostedMessage(this, message);
            }
            WatchClock(false);
            break;
        case UIMessage::LeftDoubleClick:
            SendCallback(kOnListboxDoubleClick, this, "OnDoubleClick");
            consumed = true;
            break;
        case UIMessage::MouseMove: {
            if (!ready) {
                break;
            }
            // Cleared on each move, so bringing the pointer back inside stops the scrolling.
            mAutoScrollVelocity = 0;
            mLastMousePoint = message.location;
            const int32_t row = RowAt(message.location, Main(GetScrollLocation()));
            // The tooltip style learns the row under the pointer whether or not a button is down.
            // The number is not clamped to the records.
            if (UIBaseObject* tip = GetTooltipStyle()) {
                static_cast<UITooltipStyle*>(tip)->SetItemIndex(row);
            }
            // The drag needs both a press seen by this list and a button still down in this
            // message. The test for a speed above 0 also guards the divisions below.
            if (mAutoScrollSpeed > 0.0f && mButtonHeld && message.leftButton != 0) {
                mSelectedIndex = row;
                const int32_t c = Main(message.location);
                const int32_t size = Main(GetSize());
                // Rounding away from zero makes one pixel outside enough to scroll. With a speed
                // of 10, c = -3 gives -1 and 25 pixels past the end give 3, so a larger value
                // scrolls more slowly.
                if (c < 0) {
                    mAutoScrollVelocity =
                        static_cast<int32_t>(std::floor(static_cast<float>(c) / mAutoScrollSpeed));
                } else if (c > size) {
                    mAutoScrollVelocity = static_cast<int32_t>(
                        std::ceil(static_cast<float>(c - size) / mAutoScrollSpeed));
                }
                consumed = true;
            }
            break;
        }
        case UIMessage::MouseExit:
            // Later moves no longer select until the button is pressed here again. The velocity
            // stays as the last move set it.
            mButtonHeld = false;
            break;
        default:
            break;
    }
    if (mSelectedIndex != before) {
        // Runs before the event, so a handler finds the index and the record already matched.
        UpdateSelectedItem();
        FireSelect();
        consumed = true;
    }
    if (mSelectedIndex >= 0 && mDataSource && message.kind >= UIMessage::kMouseFirst &&
        message.kind <= UIMessage::kMouseLast) {
        UIData* record = mDataSource->GetChildByIndex(mSelectedIndex);
        // A plain lookup that builds nothing: a row whose widgets were not made yet gets no input.
        const UITemplateCache::WidgetList* widgets =
            record != nullptr ? mRowCache.GetWidgets(record) : nullptr;
        if (widgets != nullptr) {
            // A copy, because the unshifted message may still go to ProcessOwnMessage.
            UIMessage inRow = message;
            // Turns a listbox coordinate into one inside the row. With scroll 40, index 3 and
            // length 20 the shift is -20, so a point at 25 becomes 5.
            const int32_t shift = Main(GetScrollLocation()) - mSelectedIndex * RowLength();
            (vertical ? inRow.location.y : inRow.location.x) += shift;
            UIObjectList children;
            for (const UIRef<UIWidget>& widget : *widgets) {
                children.push_back(widget.Get());
            }
            bool handled = false;
            if (DispatchToChildren(inRow, children, mRowPressed, mRowHovered, nullptr, handled)) {
                consumed = true;
            }
        }
    }
    if (consumed) {
        return true;
    }
    return ProcessOwnMessage(message);
}

void UIListbox::Notify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    if (mDataSource && server == static_cast<UINotificationServer*>(mDataSource.Get())) {
        // Sent before the selection is adjusted, so a handler still sees the index from before the
        // change.
        SendCallback(kOnListboxDataChanged, this, nullptr);
        if (code == kUINotifyChildAdded) {
            // The index keeps its number and the record at that position is read again; no select
            // event is sent.
            UpdateSelectedItem();
        } else if (code == kUINotifyChildRemoved) {
            if (context != nullptr && context == mSelectedItem.Get()) {
                // The selected record itself went: its widgets are dropped, and the selection
                // passes to the record now at the same index, or to the last one if the index is
                // past the end.
                mRowCache.Remove(mSelectedItem.Get());
                UpdateSelectedItem();
            } else {
                // Another record went, so the selection stays with its record and the index
                // follows it.
                mSelectedIndex = FindSelectedItem();
                if (mSelectedIndex < 0) {
                    mSelectedItem.Reset();
                }
            }
            FireSelect();
        } else if (code == kUINotifySorted) {
            // After a sort the same record stays selected under its new index, without a select
            // event.
            mSelectedIndex = FindSelectedItem();
            if (mSelectedIndex < 0) {
                mSelectedItem.Reset();
            }
        }
    } else if (mRowTemplate && server == static_cast<UINotificationServer*>(mRowTemplate.Get())) {
        // The rows were built from this template, so they are made again at the next Render.
        mRowCache.Clear();
    } else if (mWatchedClock != nullptr && server == mWatchedClock && mRowTemplate && mStyle &&
               mAutoScrollVelocity != 0) {
        const int32_t before = mSelectedIndex;
        const int32_t size = Main(GetSize());
        const int32_t extent = Main(GetScrollExtent());
        // Each tick moves the scroll by the velocity, in pixels. The inner max keeps the upper
        // limit from dropping below 0 when the list is shorter than the view, as std::clamp
        // requires.
        const int32_t scroll = std::clamp(Main(GetScrollLocation()) + mAutoScrollVelocity, 0,
                                          std::max(extent - size, 0));
        // The pointer has not moved but the rows have, so the row under it is worked out from the
        // last point and the new scroll.
        mSelectedIndex = RowAt(mLastMousePoint, scroll);
        ScrollMainTo(scroll);
        if (mSelectedIndex != before) {
            UpdateSelectedItem();
            FireSelect();
        }
    }
    // Reached for all servers, whichever branch ran above, so the cache can follow the same
    // changes.
    mRowCache.Notify(server, context, code);
}

void UIListbox::Render(UICanvas& canvas) {
    RenderBackground(canvas);
    const auto* style = static_cast<const UIListboxStyle*>(mStyle.Get());
    if (!mRowTemplate || !mDataSource || style == nullptr) {
        return;
    }
    const bool vertical = IsVertical();
    const int32_t count = RowCount();
    const UIPoint row = RowSize();
    const int32_t length = Main(row);
    UIClock* clock = GetClock();
    const uint32_t ticks = clock != nullptr ? clock->GetTickCount() : 0;
    if (const UIGridStyle* grid = style->GetGridStyle()) {
        // The flags grow with the source and are not shrunk here; the bytes past count are zeroed
        // with the rest, and the grid is told the cell count separately.
        if (static_cast<int32_t>(mSelectionFlags.size()) < count) {
            mSelectionFlags.resize(static_cast<size_t>(count));
        }
        std::fill(mSelectionFlags.begin(), mSelectionFlags.end(), uint8_t{0});
        if (mSelectedIndex >= 0 && mSelectedIndex < count) {
            mSelectionFlags[static_cast<size_t>(mSelectedIndex)] = 1;
        }
        // The grid is drawn before the rows and so lies under them. It sees the list as one column
        // or one row of cells, with a single marked byte for the selection.
        grid->Render(ticks, canvas, row, vertical ? UIPoint(1, count) : UIPoint(count, 1),
                     mSelectionFlags.data());
    }
    // With a zero length the offset would stand still and all the records would be drawn on the
    // same spot.
    if (length <= 0) {
        return;
    }
    canvas.PushState();
    const UIRect clip = canvas.GetState().clipRect;
    const UIPoint t = canvas.GetState().translation;
    // Taking the translation off the clip gives the visible range in list coordinates. With clip
    // top 100 and translation 60 it starts at 40, so with a length of 20 rows 0 and 1 are skipped
    // and row 2 is the first drawn.
    const int32_t visibleStart = vertical ? clip.top - t.y : clip.left - t.x;
    const int32_t visibleEnd = vertical ? clip.bottom - t.y : clip.right - t.x;
    int32_t offset = 0;
    for (int32_t i = 0; i < count && offset < visibleEnd; ++i, offset += length) {
        if (offset + length <= visibleStart) {
            continue;
        }
        UIData* record = mDataSource->GetChildByIndex(i);
        // The offset advances in the loop header, so a missing record leaves a gap and the later
        // rows keep their places.
        if (record == nullptr) {
            continue;
        }
        const UITemplateCache::WidgetList* widgets = mRowCache.GetWidgets(record);
        // Widgets are built the first time a row comes into view. The second lookup fetches the
        // result, and a row that still has none is skipped.
        if (widgets == nullptr) {
            mRowCache.Build(record, *mRowTemplate, this);
            widgets = mRowCache.GetWidgets(record);
        }
        if (widgets == nullptr) {
            continue;
        }
        UIObjectList children;
        for (const UIRef<UIWidget>& widget : *widgets) {
            children.push_back(widget.Get());
        }
        const int32_t dx = vertical ? 0 : offset;
        const int32_t dy = vertical ? offset : 0;
        // Moved for this row and moved back by the same amount. The skips above come before this
        // point, so the translations stay balanced.
        canvas.Translate(dx, dy);
        RenderChildren(canvas, children);
        canvas.Translate(-dx, -dy);
    }
    canvas.PopState();
}
