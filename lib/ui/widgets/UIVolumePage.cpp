#include "ui/widgets/UIVolumePage.h"

#include <algorithm>
#include <array>

#include "core/FileLocal.h"
#include "ui/UICanvas.h"
#include "ui/UIClock.h"
#include "ui/styles/UIRectangleStyle.h"
#include "ui/widgets/UIReferenceProperty.h"

namespace {
namespace FILE_LOCAL {

constexpr std::string_view kCellDragAccepts = "CellDragAccepts";
constexpr std::string_view kDragAccepts = "DragAccepts";

constexpr std::array<std::string_view, 3> kVerticalWords = {"top", "center", "bottom"};
constexpr std::array<std::string_view, 3> kHorizontalWords = {"left", "center", "right"};

// The whole word (any case), as the alignment properties take it.
bool ParseWord(const std::u16string& value, const std::array<std::string_view, 3>& words,
               int32_t& out) {
    for (size_t i = 0; i < words.size(); ++i) {
        if (UIUtils::EqualsNoCase(UIUtils::WideToNarrow(value), words[i])) {
            out = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

// A cell measure: a change packs the cells again.
template <auto Member>
UIPropertyRow<UIVolumePage> PackedPoint(std::string_view name) {
    return {name,
            [](UIVolumePage& page, std::string_view, const std::u16string& value) {
                if (!UIUtils::ParsePoint(value, page.*Member)) {
                    return false;
                }
                page.SetNeedsPack();
                return true;
            },
            [](const UIVolumePage& page, std::u16string& out) {
                return UIUtils::FormatPoint(page.*Member, out);
            }};
}

// An alignment by word; a change packs the cells again.
template <auto Member, const std::array<std::string_view, 3>& Words>
UIPropertyRow<UIVolumePage> AlignmentByWord(std::string_view name) {
    return {name,
            [](UIVolumePage& page, std::string_view, const std::u16string& value) {
                int32_t word = 0;
                if (!ParseWord(value, Words, word)) {
                    return false;
                }
                if (word != page.*Member) {
                    page.*Member = word;
                    page.SetNeedsPack();
                }
                return true;
            },
            [](const UIVolumePage& page, std::u16string& out) {
                out = UIUtils::NarrowToWide(Words[static_cast<size_t>(page.*Member)]);
                return true;
            }};
}

bool IsArrow(uint16_t key) {
    return key == UIKey::Up || key == UIKey::Down || key == UIKey::Left || key == UIKey::Right;
}

}  // namespace FILE_LOCAL
}  // namespace

UIVolumePage::UIVolumePage() {
    AddCallback(this);
}

UIVolumePage::~UIVolumePage() {
    RemoveCallback(this);
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    for (UIWidget* cell : cells) {
        cell->RemoveCallback(this);
    }
}

const UIPropertyTable<UIVolumePage>& UIVolumePage::Properties() {
    using C = UIVolumePage;
    static const UIPropertyTable<C> table{
        FILE_LOCAL::PackedPoint<&C::mCellSize>("CellSize"),
        FILE_LOCAL::PackedPoint<&C::mCellPadding>("CellPadding"),
        UIProperty::Long<&C::mCellMax>("CellMax"),
        UIProperty::Point<&C::mCellCount>("CellCount"),
        FILE_LOCAL::PackedPoint<&C::mCellCountFixed>("CellCountFixed"),
        UIProperty::Boolean<&C::mForceDragable>("CellForceDragable"),
        UIProperty::Boolean<&C::mSelectable>("CellSelectable"),
        UIProperty::Stored<C>(FILE_LOCAL::kCellDragAccepts),
        UIPropertyRow<C>{"MultiSelection",
                         [](C& page, std::string_view, const std::u16string& value) {
                             bool on = true;
                             if (!UIUtils::ParseBoolean(value, on)) {
                                 return false;
                             }
                             page.SetMultiSelection(on);
                             return true;
                         },
                         [](const C& page, std::u16string& out) {
                             return UIUtils::FormatBoolean(page.mMultiSelection, out);
                         }},
        FILE_LOCAL::AlignmentByWord<&C::mAlignV, FILE_LOCAL::kVerticalWords>("CellAlignmentV"),
        FILE_LOCAL::AlignmentByWord<&C::mAlignH, FILE_LOCAL::kHorizontalWords>("CellAlignmentH"),
        // A path that names no style yet is kept as text for Link; an empty
        // one clears the overlay.
        UIProperty::ReferenceThrough<&C::mSelectionOverlay, nullptr, UITypeId::RectangleStyle>(
            "CellSelectionOverlay"),
    };
    return table;
}

int32_t UIVolumePage::CountCells() const {
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    return static_cast<int32_t>(cells.size());
}

bool UIVolumePage::AcceptChild(UIBaseObject* child) {
    // Counted now rather than at the last pack, so a burst of additions
    // between two packs cannot pass the limit.
    return child != nullptr && CountCells() < mCellMax;
}

void UIVolumePage::AdoptCell(UIBaseObject* child) {
    if (child->IsA(UITypeId::Widget)) {
        auto* cell = static_cast<UIWidget*>(child);
        cell->AddCallback(this);
        (void)cell->SetProperty("PackSize", std::u16string());
        (void)cell->SetProperty("PackLocation", std::u16string());
        SetNeedsPack();
    }
}

bool UIVolumePage::AddChild(UIBaseObject* child) {
    if (!AcceptChild(child) || !UIPage::AddChild(child)) {
        return false;
    }
    AdoptCell(child);
    return true;
}

bool UIVolumePage::InsertChildBefore(UIBaseObject* child, UIBaseObject* sibling) {
    if (!AcceptChild(child) || !UIPage::InsertChildBefore(child, sibling)) {
        return false;
    }
    AdoptCell(child);
    return true;
}

bool UIVolumePage::InsertChildAfter(UIBaseObject* child, UIBaseObject* sibling) {
    if (!AcceptChild(child) || !UIPage::InsertChildAfter(child, sibling)) {
        return false;
    }
    AdoptCell(child);
    return true;
}

bool UIVolumePage::RemoveChild(UIBaseObject* child) {
    if (child == nullptr) {
        return false;
    }
    const UIRef<UIBaseObject> keep(child);
    bool wasActivated = false;
    if (child->IsA(UITypeId::Widget) && child->GetParent() == this) {
        auto* cell = static_cast<UIWidget*>(child);
        cell->RemoveCallback(this);
        if (mCurrentCell == cell) {
            mCurrentCell = nullptr;
        }
        wasActivated = cell->HasFlag(kActivated);
        if (wasActivated) {
            cell->SetActivated(false);
        }
    }
    if (!UIPage::RemoveChild(child)) {
        return false;
    }
    SetNeedsPack();
    if (wasActivated) {
        FireSelect();
    }
    return true;
}

void UIVolumePage::RemoveAllChildren() {
    const bool hadChildren = GetChildCount() > 0;
    UIPage::RemoveAllChildren();
    if (hadChildren) {
        FireSelect();
    }
}

void UIVolumePage::SetSize(UIPoint size) {
    UIPage::SetSize(size);
    SetNeedsPack();
}

void UIVolumePage::GetScrollSizes(UIPoint& page, UIPoint& line) const {
    page = GetSize();
    line = UIPoint(mCellSize.x + mCellPadding.x, mCellSize.y + mCellPadding.y);
}

void UIVolumePage::PackCells() {
    if (mPacking) {
        return;
    }
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    mCells = static_cast<int32_t>(cells.size());
    if (mCellCountFixed.x != 0) {
        mCellSize.x = (GetWidth() - (mCellCountFixed.x + 1) * mCellPadding.x) / mCellCountFixed.x;
    }
    if (mCellCountFixed.y != 0) {
        mCellSize.y = (GetHeight() - (mCellCountFixed.y + 1) * mCellPadding.y) / mCellCountFixed.y;
    }
    const int32_t pitchX = mCellSize.x + mCellPadding.x;
    const int32_t pitchY = mCellSize.y + mCellPadding.y;
    if (pitchX == 0 || pitchY == 0) {
        ClearNeedsPack();
        return;
    }
    const int32_t limit = mCellCountFixed.y != 0
                              ? mCellPadding.x + pitchX * (mCells / mCellCountFixed.y)
                              : GetWidth() - mCellPadding.x;
    std::u16string accepts;
    const bool hasAccepts =
        UIBaseObject::GetProperty(FILE_LOCAL::kCellDragAccepts, accepts) && !accepts.empty();
    UIPoint at(mCellPadding.x, mCellPadding.y);
    for (UIWidget* cell : cells) {
        cell->SetLocation(at);
        if (mForceDragable) {
            cell->SetDragable(true);
        }
        if (hasAccepts) {
            std::u16string own;
            if (!cell->GetProperty(FILE_LOCAL::kDragAccepts, own)) {
                own.clear();
            }
            if (own.find(accepts) == std::u16string::npos) {
                (void)cell->SetProperty(FILE_LOCAL::kDragAccepts,
                                        own.empty() ? accepts : own + u"," + accepts);
            }
        }
        at.x += pitchX;
        // The next cell wraps when its own width passes the limit; a test
        // of its padding too would wrap a row of CellCountFixed columns that
        // fits exactly, one cell short of the column count below.
        if (limit < at.x + mCellSize.x) {
            at.x = mCellPadding.x;
            at.y += pitchY;
        }
    }
    if (mCells > 0) {
        const int32_t columns = std::max(limit / pitchX, 1);
        mCellCount = UIPoint(columns, (mCells + columns - 1) / columns);
    } else {
        mCellCount = UIPoint(0, 0);
    }
    const UIPoint content(mCellCount.x * pitchX + mCellPadding.x,
                          mCellCount.y * pitchY + mCellPadding.y);
    mPacking = true;
    SetMinimumScrollExtent(content);
    mPacking = false;
    if (mAlignV == kEnd && content.y < GetHeight()) {
        const int32_t down = GetHeight() - content.y;
        for (UIWidget* cell : cells) {
            cell->SetLocation(UIPoint(cell->GetLocation().x, cell->GetLocation().y + down));
        }
    }
    ClearNeedsPack();
}

bool UIVolumePage::IsCellVisible(const UIWidget& cell) const {
    const UIPoint scroll = GetScrollLocation();
    const UIPoint at = cell.GetLocation();
    return at.x < scroll.x + GetWidth() && at.x + cell.GetWidth() > scroll.x &&
           at.y < scroll.y + GetHeight() && at.y + cell.GetHeight() > scroll.y;
}

void UIVolumePage::Render(UICanvas& canvas) {
    if (NeedsPack()) {
        PackCells();
    }
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    for (UIWidget* cell : cells) {
        if (IsCellVisible(*cell) && cell->GetSize() != mCellSize) {
            cell->SetMaximumSize(mCellSize);
            cell->SetMinimumSize(mCellSize);
        }
    }
    UIPage::Render(canvas);
    UIClock* clock = GetClock();
    const uint32_t ticks = clock != nullptr ? clock->GetTickCount() : 0;
    for (UIWidget* cell : cells) {
        if (!cell->HasFlag(kActivated) || !IsCellVisible(*cell)) {
            continue;
        }
        const UIPoint at = cell->GetLocation();
        canvas.PushState();
        if (mSelectionOverlay) {
            canvas.Translate(at.x, at.y);
            static_cast<const UIRectangleStyle*>(mSelectionOverlay.Get())
                ->Render(ticks, canvas, cell->GetScrollExtent());
        } else {
            const auto x0 = static_cast<float>(at.x);
            const auto y0 = static_cast<float>(at.y);
            const auto x1 = static_cast<float>(at.x + cell->GetWidth());
            const auto y1 = static_cast<float>(at.y + cell->GetHeight());
            const UIFloatPoint outline[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
            canvas.SetColor(UIColor(255, 255, 0, canvas.GetState().color.a));
            canvas.DrawPolyline(5, outline);
        }
        canvas.PopState();
    }
}

UIWidget* UIVolumePage::CellAtIndex(int32_t index) {
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    return index >= 0 && index < static_cast<int32_t>(cells.size())
               ? cells[static_cast<size_t>(index)]
               : nullptr;
}

UIWidget* UIVolumePage::CellAtPoint(UIPoint point) {
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    const UIPoint content(point.x + GetScrollLocation().x, point.y + GetScrollLocation().y);
    for (UIWidget* cell : cells) {
        if (cell->IsVisibleOrShown() &&
            cell->HitTestLocal(
                UIPoint(content.x - cell->GetLocation().x, content.y - cell->GetLocation().y))) {
            return cell;
        }
    }
    return nullptr;
}

UIWidget* UIVolumePage::ArrowTarget(uint16_t key) {
    if (mCurrentCell == nullptr) {
        return CellAtIndex(0);
    }
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    const auto found = std::find(cells.begin(), cells.end(), mCurrentCell);
    const int32_t count = static_cast<int32_t>(cells.size());
    const int32_t d = found != cells.end() ? static_cast<int32_t>(found - cells.begin()) : 0;
    const int32_t columns = std::max(mCellCount.x, 1);
    const int32_t row = d / columns;
    const bool oneRow = mCellCount.y == 1;
    int32_t target = d;
    if (key == UIKey::Left) {
        target = d - 1;
    } else if (key == UIKey::Right) {
        target = d + 1;
    } else if (key == UIKey::Up) {
        target = row > 0 ? d - columns : (oneRow ? d - 1 : d);
    } else if (key == UIKey::Down) {
        target = row < mCellCount.y - 1 ? d + columns : (oneRow ? d + 1 : d);
    }
    return CellAtIndex(std::clamp(target, 0, count));
}

void UIVolumePage::SelectCell(UIWidget* target, const UIMessage& message) {
    const bool control = message.leftControl != 0 || message.rightControl != 0;
    const bool shift = message.leftShift != 0 || message.rightShift != 0;
    if (control && (mMultiSelection || mCurrentCell == nullptr || target == mCurrentCell)) {
        const bool was = target->HasFlag(kActivated);
        target->SetActivated(!was);
        if (was) {
            mCurrentCell = nullptr;
            std::vector<UIWidget*> cells;
            GetWidgetChildren(cells);
            for (UIWidget* cell : cells) {
                if (cell->HasFlag(kActivated)) {
                    mCurrentCell = cell;
                    break;
                }
            }
        } else {
            mCurrentCell = target;
        }
        FireSelect();
    } else if (mMultiSelection && shift) {
        target->SetActivated(true);
        mCurrentCell = target;
        FireSelect();
    } else {
        bool changed = false;
        std::vector<UIWidget*> cells;
        GetWidgetChildren(cells);
        for (UIWidget* cell : cells) {
            const bool on = cell == target;
            if (cell->HasFlag(kActivated) != on) {
                cell->SetActivated(on);
                changed = true;
            }
        }
        if (changed) {
            mCurrentCell = target;
            FireSelect();
        }
    }
    ScrollCellIntoView(target);
}

bool UIVolumePage::ProcessMessage(const UIMessage& message) {
    const UIRef<UIWidget> self = KeepAlive(static_cast<UIWidget*>(this));
    bool consumed = false;
    if (mSelectable) {
        UIWidget* target = nullptr;
        bool handled = false;
        if ((message.kind == UIMessage::KeyDown || message.kind == UIMessage::KeyDownRepeat) &&
            FILE_LOCAL::IsArrow(message.key)) {
            target = ArrowTarget(message.key);
            handled = true;
        } else if (message.kind == UIMessage::LeftButtonDown ||
                   message.kind == UIMessage::RightButtonDown) {
            if (NeedsPack()) {
                PackCells();
            }
            target = CellAtPoint(message.location);
            handled = true;
        }
        if (handled && target != nullptr) {
            SelectCell(target, message);
            consumed = true;
        }
    }
    return UIPage::ProcessMessage(message) || consumed;
}

void UIVolumePage::ScrollCellIntoView(UIWidget* cell) {
    if (cell == nullptr || cell->GetParent() != this) {
        return;
    }
    const UIPoint before = GetScrollLocation();
    UIPoint scroll = before;
    const UIPoint at = cell->GetLocation();
    const int32_t right = at.x + cell->GetWidth() + mCellPadding.x;
    if (right > scroll.x + GetWidth()) {
        scroll.x = right - GetWidth();
    } else {
        const int32_t bottom = at.y + cell->GetHeight() + mCellPadding.y;
        if (bottom > scroll.y + GetHeight()) {
            scroll.y = bottom - GetHeight();
        }
    }
    if (at.x - mCellPadding.x < scroll.x) {
        scroll.x = at.x - mCellPadding.x;
        scroll.y = std::min(scroll.y, at.y - mCellPadding.y);
    } else if (at.y - mCellPadding.y < scroll.y) {
        scroll.y = at.y - mCellPadding.y;
    }
    if (scroll != before) {
        ScrollToPoint(scroll);
    }
}

void UIVolumePage::SetCellsVisible(bool visible) {
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    for (UIWidget* cell : cells) {
        cell->SetVisible(visible);
    }
}

void UIVolumePage::SetMultiSelection(bool on) {
    mMultiSelection = on;
    if (on) {
        return;
    }
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    for (UIWidget* cell : cells) {
        if (cell != mCurrentCell && cell->HasFlag(kActivated)) {
            cell->SetActivated(false);
        }
    }
    FireSelect();
}

void UIVolumePage::DeactivateAll() {
    std::vector<UIWidget*> cells;
    GetWidgetChildren(cells);
    for (UIWidget* cell : cells) {
        cell->SetActivated(false);
    }
}

void UIVolumePage::FireSelect() {
    SendCallback(kOnVolumePageSelect, this, nullptr);
}

bool UIVolumePage::OnMessage(UIWidget* widget, const UIMessage& message) {
    if (mForwarding || widget == nullptr || widget == this || widget->GetParent() != this) {
        return true;
    }
    mForwarding = true;
    const bool passed = DispatchOnMessage(message, widget);
    mForwarding = false;
    return passed || message.kind == UIMessage::LeftButtonDown;
}

void UIVolumePage::OnShow(UIWidget* widget) {
    if (widget == this) {
        SetCellsVisible(true);
    }
}

void UIVolumePage::OnHide(UIWidget* widget) {
    if (widget != this) {
        return;
    }
    SetCellsVisible(false);
    DeactivateAll();
    mCurrentCell = nullptr;
    FireSelect();
}
