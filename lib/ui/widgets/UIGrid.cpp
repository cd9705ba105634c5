/*
 * Lays the records of a data source out on a grid of fixed-size cells, each placed by its "L" and
 * "E" properties and drawn with widgets built from the template named by "T". Render builds those
 * widgets the first time a record comes into view, and hit testing then works on what has been
 * built. Key and mouse messages change mSelection, which is flattened into a byte per cell for the
 * style when mMapDirty is set. Placements and widgets are cached per record, so OnDataSourceNotify
 * and SetDataSource have to drop them when the records change.
 */
#include "ui/widgets/UIGrid.h"

#include <algorithm>

#include "core/FileLocal.h"
#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"
#include "ui/styles/UIGridStyle.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIReferenceProperty.h"

namespace {
namespace FILE_LOCAL {

constexpr std::string_view kSelectedItem = "SelectedItem";

// The property after the first dot of "<prefix of SelectedItem>.<name>", or
// empty when the name is not of that form.
std::string_view SelectedItemProperty(std::string_view name) {
    // "SelectedItem.Name" and "sel.Name" both give "Name". A name without a dot, with a longer or
    // different first part, or with nothing after the dot gives an empty result, and the callers
    // then treat it as an ordinary property.
    const size_t dot = name.find('.');
    if (dot == std::string_view::npos || dot > kSelectedItem.size() ||
        !UIUtils::EqualsNoCase(name.substr(0, dot), kSelectedItem.substr(0, dot))) {
        return {};
    }
    return name.substr(dot + 1);
}

// Rectangles that touch, edges included.
bool Touches(const UIRect& a, const UIRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool Contains(const UIRect& r, UIPoint p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace FILE_LOCAL
}  // namespace

UIGrid::UIGrid() = default;

UIGrid::~UIGrid() {
    // The grid observes its source and each template in mTemplates, and these may outlive it. It
    // has to leave them here, or a later notification would reach a destroyed grid.
    mTemplateCache.Clear();
    if (mDataSource) {
        mDataSource->RemoveObserver(this);
    }
    for (auto& [key, held] : mTemplates) {
        held->RemoveObserver(this);
    }
}

const UIPropertyTable<UIGrid>& UIGrid::Properties() {
    using C = UIGrid;
    // The references keep a path that names nothing yet as text for Link.
    static const UIPropertyTable<C> table{
        // Also kept as text.
        UIPropertyRow<C>{"CellCount",
                         [](C& grid, std::string_view name, const std::u16string& value) {
                             UIPoint count;
                             if (!UIUtils::ParsePoint(value, count)) {
                                 return false;
                             }
                             grid.SetCellCount(count);
                             return grid.UIWidget::SetProperty(name, value);
                         },
                         [](const C& grid, std::u16string& out) {
                             return UIUtils::FormatPoint(grid.mCellCount, out);
                         }},
        UIProperty::Point<&C::mCellSize>("CellSize"),
        UIProperty::ReferenceThrough<&C::mDataSource, &C::SetDataSource, UITypeId::DataSource>(
            "DataSource"),
        // Only a style found is applied: an empty path is kept as text too.
        UIPropertyRow<C>{"Style",
                         [](C& grid, std::string_view name, const std::u16string& value) {
                             UIBaseObject* found = nullptr;
                             if (ResolveReference(grid, value, UITypeId::GridStyle, found) !=
                                 UIReferenceText::kFound) {
                                 return grid.UIWidget::SetProperty(name, value);
                             }
                             grid.SetStyle(static_cast<UIGridStyle*>(found));
                             // Drops any path text kept by an earlier attempt that found no style,
                             // now that mStyle holds the real one.
                             grid.UIBaseObject::RemoveProperty(name);
                             return true;
                         },
                         [](const C& grid, std::u16string& out) {
                             return GetReferencePath(grid, grid.mStyle.Get(), out);
                         }},
        // The widget's tooltip, kept to show again where the pointer is over
        // no record.
        UIPropertyRow<C>{"Tooltip",
                         [](C& grid, std::string_view name, const std::u16string& value) {
                             grid.mGridTooltip = value;
                             return grid.UIWidget::SetProperty(name, value);
                         },
                         nullptr},
    };
    return table;
}

// "SelectedItem.<name>" (or a prefix of SelectedItem before the dot) reads
// and changes the first selected record's property through the source.
bool UIGrid::SetProperty(std::string_view name, const std::u16string& value) {
    const std::string_view rest = FILE_LOCAL::SelectedItemProperty(name);
    if (rest.empty()) {
        return UIWithProperties::SetProperty(name, value);
    }
    UIData* primary = GetFirstSelectedItem();
    if (primary == nullptr || !mDataSource) {
        return false;
    }
    // The change record carries only the selected record's name and the one new value, not a copy
    // of its other properties.
    UIRef<UIData> change = MakeUIRef<UIData>();
    change->SetName(primary->GetName());
    if (!change->SetProperty(rest, value)) {
        return false;
    }
    mDataSource->UpdateChild(primary, *change);
    return true;
}

bool UIGrid::GetProperty(std::string_view name, std::u16string& out) const {
    const std::string_view rest = FILE_LOCAL::SelectedItemProperty(name);
    if (rest.empty()) {
        return UIWithProperties::GetProperty(name, out);
    }
    const UIData* primary = GetFirstSelectedItem();
    return primary != nullptr && primary->GetProperty(rest, out);
}

UIBaseObject* UIGrid::GetStyle() const {
    return mStyle.Get();
}

void UIGrid::SetStyle(UIGridStyle* style) {
    mStyle.Reset(style);
}

void UIGrid::SetDataSource(UIDataSource* source) {
    if (source == mDataSource.Get()) {
        return;
    }
    // Both caches are keyed by record address. Entries left from the old source could be taken for
    // a new record that happens to get the same address.
    mTemplateCache.Clear();
    mPlacements.clear();
    RebindObserved(mDataSource, source, this);
    if (!mSelection.empty()) {
        mSelection.clear();
        mMapDirty = true;
    }
}

void UIGrid::SetCellCount(UIPoint count) {
    if (count == mCellCount) {
        return;
    }
    mCellCount = count;
    mSelectionMap.clear();
    if (count.x > 0 && count.y > 0) {
        // One byte per cell, row by row: 4 columns by 3 rows make 12. The sides are widened before
        // multiplying so the product does not overflow int32_t. A zero or negative side leaves the
        // map empty, and Render then hands the style a null pointer.
        mSelectionMap.assign(static_cast<size_t>(count.x) * static_cast<size_t>(count.y), 0);
        mMapDirty = true;
    }
}

void UIGrid::SetSingleSelection(bool on) {
    mSingleSelection = on;
    if (on && mSelection.size() >= 2) {
        // The first selected record survives, the same one GetFirstSelectedItem reports.
        mSelection.resize(1);
        mMapDirty = true;
    }
}

void UIGrid::SetSuppressTooltip(bool on) {
    mSuppressTooltip = on;
    if (on) {
        SetTooltip(std::u16string());
    }
}

void UIGrid::SetNoSelect(bool on) {
    mNoSelect = on;
    if (on) {
        ClearSelection();
    }
}

void UIGrid::ClearSelection() {
    if (!mSelection.empty()) {
        mSelection.clear();
        mMapDirty = true;
    }
}

// Null and already selected records are ignored, so ProcessPress can pass a hit test result
// straight in. New records go to the end, which keeps the first one primary for the arrow keys and
// "SelectedItem".
void UIGrid::AddToSelection(UIData* item) {
    if (mNoSelect || item == nullptr ||
        std::any_of(mSelection.begin(), mSelection.end(),
                    [item](const UIRef<UIData>& held) { return held.Get() == item; })) {
        return;
    }
    mSelection.emplace_back(item);
    mMapDirty = true;
}

UIData* UIGrid::GetFirstSelectedItem() const {
    return mSelection.empty() ? nullptr : mSelection.front().Get();
}

bool UIGrid::GetItemRect(const UIData& item, UIRect& rect) const {
    const Placement& place = GetPlacement(item);
    if (!place.hasAt || !place.hasExtent) {
        return false;
    }
    const UIPoint at = place.at;
    const UIPoint extent = place.extent;
    // Content pixels, before scrolling. With 32x24 cells, L 2,1 and E 2,1 give left 64, top 24,
    // right 128, bottom 48. A record lacking either property returns false and leaves rect
    // untouched.
    rect = UIRect(mCellSize.x * at.x, mCellSize.y * at.y, mCellSize.x * (at.x + extent.x),
                  mCellSize.y * (at.y + extent.y));
    return true;
}

// Reads the record's properties once and remembers missing ones as well, since Render and the hit
// tests ask for every record each time. The returned reference ends when mPlacements is cleared,
// so copy what is needed before anything that may notify the grid.
const UIGrid::Placement& UIGrid::GetPlacement(const UIData& item) const {
    auto found = mPlacements.find(&item);
    if (found == mPlacements.end()) {
        Placement place;
        place.hasAt = item.GetPropertyPoint("L", place.at);
        place.hasExtent = item.GetPropertyPoint("E", place.extent);
        place.hasTemplate = item.HasProperty("T");
        found = mPlacements.emplace(&item, place).first;
    }
    return found->second;
}

// Expects content coordinates, so callers add the scroll location first. Right and bottom edges
// count as inside: at x = 32, between records spanning 0 to 32 and 32 to 64, the earlier one in
// the source wins.
UIData* UIGrid::GetItemAtPoint(UIPoint point) const {
    if (!mDataSource) {
        return nullptr;
    }
    for (int32_t i = 0, n = mDataSource->GetChildCount(); i < n; ++i) {
        UIData* item = mDataSource->GetChildByIndex(i);
        UIRect rect;
        if (GetItemRect(*item, rect) && FILE_LOCAL::Contains(rect, point)) {
            return item;
        }
    }
    return nullptr;
}

UIData* UIGrid::GetItemAtCell(int32_t column, int32_t row) const {
    if (!mDataSource) {
        return nullptr;
    }
    for (int32_t i = 0, n = mDataSource->GetChildCount(); i < n; ++i) {
        UIData* item = mDataSource->GetChildByIndex(i);
        const Placement& place = GetPlacement(*item);
        const UIPoint at = place.at;
        const UIPoint extent = place.extent;
        // Here the far side is excluded, unlike in GetItemAtPoint: a record at column 2 with width
        // 2 covers columns 2 and 3, not 4.
        if (place.hasAt && place.hasExtent && at.x <= column && column < at.x + extent.x &&
            at.y <= row && row < at.y + extent.y) {
            return item;
        }
    }
    return nullptr;
}

// Returns the record's widgets, building them on first use. The list belongs to mTemplateCache and
// must not be kept across a change of the source or a template. Null means no record, no usable
// template or nothing built; a failed lookup is not remembered, so the next call tries again.
const UITemplateCache::WidgetList* UIGrid::GetItemWidgets(UIData* item) {
    if (item == nullptr) {
        return nullptr;
    }
    if (const UITemplateCache::WidgetList* built = mTemplateCache.GetWidgets(item)) {
        return built;
    }
    std::string path;
    UIBaseObject* found = nullptr;
    if (item->GetPropertyNarrow("T", path)) {
        found = GetObjectFromPathTyped(path, UITypeId::Template);
    }
    if (found == nullptr) {
        LogObjectError(*this, "Encountered a data item which specified an undefined template",
                       item);
        return nullptr;
    }
    auto* source = static_cast<UITemplate*>(found);
    // Many records can share a template, but the grid registers with it once. The reference held
    // in mTemplates keeps the template alive until the destructor unregisters.
    if (mTemplates.count(source) == 0) {
        mTemplates.emplace(source, UIRef<UITemplate>(source));
        source->AddObserver(this);
    }
    mTemplateCache.Build(item, *source, this);
    const UITemplateCache::WidgetList* built = mTemplateCache.GetWidgets(item);
    if (built == nullptr) {
        return nullptr;
    }
    const Placement& place = GetPlacement(*item);
    const UIPoint at = place.hasAt ? place.at : UIPoint(0, 0);
    // Moves the widgets from template coordinates to the record's cell. This runs only just after
    // a build, as cached lists return earlier; a second pass would shift them twice. With 32x24
    // cells and L 2,1, a widget at 4,4 ends at 68,28.
    const UIPoint offset(mCellSize.x * at.x, mCellSize.y * at.y);
    for (const UIRef<UIWidget>& widget : *built) {
        const UIPoint own = widget->GetLocation();
        widget->SetLocation(UIPoint(own.x + offset.x, own.y + offset.y));
    }
    return built;
}

void UIGrid::RebuildSelectionMap() {
    std::fill(mSelectionMap.begin(), mSelectionMap.end(), uint8_t{0});
    if (!mSelectionMap.empty()) {
        for (const UIRef<UIData>& item : mSelection) {
            const Placement& place = GetPlacement(*item);
            if (!place.hasAt || !place.hasExtent) {
                continue;
            }
            const UIPoint at = place.at;
            const UIPoint extent = place.extent;
            // A record that sticks out of the grid is left unmarked as a whole, because its cells
            // would index outside the map or wrap into another row. In a 4-column grid, L 3,0 with
            // E 2,1 reaches column 5 and is skipped.
            if (at.x < 0 || at.x + extent.x > mCellCount.x || at.y < 0 ||
                at.y + extent.y > mCellCount.y || extent.y <= 0) {
                continue;
            }
            for (int32_t row = at.y; row < at.y + extent.y; ++row) {
                for (int32_t column = at.x; column < at.x + extent.x; ++column) {
                    // Row-major order: in a 4-column grid, column 2 of row 1 is index 6.
                    mSelectionMap[static_cast<size_t>(row * mCellCount.x + column)] = 1;
                }
            }
        }
    }
    mMapDirty = false;
}

UIPoint UIGrid::GetScrollExtent() const {
    return UIPoint(mCellSize.x * mCellCount.x, mCellSize.y * mCellCount.y);
}

void UIGrid::GetScrollSizes(UIPoint& page, UIPoint& line) const {
    UIWidget::GetScrollSizes(page, line);
    // One scroll line is one cell; the page size stays as the base class gives it.
    line = mCellSize;
}

void UIGrid::Render(UICanvas& canvas) {
    if (mMapDirty) {
        RebuildSelectionMap();
    }
    // The style is drawn first, so the records appear over the cell background and selection
    // marks. Without a clock it gets tick 0.
    if (const auto* style = static_cast<const UIGridStyle*>(mStyle.Get())) {
        UIClock* clock = GetClock();
        style->Render(clock != nullptr ? clock->GetTickCount() : 0, canvas, mCellSize, mCellCount,
                      mSelectionMap.empty() ? nullptr : mSelectionMap.data());
        canvas.CountDrawnWidget();
    }
    if (!mDataSource) {
        return;
    }
    const UIPoint scroll = GetScrollLocation();
    // The visible part in content coordinates, the same space as the record rectangles. Records
    // outside it are skipped before GetItemWidgets, so their widgets are not built until they are
    // scrolled into view.
    const UIRect visible(scroll.x, scroll.y, scroll.x + GetWidth(), scroll.y + GetHeight());
    bool drawnAny = false;
    UIRect drawn;
    UIObjectList children;
    for (int32_t i = 0, n = mDataSource->GetChildCount(); i < n; ++i) {
        UIData* item = mDataSource->GetChildByIndex(i);
        const Placement& place = GetPlacement(*item);
        const char* missing = nullptr;
        if (!place.hasAt) {
            missing = "Encountered a data item without a location tag (L)";
        } else if (!place.hasExtent) {
            missing = "Encountered a data item without an extent tag (E)";
        } else if (!place.hasTemplate) {
            missing = "Encountered a data item without a template tag (T)";
        }
        if (missing != nullptr) {
            LogObjectError(*this, missing, item);
            continue;
        }
        UIRect rect;
        (void)GetItemRect(*item, rect);
        if (!FILE_LOCAL::Touches(rect, visible)) {
            continue;
        }
        // This bookkeeping feeds only the drawn-widget count, not what is drawn. Rectangles that
        // stay apart are merged into one bounding box; the first that touches the box adds one to
        // the count, and the next record starts a new box.
        if (drawnAny && FILE_LOCAL::Touches(rect, drawn)) {
            drawnAny = false;
            canvas.CountDrawnWidget();
        } else if (!drawnAny) {
            drawn = rect;
            drawnAny = true;
        } else {
            drawn = UIRect(std::min(drawn.left, rect.left), std::min(drawn.top, rect.top),
                           std::max(drawn.right, rect.right), std::max(drawn.bottom, rect.bottom));
        }
        const UITemplateCache::WidgetList* widgets = GetItemWidgets(item);
        if (widgets == nullptr) {
            continue;
        }
        children.clear();
        for (const UIRef<UIWidget>& widget : *widgets) {
            children.push_back(widget.Get());
        }
        RenderChildren(canvas, children);
    }
}

UIWidget* UIGrid::GetWidgetFromPoint(UIPoint local, bool inputOnly) {
    if (mDataSource) {
        const UIPoint content(local.x + GetScrollLocation().x, local.y + GetScrollLocation().y);
        for (int32_t i = 0, n = mDataSource->GetChildCount(); i < n; ++i) {
            UIData* item = mDataSource->GetChildByIndex(i);
            UIRect rect;
            if (!GetItemRect(*item, rect) || !FILE_LOCAL::Contains(rect, content)) {
                continue;
            }
            // Looks only in the cache and builds nothing, so a record that has not been drawn yet
            // cannot be hit. If no record's widget takes the point, the base class gets the
            // original, unscrolled one.
            const UITemplateCache::WidgetList* widgets = mTemplateCache.GetWidgets(item);
            if (widgets == nullptr) {
                continue;
            }
            for (const UIRef<UIWidget>& widget : *widgets) {
                const UIPoint inWidget(content.x - widget->GetLocation().x,
                                       content.y - widget->GetLocation().y);
                if (widget->IsVisible() && widget->HitTestLocal(inWidget)) {
                    if (UIWidget* hit = widget->GetWidgetFromPoint(inWidget, inputOnly)) {
                        return hit;
                    }
                }
            }
        }
    }
    return UIWidget::GetWidgetFromPoint(local, inputOnly);
}

void UIGrid::SendSelect() {
    SendCallback(kOnGridSelect, this, nullptr);
}

void UIGrid::ScrollCellIntoView(int32_t column, int32_t row) {
    UIPoint scroll = GetScrollLocation();
    // Moves one axis by the least amount that shows the cell. With 32-pixel cells in a 100-pixel
    // view, index 4 from scroll 0 ends at 160 and moves the scroll to 60; index 1 from there
    // starts at 32 and moves it back to 32.
    const auto axis = [](int32_t index, int32_t cell, int32_t size, int32_t& at) {
        if (index * cell < at) {
            at = index * cell;
        } else if ((index + 1) * cell > at + size) {
            at = std::max((index + 1) * cell - size, 0);
        }
    };
    axis(row, mCellSize.y, GetHeight(), scroll.y);
    axis(column, mCellSize.x, GetWidth(), scroll.x);
    SetScrollLocation(scroll);
}

// Steps one cell from the top-left cell of the first selected record. With nothing selected, at
// the grid's border, or where no record covers the target cell, the selection stays and no
// callback is sent.
void UIGrid::ProcessArrowKey(const UIMessage& message) {
    UIData* primary = GetFirstSelectedItem();
    if (primary == nullptr) {
        return;
    }
    const Placement& place = GetPlacement(*primary);
    const UIPoint at = place.hasAt ? place.at : UIPoint(0, 0);
    UIPoint target = at;
    if (message.key == UIKey::Up && at.y >= 1) {
        --target.y;
    } else if (message.key == UIKey::Down && at.y < mCellCount.y - 1) {
        ++target.y;
    } else if (message.key == UIKey::Left && at.x >= 1) {
        --target.x;
    } else if (message.key == UIKey::Right && at.x < mCellCount.x - 1) {
        ++target.x;
    } else {
        return;
    }
    UIData* item = GetItemAtCell(target.x, target.y);
    if (item == nullptr) {
        return;
    }
    // Holds the record while the old selection, which may contain it too, is released.
    const UIRef<UIData> keep(item);
    mSelection.clear();
    AddToSelection(item);
    mMapDirty = true;
    SendSelect();
    ScrollCellIntoView(target.x, target.y);
}

void UIGrid::ProcessPress(const UIMessage& message) {
    // The old selection is kept with its references, so the comparison below can tell a real
    // change. Pressing the only selected record again clears and re-adds it, and sends no
    // callback.
    const std::vector<UIRef<UIData>> before = mSelection;
    const bool shift = message.leftShift != 0 || message.rightShift != 0;
    if (mSingleSelection || !shift) {
        mSelection.clear();
        mMapDirty = true;
    }
    const UIPoint content(message.location.x + GetScrollLocation().x,
                          message.location.y + GetScrollLocation().y);
    // A press on empty space adds nothing, so without Shift it leaves the selection empty. Shift
    // extends the selection only when single selection is off.
    AddToSelection(GetItemAtPoint(content));
    const bool same = before.size() == mSelection.size() &&
                      std::equal(before.begin(), before.end(), mSelection.begin(),
                                 [](const UIRef<UIData>& a, const UIRef<UIData>& b) {
                                     return a.Get() == b.Get();
                                 });
    if (!same) {
        mMapDirty = true;
        SendSelect();
    }
}

void UIGrid::UpdateTooltip(UIPoint point) {
    const UIPoint content(point.x + GetScrollLocation().x, point.y + GetScrollLocation().y);
    const UIData* item = GetItemAtPoint(content);
    if (item == nullptr) {
        SetTooltip(mGridTooltip);
        return;
    }
    std::u16string text;
    if (item->GetProperty("Tooltip", text)) {
        SetTooltip(text);
        return;
    }
    const std::u16string name = UIUtils::NarrowToWide(item->GetName());
    // A record without a "Tooltip" property tries its name as an "@" text. If GetLocalTooltip
    // gives back just the bare name, that counts as no text found and the grid's own tooltip is
    // shown instead.
    SetTooltip(u"@" + name);
    if (GetLocalTooltip() == name) {
        SetTooltip(mGridTooltip);
    }
}

bool UIGrid::ProcessMessage(const UIMessage& message) {
    // The select callback runs arbitrary handlers that may let go of the grid. This reference
    // keeps it alive for the base class call at the end, which sees every message and decides the
    // result.
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    switch (message.kind) {
        case UIMessage::KeyDown:
        case UIMessage::KeyDownRepeat:
            ProcessArrowKey(message);
            break;
        case UIMessage::LeftButtonDown:
        case UIMessage::RightButtonDown:
            ProcessPress(message);
            break;
        case UIMessage::MouseMove:
            if (!mSuppressTooltip) {
                UpdateTooltip(message.location);
            }
            break;
        default:
            break;
    }
    return UIWidget::ProcessMessage(message);
}

void UIGrid::OnDataSourceNotify(UINotificationServer* server, UIBaseObject* context, int32_t code) {
    // The grid observes the source and the templates through this one method. A notification from
    // anything but the current source is taken as a template change and discards all built
    // widgets, which Render builds again on demand.
    const bool fromSource =
        mDataSource && server == static_cast<UINotificationServer*>(mDataSource.Get());
    if (!fromSource) {
        mTemplateCache.Clear();
    } else {
        // Any change of the source may move an item or drop it.
        mPlacements.clear();
        if (code == kUINotifyChildRemoved) {
            const auto at = std::find_if(
                mSelection.begin(), mSelection.end(), [context](const UIRef<UIData>& held) {
                    return static_cast<UIBaseObject*>(held.Get()) == context;
                });
            // A removed record must leave the selection too, or mSelection would keep it alive and
            // selected after the source dropped it. Other selected records stay.
            if (at != mSelection.end()) {
                mSelection.erase(at);
                mMapDirty = true;
            }
        } else if (code == kUINotifyChildChanged) {
            // The changed record may have a new position or extent, so its marked cells are worked
            // out again at the next Render from freshly read placements.
            mMapDirty = true;
        }
    }
    mTemplateCache.Notify(server, context, code);
}
