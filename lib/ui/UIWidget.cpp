/*
 * Maps property texts from markup onto the widget's flags, geometry, styles and references, and
 * keeps size and scroll position consistent. Properties() pairs property names with set and get
 * functions; some rows write a field directly, others go through setters that enforce limits. Size
 * changes pass through SetSize, which applies limits and increments, then refreshes the scroll
 * extent and the pack records, and the limit setters run it again on the current size. Boolean
 * state shares one flag word, changed through SetFlag, whose result tells callers whether anything
 * really changed. The hit tests and world coordinates read that geometry together with the parent
 * chain.
 */
#include "ui/UIWidget.h"

#include <algorithm>
#include <type_traits>

#include "core/FileLocal.h"
#include "ui/UIClock.h"
#include "ui/UICursor.h"
#include "ui/UIEventCallback.h"
#include "ui/UIManager.h"

UIColor UIWidget::DefaultColor{255, 255, 255, 255};

namespace {
namespace FILE_LOCAL {

using W = UIWidget;

// A bit of the flag word, read as it is and set as it is or, for the
// state flags, through their setter (which tells the widget's observers).
template <uint32_t Flag, auto Setter = nullptr>
UIPropertyRow<W> FlagProperty(std::string_view name) {
    // The functions capture nothing: Flag and Setter reach them as template arguments, so each
    // flag gets its own pair and the widget always comes in as a parameter.
    return {name,
            [](W& widget, std::string_view, const std::u16string& value) {
                bool on = false;
                // Only a whole "true" or "false" is taken; "1" or "yes" returns false here, before
                // the flag is touched.
                if (!UIUtils::ParseBoolean(value, on)) {
                    return false;
                }
                // Decided at compile time. With no setter the other branch is discarded, which it
                // must be, since a null pointer could not be applied to the widget as a member
                // function.
                if constexpr (std::is_null_pointer_v<decltype(Setter)>) {
                    widget.SetFlag(Flag, on);
                } else {
                    (widget.*Setter)(on);
                }
                return true;
            },
            [](const W& widget, std::u16string& out) {
                return UIUtils::FormatBoolean(widget.HasFlag(Flag), out);
            }};
}

// Applied to the widget's packing and kept as text too, which is what is
// reported.
template <auto SetText>
UIPropertyRow<W> PackTextProperty(std::string_view name) {
    return {name,
            [](W& widget, std::string_view propertyName, const std::u16string& value) {
                (widget.*SetText)(value);
                // The call names its base class so that it goes straight to the base's version,
                // which keeps the text, and not back through a lookup that could land on this row
                // again.
                return widget.UIBaseObject::SetProperty(propertyName, value);
            },
            nullptr};
}

// Shared by the table row and GetProperty, so the name that is accepted and the name that is
// refused cannot drift apart.
constexpr std::string_view kFocus = "Focus";

}  // namespace FILE_LOCAL
}  // namespace

// The first widget makes the shared clock (and with it the manager).
UIWidget::UIWidget() {
    (void)UIClock::GetGlobal();
}

UIClock* UIWidget::GetClock() const {
    return UIClock::GetGlobal();
}

// The resets fix the release order explicitly; left to the language, members would go in reverse
// order of declaration, after this body has ended.
UIWidget::~UIWidget() {
    // References go in the order they were described; the base part then
    // drops the effectors still aimed at this widget.
    mCursor.Reset();
    mDragBadCursor.Reset();
    mDragGoodCursor.Reset();
    mTooltipStyle.Reset();
    for (UIRef<UIBaseObject>& style : mRectangleStyles) {
        style.Reset();
    }
    ReleaseCallbacks();
    mCursorSet.Reset();
    // The hit area was built with a pointer to this widget, so it is dropped here, while the
    // widget's members still exist.
    mHitArea.reset();
}

// The table is a function-local static: it is built on the first call, shared by all widgets and
// valid until the program ends. Rows therefore hold no widget state and work only on the widget
// passed to them.
const UIPropertyTable<UIWidget>& UIWidget::Properties() {
    using C = UIWidget;
    using FILE_LOCAL::FlagProperty;
    using FILE_LOCAL::PackTextProperty;
    using UIProperty::Reference;
    using UIProperty::Stored;
    // A path that names no object yet is kept as text until Link, when the
    // object may exist.
    static const UIPropertyTable<C> table{
        FlagProperty<kAbsorbsInput>("AbsorbsInput"),
        FlagProperty<kActivated, &C::SetActivated>("Activated"),
        // The opacity is its own property: a colour keeps it.
        UIPropertyRow<C>{"BackgroundColor",
                         [](C& widget, std::string_view, const std::u16string& value) {
                             UIColor color;
                             if (!UIUtils::ParseColor(value, color)) {
                                 return false;
                             }
                             // The parser sets alpha to 255, so it is replaced by the present one.
                             // With alpha 127, setting "#FF0000" gives 255, 0, 0, 127 and not an
                             // opaque red.
                             widget.mBackgroundColor =
                                 UIColor(color.r, color.g, color.b, widget.mBackgroundColor.a);
                             return true;
                         },
                         [](const C& widget, std::u16string& out) {
                             return UIUtils::FormatColor(widget.mBackgroundColor, out);
                         }},
        UIProperty::Color<&C::mBackgroundTint>("BackgroundTint"),
        UIPropertyRow<C>{"BackgroundOpacity",
                         [](C& widget, std::string_view, const std::u16string& value) {
                             float opacity = 0.0f;
                             if (!UIUtils::ParseFloat(value, opacity)) {
                                 return false;
                             }
                             // Numbers outside 0 to 1 are not refused: "2" parses, is clamped by
                             // the setter and stored as 255, and the set still succeeds.
                             widget.SetBackgroundOpacity(opacity);
                             return true;
                         },
                         [](const C& widget, std::u16string& out) {
                             // Computed back from the stored byte, so it can differ slightly from
                             // what was set: 0.5 is stored as 127 and reports as 0.498.
                             return UIUtils::FormatFloat(
                                 static_cast<float>(widget.mBackgroundColor.a) / 255.0f, out);
                         }},
        // A list that does not parse removes the hit area; each one that
        // does adds a polygon to it.  The first polygon is reported.
        UIPropertyRow<C>{"BoundaryPolygon",
                         [](C& widget, std::string_view, const std::u16string& value) {
                             UIFloatPointList points;
                             if (!UIUtils::ParseFloatPointList(value, points)) {
                                 // Empty text ends up here too: it has no comma, and a list needs
                                 // an odd number of them. Setting an empty value is thus the way
                                 // to return to the plain rectangle, and it counts as a successful
                                 // set.
                                 widget.mHitArea.reset();
                                 return true;
                             }
                             auto polygon = std::make_unique<UIBoundaryPolygon>();
                             for (const UIFloatPoint& p : points) {
                                 polygon->InsertPoint(SIZE_MAX, p.x, p.y);
                             }
                             // Created only with the first polygon, because HitTestLocal treats a
                             // missing hit area as "the whole rectangle counts".
                             if (!widget.mHitArea) {
                                 widget.mHitArea = std::make_unique<UIHitArea>(&widget);
                             }
                             widget.mHitArea->AddBoundary(std::move(polygon));
                             return true;
                         },
                         [](const C& widget, std::u16string& out) {
                             // No hit area and a hit area without a first polygon both report
                             // empty text, which removes the hit area when it is set again.
                             const UIBoundaryPolygon* polygon =
                                 widget.mHitArea ? widget.mHitArea->GetFirstPolygon() : nullptr;
                             if (polygon == nullptr) {
                                 out.clear();
                                 return true;
                             }
                             return UIUtils::FormatFloatPointList(polygon->GetPoints(), out);
                         }},
        UIProperty::Accessor<&C::GetColor, &C::SetColor, &UIUtils::ParseColor,
                             &UIUtils::FormatColor>("Color"),
        Reference<&C::mCursor, UITypeId::Cursor>("Cursor"),
        Reference<&C::mCursorSet, UITypeId::CursorSet>("CursorSet"),
        Stored<C>("DragAccepts"),
        Reference<&C::mDragBadCursor, UITypeId::Cursor>("DragBadCursor"),
        Reference<&C::mDragGoodCursor, UITypeId::Cursor>("DragGoodCursor"),
        Stored<C>("DragType"),
        FlagProperty<kDragable>("Dragable"),
        FlagProperty<kDropToParent>("DropToParent"),
        FlagProperty<kContextToParent>("ContextToParent"),
        FlagProperty<kContextCapable>("ContextCapable"),
        FlagProperty<kEnabled, &C::SetEnabled>("Enabled"),
        // Either value focuses; it is never reported (GetProperty).
        UIPropertyRow<C>{FILE_LOCAL::kFocus,
                         [](C& widget, std::string_view, const std::u16string& value) {
                             bool on = false;
                             if (!UIUtils::ParseBoolean(value, on)) {
                                 return false;
                             }
                             widget.SetFocus();
                             return true;
                         },
                         nullptr},
        FlagProperty<kGetsInput, &C::SetGetsInput>("GetsInput"),
        Stored<C>("HideSound"),
        UIProperty::Text<&C::mLocalTooltip>("LocalTooltip"),
        UIProperty::Point<&C::mLocation>("Location"),
        UIProperty::Accessor<&C::GetMaximumSize, &C::SetMaximumSize, &UIUtils::ParsePoint,
                             &UIUtils::FormatPoint>("MaximumSize"),
        UIProperty::Accessor<&C::GetMinimumScrollExtent, &C::SetMinimumScrollExtent,
                             &UIUtils::ParsePoint, &UIUtils::FormatPoint>("MinimumScrollExtent"),
        UIProperty::Accessor<&C::GetMinimumSize, &C::SetMinimumSize, &UIUtils::ParsePoint,
                             &UIUtils::FormatPoint>("MinimumSize"),
        Stored<C>("OnActivate"),
        Stored<C>("OnDeactivate"),
        Stored<C>("OnDisable"),
        Stored<C>("OnEnable"),
        Stored<C>("OnHide"),
        Stored<C>("OnHoverIn"),
        Stored<C>("OnHoverOut"),
        Stored<C>("OnShow"),
        Stored<C>("OnActivateEffector"),
        Stored<C>("OnDeactivateEffector"),
        Stored<C>("OnDisableEffector"),
        Stored<C>("OnEnableEffector"),
        Stored<C>("OnHideEffector"),
        Stored<C>("OnHoverInEffector"),
        Stored<C>("OnHoverOutEffector"),
        Stored<C>("OnShowEffector"),
        UIProperty::Accessor<&C::GetOpacity, &C::SetOpacity, &UIUtils::ParseFloat,
                             &UIUtils::FormatFloat>("Opacity"),
        PackTextProperty<&C::SetPackLocationText>("PackLocation"),
        // The proportions the pack text gave, reported only (a set is taken
        // and dropped).
        UIPropertyRow<C>{
            "PackLocationProp", [](C&, std::string_view, const std::u16string&) { return true; },
            [](const C& widget, std::u16string& out) {
                const auto& pack = widget.mPackLocation;
                // The zeros only fill the array when the axis has no record. In that case the
                // formatter gets a null pointer instead of the array, so absent and zero stay
                // distinguishable.
                const int32_t x[2] = {pack[0] ? pack[0]->num : 0, pack[0] ? pack[0]->den : 0};
                const int32_t y[2] = {pack[1] ? pack[1]->num : 0, pack[1] ? pack[1]->den : 0};
                out = FormatPackProp(pack[0] ? x : nullptr, pack[1] ? y : nullptr);
                return true;
            }},
        PackTextProperty<&C::SetPackSizeText>("PackSize"),
        UIPropertyRow<C>{
            "PackSizeProp", [](C&, std::string_view, const std::u16string&) { return true; },
            [](const C& widget, std::u16string& out) {
                // Built like PackLocationProp, but from the size records: index 0 is the
                // horizontal axis, index 1 the vertical, and either may be absent on its own.
                const auto& pack = widget.mPackSize;
                const int32_t x[2] = {pack[0] ? pack[0]->a : 0, pack[0] ? pack[0]->b : 0};
                const int32_t y[2] = {pack[1] ? pack[1]->a : 0, pack[1] ? pack[1]->b : 0};
                out = FormatPackProp(pack[0] ? x : nullptr, pack[1] ? y : nullptr);
                return true;
            }},
        // No rotation reports as empty text.
        UIPropertyRow<C>{"Rotation",
                         [](C& widget, std::string_view, const std::u16string& value) {
                             float rotation = 0.0f;
                             if (!UIUtils::ParseFloat(value, rotation)) {
                                 return false;
                             }
                             widget.mRotation = rotation;
                             return true;
                         },
                         [](const C& widget, std::u16string& out) {
                             // An exact comparison: only a true zero gives empty text. A rotation
                             // of 0.0001 is not zero and reports as "0.000", since three decimals
                             // are written.
                             if (widget.mRotation == 0.0f) {
                                 out.clear();
                                 return true;
                             }
                             return UIUtils::FormatFloat(widget.mRotation, out);
                         }},
        // The extent the class works out (a list's rows), not the member.
        UIPropertyRow<C>{"ScrollExtent",
                         [](C& widget, std::string_view, const std::u16string& value) {
                             UIPoint extent;
                             if (!UIUtils::ParsePoint(value, extent)) {
                                 return false;
                             }
                             widget.SetScrollExtent(extent);
                             return true;
                         },
                         [](const C& widget, std::u16string& out) {
                             return UIUtils::FormatPoint(widget.GetScrollExtent(), out);
                         }},
        UIProperty::Point<&C::mScrollLocation>("ScrollLocation"),
        UIProperty::FloatPair<&C::mShear>("Shear"),
        Stored<C>("ShowSound"),
        UIProperty::Accessor<&C::GetSize, &C::SetSize, &UIUtils::ParsePoint, &UIUtils::FormatPoint>(
            "Size"),
        UIProperty::Point<&C::mSizeIncrement>("SizeIncrement"),
        UIProperty::TextThrough<&C::mTooltip, &C::SetTooltip>("Tooltip"),
        Reference<&C::mTooltipStyle, UITypeId::TooltipStyle>("TooltipStyle"),
        FlagProperty<kVisible, &C::SetVisible>("Visible"),
        FlagProperty<kUserMovable>("UserMovable"),
        FlagProperty<kUserResizable>("UserResizable"),
        FlagProperty<kUserScrollable>("UserScrollable"),
        UIProperty::ReferenceAt<&C::mRectangleStyles, kRStyleDefault, UITypeId::RectangleStyle>(
            "RStyleDefault"),
        UIProperty::ReferenceAt<&C::mRectangleStyles, kRStyleDisabled, UITypeId::RectangleStyle>(
            "RStyleDisabled"),
        UIProperty::ReferenceAt<&C::mRectangleStyles, kRStyleSelected, UITypeId::RectangleStyle>(
            "RStyleSelected"),
        UIProperty::ReferenceAt<&C::mRectangleStyles, kRStyleMouseOver, UITypeId::RectangleStyle>(
            "RStyleMouseOver"),
        UIProperty::ReferenceAt<&C::mRectangleStyles, kRStyleMouseOverSelected,
                                UITypeId::RectangleStyle>("RStyleMouseOverSelected"),
        UIProperty::ReferenceAt<&C::mRectangleStyles, kRStyleActivated, UITypeId::RectangleStyle>(
            "RStyleActivated"),
        UIProperty::ReferenceAt<&C::mRectangleStyles, kRStyleMouseOverActivated,
                                UITypeId::RectangleStyle>("RStyleMouseOverActivated"),
        UIProperty::ReferenceAt<&C::mRectangleStyles, kRStyleDisabledActivated,
                                UITypeId::RectangleStyle>("RStyleDisabledActivated"),
    };
    return table;
}

// Focus is set but never reported, not even as text kept by the base.
bool UIWidget::GetProperty(std::string_view name, std::u16string& out) const {
    // Refused before the lookup. The row's missing getter would not be enough, because rows
    // without one, such as PackSize, report the text the base has kept.
    if (UIUtils::EqualsNoCase(name, FILE_LOCAL::kFocus)) {
        return false;
    }
    return UIWithProperties::GetProperty(name, out);
}

// The pack records are copied last: the Size property goes through SetSize, which records the
// packing anew and could overwrite records copied earlier. A source that is not a widget has no
// such records, and the type check also protects the cast.
void UIWidget::CopyPropertiesFrom(const UIBaseObject& source) {
    UIBaseObject::CopyPropertiesFrom(source);
    if (source.IsA(UITypeId::Widget)) {
        CopyPackRecordsFrom(static_cast<const UIWidget&>(source));
    }
}

// A transient widget yields an empty reference, so callers must test the result before using it.
UIRef<UIBaseObject> UIWidget::Duplicate() const {
    if (HasFlag(kTransient)) {
        return UIRef<UIBaseObject>();
    }
    UIRef<UIBaseObject> copy = UIBaseObject::Duplicate();
    if (copy && copy->IsA(UITypeId::Widget)) {
        static_cast<UIWidget*>(copy.Get())->CopyPackRecordsFrom(*this);
    }
    return copy;
}

// The mask may hold several bits, and the result is true if any of them changed. With 0x2 set,
// turning on 0x6 gives true; doing it again gives false.
bool UIWidget::SetFlag(uint32_t mask, bool on) {
    const uint32_t before = mFlags;
    mFlags = on ? (mFlags | mask) : (mFlags & ~mask);
    return mFlags != before;
}

// The hover suspension ends only on a real change, in either direction. Setting the value it
// already has leaves a suspended hover suspended.
void UIWidget::SetGetsInput(bool on) {
    if (SetFlag(kGetsInput, on)) {
        SetFlag(kHoverSuspended, false);
    }
}

// Follows the same rule as SetGetsInput: repeating the current state must not lift the suspension.
void UIWidget::SetShown(bool on) {
    if (SetFlag(kShown, on)) {
        SetFlag(kHoverSuspended, false);
    }
}

// Disabled wins over focus: 2 when not enabled, even if the focus flag is still set; otherwise 1
// with focus and 0 without.
int32_t UIWidget::GetVisualState() const {
    if (!HasFlag(kEnabled)) {
        return 2;
    }
    return HasFlag(kFocused) ? 1 : 0;
}

// The cast is unchecked and relies on what gets stored: the property row asks for the Cursor type
// and SetCursor takes only a UICursor. The drag cursors and the cursor set depend on their rows in
// the same way.
UICursor* UIWidget::GetOwnCursor() const {
    return static_cast<UICursor*>(mCursor.Get());
}

UICursor* UIWidget::GetDragGoodCursor() const {
    return static_cast<UICursor*>(mDragGoodCursor.Get());
}

UICursor* UIWidget::GetDragBadCursor() const {
    return static_cast<UICursor*>(mDragBadCursor.Get());
}

UICursorSet* UIWidget::GetCursorSet() const {
    return static_cast<UICursorSet*>(mCursorSet.Get());
}

void UIWidget::SetCursor(UICursor* cursor) {
    mCursor.Reset(cursor);
}

// Null means either no parent or a parent that is not a widget; the search does not go further up.
// The centering methods do nothing in both cases.
UIWidget* UIWidget::GetParentAsWidget() const {
    UIBaseObject* parent = GetParent();
    return parent != nullptr && parent->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(parent)
                                                              : nullptr;
}

// Geometry.

void UIWidget::SetRect(const UIRect& rect) {
    mLocation = UIPoint(rect.left, rect.top);
    // Recorded here because SetSize may be skipped below, or may return early, and would then not
    // record the new location.
    RecordPackLocation();
    const UIPoint size(rect.right - rect.left, rect.bottom - rect.top);
    // A pure move skips SetSize, so it leaves the scroll extent and scroll position alone. The
    // final size can differ from the rectangle's, since SetSize applies the limits.
    if (size != mSize) {
        SetSize(size);
    }
}

void UIWidget::SetSize(UIPoint requested) {
    auto clampAxis = [](int32_t value, int32_t minimum, int32_t maximum) {
        // The maximum is applied last and would win over a larger minimum. SetMinimumSize and
        // SetMaximumSize keep the minimum at or below the maximum, so the two do not normally
        // conflict.
        return std::min(std::max(value, minimum), maximum);
    };
    UIPoint size(clampAxis(requested.x, mMinimumSize.x, mMaximumSize.x),
                 clampAxis(requested.y, mMinimumSize.y, mMaximumSize.y));
    // The change from the current size is cut to whole increments toward it
    // (the remainder takes the sign of the dividend).
    if (mSizeIncrement.x > 1) {
        // From 100 with an increment of 5, a request for 117 gives 17 % 5 = 2 and so 115; a
        // request for 83 gives -17 % 5 = -2 and so 85. The result lies between the current and the
        // clamped size. The test above also keeps a zero increment out of the division.
        size.x -= (size.x - mSize.x) % mSizeIncrement.x;
    }
    if (mSizeIncrement.y > 1) {
        size.y -= (size.y - mSize.y) % mSizeIncrement.y;
    }
    // Compared after clamping and cutting, so a request too small to fill one increment, such as
    // 103 from 100 in steps of 5, changes and records nothing.
    if (size == mSize) {
        return;
    }
    mSize = size;
    // mSize must be stored first, because SetScrollExtent reads it. Passing the new size drops any
    // larger extent set earlier; only the minimum scroll extent still holds it above the size.
    SetScrollExtent(mSize);
    RecordPackSize();
    RecordPackLocation();
}

void UIWidget::SetWidth(int32_t width) {
    SetSize(UIPoint(width, mSize.y));
}

void UIWidget::SetHeight(int32_t height) {
    SetSize(UIPoint(mSize.x, height));
}

// Each axis takes the largest of request, minimum and widget size, so the extent never falls below
// the visible area. Size 100x50, minimum 0x200 and request 80x80 give 100x200.
void UIWidget::SetScrollExtent(UIPoint requested) {
    mScrollExtent.x = std::max({requested.x, mMinimumScrollExtent.x, mSize.x});
    mScrollExtent.y = std::max({requested.y, mMinimumScrollExtent.y, mSize.y});
    // A view that would reach past the new extent is pulled back to its edge: at 150 with width
    // 100 and extent 220, it moves to 120. A view that still fits stays where it is.
    if (mScrollLocation.x + mSize.x > mScrollExtent.x) {
        mScrollLocation.x = std::max(mScrollExtent.x - mSize.x, 0);
    }
    if (mScrollLocation.y + mSize.y > mScrollExtent.y) {
        mScrollLocation.y = std::max(mScrollExtent.y - mSize.y, 0);
    }
}

void UIWidget::GetScrollSizes(UIPoint& page, UIPoint& line) const {
    page = mSize;
    line = mLineStep;
}

void UIWidget::SetLocation(UIPoint location) {
    mLocation = location;
    RecordPackLocation();
}

void UIWidget::Center() {
    UIWidget* parent = GetParentAsWidget();
    if (parent == nullptr) {
        return;
    }
    // A widget larger than its parent gets a negative location and overhangs both sides: parent
    // 100 and own width 140 give -20. Odd differences are cut toward zero.
    mLocation = UIPoint((parent->GetWidth() - mSize.x) / 2, (parent->GetHeight() - mSize.y) / 2);
    RecordPackLocation();
}

void UIWidget::CenterHorizontally() {
    UIWidget* parent = GetParentAsWidget();
    if (parent == nullptr) {
        return;
    }
    mLocation.x = (parent->GetWidth() - mSize.x) / 2;
    RecordPackLocation();
}

void UIWidget::ScrollToPoint(UIPoint point) {
    // Asked through the getter, not read from mScrollExtent, since a class may work out its own
    // extent.
    const UIPoint extent = GetScrollExtent();
    // The lower bound is applied last, so content shorter than the view scrolls to 0 and not to a
    // negative position. With extent 300 and width 100, a request for 500 gives 200.
    mScrollLocation.x = std::max(std::min(point.x, extent.x - mSize.x), 0);
    mScrollLocation.y = std::max(std::min(point.y, extent.y - mSize.y), 0);
}

void UIWidget::ScrollToEnd() {
    // The end is the bottom edge only; the horizontal position returns to 0. Extent 300 with
    // height 100 gives 200.
    mScrollLocation = UIPoint(0, GetScrollExtent().y - mSize.y);
}

void UIWidget::SetMinimumSize(UIPoint size) {
    // A minimum above the current maximum is cut to it. To move both limits from 100..200 to
    // 300..400, raise the maximum first; otherwise the new minimum stops at 200.
    mMinimumSize.x = std::min(std::max(size.x, 0), mMaximumSize.x);
    mMinimumSize.y = std::min(std::max(size.y, 0), mMaximumSize.y);
    SetSize(mSize);
}

void UIWidget::SetMaximumSize(UIPoint size) {
    // The mirror of SetMinimumSize: a maximum below the minimum is raised to it, so asking for 50
    // with a minimum of 80 gives 80. SetSize then brings the current size under the new limit.
    mMaximumSize.x = std::max(size.x, mMinimumSize.x);
    mMaximumSize.y = std::max(size.y, mMinimumSize.y);
    SetSize(mSize);
}

void UIWidget::SetMinimumScrollExtent(UIPoint extent) {
    mMinimumScrollExtent = UIPoint(std::max(extent.x, 0), std::max(extent.y, 0));
    // The present extent is passed as the request, so a higher minimum takes effect at once, while
    // a lower one does not shrink the extent by itself.
    SetScrollExtent(GetScrollExtent());
}

void UIWidget::SetBackgroundOpacity(float opacity) {
    // Clamped before the conversion, as a value above 1 would not fit the byte. The product is
    // truncated, not rounded: 0.5 gives 127.5 and is stored as 127.
    const float clamped = std::min(std::max(opacity, 0.0f), 1.0f);
    mBackgroundColor.a = static_cast<uint8_t>(static_cast<int32_t>(clamped * 255.0f));
}

void UIWidget::SetTooltip(const std::u16string& text) {
    mTooltip = text;
    // Replaces any LocalTooltip set before, so a caller who wants its own local text must set it
    // after the tooltip.
    mLocalTooltip = UIManager::GetInstance()->CreateLocalizedString(text);
}

UIPoint UIWidget::GetWorldLocation() const {
    UIPoint world = mLocation;
    for (UIBaseObject* up = GetParent(); up != nullptr; up = up->GetParent()) {
        // Ancestors that are not widgets add nothing, but the walk continues above them. The
        // widget's own scroll position is left out because it moves its content, not itself:
        // location 10,10 in a parent at 100,50 scrolled by 0,30 gives 110,30.
        if (up->IsA(UITypeId::Widget)) {
            const auto* widget = static_cast<const UIWidget*>(up);
            world.x += widget->mLocation.x - widget->mScrollLocation.x;
            world.y += widget->mLocation.y - widget->mScrollLocation.y;
        }
    }
    return world;
}

// Built from location and size alone; rotation and shear are not taken into account.
UIRect UIWidget::GetWorldRect() const {
    const UIPoint world = GetWorldLocation();
    return UIRect(world.x, world.y, world.x + mSize.x, world.y + mSize.y);
}

bool UIWidget::HitTestLocal(UIPoint local) const {
    // Both edges count as inside: with a width of 100, x = 100 hits and x = 101 misses.
    if (local.x < 0 || local.x > mSize.x || local.y < 0 || local.y > mSize.y) {
        return false;
    }
    // Reached only for points within the rectangle, so polygons can narrow the sensitive area but
    // never extend it.
    return !mHitArea || mHitArea->Contains(local);
}

// Tests this widget alone, without searching children or checking visibility. With inputOnly set,
// a widget that is disabled or takes no input is passed over whatever the point.
UIWidget* UIWidget::GetWidgetFromPoint(UIPoint local, bool inputOnly) {
    if (inputOnly && !(HasFlag(kGetsInput) && HasFlag(kEnabled))) {
        return nullptr;
    }
    return HitTestLocal(local) ? this : nullptr;
}

bool UIWidget::IsInputReady() const {
    return IsVisibleOrShown() && HasFlag(kEnabled) && HasFlag(kGetsInput);
}

// Unlike IsInputReady, this does not ask for the enabled flag, so a disabled widget can still want
// messages.
bool UIWidget::WantsMessage(const UIMessage& message) const {
    (void)message;
    return IsVisibleOrShown() && HasFlag(kGetsInput);
}

void UIWidget::SetFocused(bool focused) {
    SetFlag(kFocused, focused);
}

UIWidget* UIWidget::GetFocusedLeaf() {
    return HasFlag(kFocused) ? this : nullptr;
}

bool UIWidget::IsDropOk(UIWidget* dragged, const std::u16string& dragType, UIPoint point) const {
    (void)dragged;
    (void)dragType;
    (void)point;
    // The answer is the same for every dragged widget, type and point: the flag alone decides, so
    // it must be set beforehand.
    return HasFlag(kDropOk);
}

bool UIWidget::IntersectRect(UIRect& rect, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) {
    // Rectangles that only share an edge do not intersect: one ending at 10 and one starting at 10
    // give false, and rect stays unchanged. On overlap, rect is overwritten: 0,0,100,100 with
    // 50,50,200,200 becomes 50,50,100,100.
    if (rect.right <= left || rect.left >= right || rect.bottom <= top || rect.top >= bottom) {
        return false;
    }
    rect = UIRect(std::max(rect.left, left), std::max(rect.top, top), std::min(rect.right, right),
                  std::min(rect.bottom, bottom));
    return true;
}

UIBaseObject* UIWidget::FindTypedChild(const UIBaseObject* from, const std::u16string& path,
                                       int32_t typeId) {
    if (from == nullptr) {
        return nullptr;
    }
    // Narrowing keeps only the low byte of each unit, so a path with characters above 0xFF is
    // looked up under a different name than the one written.
    return from->GetObjectFromPathTyped(UIUtils::WideToNarrow(path), typeId);
}
