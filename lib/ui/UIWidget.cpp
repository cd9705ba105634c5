#include "ui/UIWidget.h"

#include <algorithm>
#include <map>

#include "ui/UIClock.h"
#include "ui/UICursor.h"
#include "ui/UIEventCallback.h"
#include "ui/UIManager.h"

UIColor UIWidget::DefaultColor{255, 255, 255, 255};

namespace {

// What a widget property is, and so how it is set and read.
enum class WidgetPropertyKind {
    FlagBool,   // a bit of the flag word
    Stored,     // kept as text by the base
    ObjectRef,  // a path to an object of a type
    Special,    // handled one by one
};

enum class WidgetPropertyId {
    None,
    Activated,
    BackgroundColor,
    BackgroundTint,
    BackgroundOpacity,
    BoundaryPolygon,
    Color,
    Cursor,
    CursorSet,
    DragBadCursor,
    DragGoodCursor,
    Enabled,
    Focus,
    GetsInput,
    LocalTooltip,
    Location,
    MaximumSize,
    MinimumScrollExtent,
    MinimumSize,
    Opacity,
    PackLocation,
    PackLocationProp,
    PackSize,
    PackSizeProp,
    Rotation,
    ScrollExtent,
    ScrollLocation,
    Shear,
    Size,
    SizeIncrement,
    Tooltip,
    TooltipStyle,
    Visible,
    RStyle,
};

struct WidgetPropertyEntry {
    const char* name;
    WidgetPropertyKind kind;
    WidgetPropertyId id;
    // The flag mask, the reference's type id, or the rectangle-style slot.
    uint32_t detail;
};

using W = UIWidget;

// Every built-in property of a widget: one row drives the names, setting and
// reading.
constexpr WidgetPropertyEntry kWidgetProperties[] = {
    {"AbsorbsInput", WidgetPropertyKind::FlagBool, WidgetPropertyId::None, W::kAbsorbsInput},
    {"Activated", WidgetPropertyKind::Special, WidgetPropertyId::Activated, 0},
    {"BackgroundColor", WidgetPropertyKind::Special, WidgetPropertyId::BackgroundColor, 0},
    {"BackgroundTint", WidgetPropertyKind::Special, WidgetPropertyId::BackgroundTint, 0},
    {"BackgroundOpacity", WidgetPropertyKind::Special, WidgetPropertyId::BackgroundOpacity, 0},
    {"BoundaryPolygon", WidgetPropertyKind::Special, WidgetPropertyId::BoundaryPolygon, 0},
    {"Color", WidgetPropertyKind::Special, WidgetPropertyId::Color, 0},
    {"Cursor", WidgetPropertyKind::ObjectRef, WidgetPropertyId::Cursor, UITypeId::Cursor},
    {"CursorSet", WidgetPropertyKind::ObjectRef, WidgetPropertyId::CursorSet, UITypeId::CursorSet},
    {"DragAccepts", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"DragBadCursor", WidgetPropertyKind::ObjectRef, WidgetPropertyId::DragBadCursor,
     UITypeId::Cursor},
    {"DragGoodCursor", WidgetPropertyKind::ObjectRef, WidgetPropertyId::DragGoodCursor,
     UITypeId::Cursor},
    {"DragType", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"Dragable", WidgetPropertyKind::FlagBool, WidgetPropertyId::None, W::kDragable},
    {"DropToParent", WidgetPropertyKind::FlagBool, WidgetPropertyId::None, W::kDropToParent},
    {"ContextToParent", WidgetPropertyKind::FlagBool, WidgetPropertyId::None, W::kContextToParent},
    {"ContextCapable", WidgetPropertyKind::FlagBool, WidgetPropertyId::None, W::kContextCapable},
    {"Enabled", WidgetPropertyKind::Special, WidgetPropertyId::Enabled, 0},
    {"Focus", WidgetPropertyKind::Special, WidgetPropertyId::Focus, 0},
    {"GetsInput", WidgetPropertyKind::Special, WidgetPropertyId::GetsInput, 0},
    {"HideSound", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"LocalTooltip", WidgetPropertyKind::Special, WidgetPropertyId::LocalTooltip, 0},
    {"Location", WidgetPropertyKind::Special, WidgetPropertyId::Location, 0},
    {"MaximumSize", WidgetPropertyKind::Special, WidgetPropertyId::MaximumSize, 0},
    {"MinimumScrollExtent", WidgetPropertyKind::Special, WidgetPropertyId::MinimumScrollExtent, 0},
    {"MinimumSize", WidgetPropertyKind::Special, WidgetPropertyId::MinimumSize, 0},
    {"OnActivate", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnDeactivate", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnDisable", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnEnable", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnHide", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnHoverIn", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnHoverOut", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnShow", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnActivateEffector", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnDeactivateEffector", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnDisableEffector", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnEnableEffector", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnHideEffector", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnHoverInEffector", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnHoverOutEffector", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"OnShowEffector", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"Opacity", WidgetPropertyKind::Special, WidgetPropertyId::Opacity, 0},
    {"PackLocation", WidgetPropertyKind::Special, WidgetPropertyId::PackLocation, 0},
    {"PackLocationProp", WidgetPropertyKind::Special, WidgetPropertyId::PackLocationProp, 0},
    {"PackSize", WidgetPropertyKind::Special, WidgetPropertyId::PackSize, 0},
    {"PackSizeProp", WidgetPropertyKind::Special, WidgetPropertyId::PackSizeProp, 0},
    {"Rotation", WidgetPropertyKind::Special, WidgetPropertyId::Rotation, 0},
    {"ScrollExtent", WidgetPropertyKind::Special, WidgetPropertyId::ScrollExtent, 0},
    {"ScrollLocation", WidgetPropertyKind::Special, WidgetPropertyId::ScrollLocation, 0},
    {"Shear", WidgetPropertyKind::Special, WidgetPropertyId::Shear, 0},
    {"ShowSound", WidgetPropertyKind::Stored, WidgetPropertyId::None, 0},
    {"Size", WidgetPropertyKind::Special, WidgetPropertyId::Size, 0},
    {"SizeIncrement", WidgetPropertyKind::Special, WidgetPropertyId::SizeIncrement, 0},
    {"Tooltip", WidgetPropertyKind::Special, WidgetPropertyId::Tooltip, 0},
    {"TooltipStyle", WidgetPropertyKind::ObjectRef, WidgetPropertyId::TooltipStyle,
     UITypeId::TooltipStyle},
    {"Visible", WidgetPropertyKind::Special, WidgetPropertyId::Visible, 0},
    {"UserMovable", WidgetPropertyKind::FlagBool, WidgetPropertyId::None, W::kUserMovable},
    {"UserResizable", WidgetPropertyKind::FlagBool, WidgetPropertyId::None, W::kUserResizable},
    {"UserScrollable", WidgetPropertyKind::FlagBool, WidgetPropertyId::None, W::kUserScrollable},
    {"RStyleDefault", WidgetPropertyKind::ObjectRef, WidgetPropertyId::RStyle, W::kRStyleDefault},
    {"RStyleDisabled", WidgetPropertyKind::ObjectRef, WidgetPropertyId::RStyle, W::kRStyleDisabled},
    {"RStyleSelected", WidgetPropertyKind::ObjectRef, WidgetPropertyId::RStyle, W::kRStyleSelected},
    {"RStyleMouseOver", WidgetPropertyKind::ObjectRef, WidgetPropertyId::RStyle,
     W::kRStyleMouseOver},
    {"RStyleMouseOverSelected", WidgetPropertyKind::ObjectRef, WidgetPropertyId::RStyle,
     W::kRStyleMouseOverSelected},
    {"RStyleActivated", WidgetPropertyKind::ObjectRef, WidgetPropertyId::RStyle,
     W::kRStyleActivated},
    {"RStyleMouseOverActivated", WidgetPropertyKind::ObjectRef, WidgetPropertyId::RStyle,
     W::kRStyleMouseOverActivated},
    {"RStyleDisabledActivated", WidgetPropertyKind::ObjectRef, WidgetPropertyId::RStyle,
     W::kRStyleDisabledActivated},
};

bool ParseWidgetPoint(const std::u16string& value, UIPoint& out) {
    return UIUtils::ParsePoint(value, out);
}

const WidgetPropertyEntry* FindWidgetProperty(std::string_view name) {
    static const std::map<std::string_view, const WidgetPropertyEntry*, UINameLess> index = [] {
        std::map<std::string_view, const WidgetPropertyEntry*, UINameLess> built;
        for (const WidgetPropertyEntry& entry : kWidgetProperties) {
            built.emplace(entry.name, &entry);
        }
        return built;
    }();
    auto found = index.find(name);
    return found != index.end() ? found->second : nullptr;
}

}  // namespace

// The first widget makes the shared clock (and with it the manager).
UIWidget::UIWidget() {
    (void)UIClock::GetGlobal();
}

UIClock* UIWidget::GetClock() const {
    return UIClock::GetGlobal();
}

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
    mCallbacks.reset();
    mCursorSet.Reset();
    mHitArea.reset();
}

void UIWidget::GetPropertyNames(UIPropertyNameSet& names) const {
    for (const WidgetPropertyEntry& entry : kWidgetProperties) {
        names.emplace(entry.name);
    }
    UIBaseObject::GetPropertyNames(names);
}

bool UIWidget::SetObjectReference(std::string_view name, const std::u16string& value,
                                  int32_t typeId, UIRef<UIBaseObject>& slot) {
    if (value.empty()) {
        slot.Reset();
        EraseStoredProperty(name);
        return true;
    }
    UIBaseObject* found = GetObjectFromPathTyped(UIUtils::WideToNarrow(value), typeId);
    if (found == nullptr) {
        // Kept as text until Link, when the object may exist.
        return UIBaseObject::SetProperty(name, value);
    }
    slot.Reset(found);
    EraseStoredProperty(name);
    return true;
}

bool UIWidget::GetObjectReference(std::string_view name, const UIBaseObject* object,
                                  std::u16string& out) const {
    if (object == nullptr) {
        return UIBaseObject::GetProperty(name, out);
    }
    std::string path;
    GetPathTo(object, path);
    out = UIUtils::NarrowToWide(path);
    return true;
}

bool UIWidget::SetProperty(std::string_view name, const std::u16string& value) {
    const WidgetPropertyEntry* entry = FindWidgetProperty(name);
    if (entry == nullptr) {
        return UIBaseObject::SetProperty(name, value);
    }
    bool flag = false;
    UIPoint point;
    float number = 0.0f;
    UIColor color;
    switch (entry->kind) {
        case WidgetPropertyKind::Stored:
            return UIBaseObject::SetProperty(name, value);
        case WidgetPropertyKind::FlagBool:
            if (!UIUtils::ParseBoolean(value, flag)) {
                return false;
            }
            SetFlag(entry->detail, flag);
            return true;
        case WidgetPropertyKind::ObjectRef:
            switch (entry->id) {
                case WidgetPropertyId::Cursor:
                    return SetObjectReference(name, value, UITypeId::Cursor, mCursor);
                case WidgetPropertyId::CursorSet:
                    return SetObjectReference(name, value, UITypeId::CursorSet, mCursorSet);
                case WidgetPropertyId::DragBadCursor:
                    return SetObjectReference(name, value, UITypeId::Cursor, mDragBadCursor);
                case WidgetPropertyId::DragGoodCursor:
                    return SetObjectReference(name, value, UITypeId::Cursor, mDragGoodCursor);
                case WidgetPropertyId::TooltipStyle:
                    return SetObjectReference(name, value, UITypeId::TooltipStyle, mTooltipStyle);
                default:
                    return SetObjectReference(name, value, UITypeId::RectangleStyle,
                                              mRectangleStyles[entry->detail]);
            }
        case WidgetPropertyKind::Special:
            break;
    }
    switch (entry->id) {
        case WidgetPropertyId::Activated:
        case WidgetPropertyId::Enabled:
        case WidgetPropertyId::Visible:
        case WidgetPropertyId::GetsInput:
        case WidgetPropertyId::Focus:
            if (!UIUtils::ParseBoolean(value, flag)) {
                return false;
            }
            if (entry->id == WidgetPropertyId::Activated) {
                SetActivated(flag);
            } else if (entry->id == WidgetPropertyId::Enabled) {
                SetEnabled(flag);
            } else if (entry->id == WidgetPropertyId::Visible) {
                SetVisible(flag);
            } else if (entry->id == WidgetPropertyId::GetsInput) {
                SetGetsInput(flag);
            } else {
                // Either value focuses.
                SetFocus();
            }
            return true;
        case WidgetPropertyId::BackgroundColor:
            if (!UIUtils::ParseColor(value, color)) {
                return false;
            }
            mBackgroundColor = UIColor(color.r, color.g, color.b, mBackgroundColor.a);
            return true;
        case WidgetPropertyId::BackgroundTint:
            if (!UIUtils::ParseColor(value, color)) {
                return false;
            }
            mBackgroundTint = color;
            return true;
        case WidgetPropertyId::Color:
            if (!UIUtils::ParseColor(value, color)) {
                return false;
            }
            SetColor(color);
            return true;
        case WidgetPropertyId::BackgroundOpacity:
            if (!UIUtils::ParseFloat(value, number)) {
                return false;
            }
            SetBackgroundOpacity(number);
            return true;
        case WidgetPropertyId::Opacity:
            if (!UIUtils::ParseFloat(value, number)) {
                return false;
            }
            SetOpacity(number);
            return true;
        case WidgetPropertyId::Rotation:
            if (!UIUtils::ParseFloat(value, number)) {
                return false;
            }
            mRotation = number;
            return true;
        case WidgetPropertyId::BoundaryPolygon: {
            UIFloatPointList points;
            if (!UIUtils::ParseFloatPointList(value, points)) {
                mHitArea.reset();
                return true;
            }
            auto polygon = std::make_unique<UIBoundaryPolygon>();
            for (const UIFloatPoint& p : points) {
                polygon->InsertPoint(SIZE_MAX, p.x, p.y);
            }
            if (!mHitArea) {
                mHitArea = std::make_unique<UIHitArea>(this);
            }
            mHitArea->AddBoundary(std::move(polygon));
            return true;
        }
        case WidgetPropertyId::LocalTooltip:
            mLocalTooltip = value;
            return true;
        case WidgetPropertyId::Tooltip:
            SetTooltip(value);
            return true;
        case WidgetPropertyId::Location:
            if (!ParseWidgetPoint(value, point)) {
                return false;
            }
            mLocation = point;
            return true;
        case WidgetPropertyId::MaximumSize:
            if (!ParseWidgetPoint(value, point)) {
                return false;
            }
            SetMaximumSize(point);
            return true;
        case WidgetPropertyId::MinimumSize:
            if (!ParseWidgetPoint(value, point)) {
                return false;
            }
            SetMinimumSize(point);
            return true;
        case WidgetPropertyId::MinimumScrollExtent:
            if (!ParseWidgetPoint(value, point)) {
                return false;
            }
            SetMinimumScrollExtent(point);
            return true;
        case WidgetPropertyId::ScrollExtent:
            if (!ParseWidgetPoint(value, point)) {
                return false;
            }
            SetScrollExtent(point);
            return true;
        case WidgetPropertyId::ScrollLocation:
            if (!ParseWidgetPoint(value, point)) {
                return false;
            }
            mScrollLocation = point;
            return true;
        case WidgetPropertyId::Size:
            if (!ParseWidgetPoint(value, point)) {
                return false;
            }
            SetSize(point);
            return true;
        case WidgetPropertyId::SizeIncrement:
            if (!ParseWidgetPoint(value, point)) {
                return false;
            }
            mSizeIncrement = point;
            return true;
        case WidgetPropertyId::Shear: {
            UIFloatPoint shear;
            if (!UIUtils::ParseFloatPair(value, shear)) {
                return false;
            }
            mShear = shear;
            return true;
        }
        case WidgetPropertyId::PackSize:
            SetPackSizeText(value);
            return UIBaseObject::SetProperty(name, value);
        case WidgetPropertyId::PackLocation:
            SetPackLocationText(value);
            return UIBaseObject::SetProperty(name, value);
        case WidgetPropertyId::PackSizeProp:
        case WidgetPropertyId::PackLocationProp:
            return true;
        default:
            return UIBaseObject::SetProperty(name, value);
    }
}

bool UIWidget::GetProperty(std::string_view name, std::u16string& out) const {
    const WidgetPropertyEntry* entry = FindWidgetProperty(name);
    if (entry == nullptr) {
        return UIBaseObject::GetProperty(name, out);
    }
    switch (entry->kind) {
        case WidgetPropertyKind::Stored:
            return UIBaseObject::GetProperty(name, out);
        case WidgetPropertyKind::FlagBool:
            return UIUtils::FormatBoolean(HasFlag(entry->detail), out);
        case WidgetPropertyKind::ObjectRef:
            switch (entry->id) {
                case WidgetPropertyId::Cursor:
                    return GetObjectReference(name, mCursor.Get(), out);
                case WidgetPropertyId::CursorSet:
                    return GetObjectReference(name, mCursorSet.Get(), out);
                case WidgetPropertyId::DragBadCursor:
                    return GetObjectReference(name, mDragBadCursor.Get(), out);
                case WidgetPropertyId::DragGoodCursor:
                    return GetObjectReference(name, mDragGoodCursor.Get(), out);
                case WidgetPropertyId::TooltipStyle:
                    return GetObjectReference(name, mTooltipStyle.Get(), out);
                default:
                    return GetObjectReference(name, mRectangleStyles[entry->detail].Get(), out);
            }
        case WidgetPropertyKind::Special:
            break;
    }
    UIColor opaque;
    switch (entry->id) {
        case WidgetPropertyId::Activated:
            return UIUtils::FormatBoolean(HasFlag(kActivated), out);
        case WidgetPropertyId::Enabled:
            return UIUtils::FormatBoolean(HasFlag(kEnabled), out);
        case WidgetPropertyId::Visible:
            return UIUtils::FormatBoolean(HasFlag(kVisible), out);
        case WidgetPropertyId::GetsInput:
            return UIUtils::FormatBoolean(HasFlag(kGetsInput), out);
        case WidgetPropertyId::Focus:
            return false;
        case WidgetPropertyId::BackgroundColor:
            return UIUtils::FormatColor(mBackgroundColor, out);
        case WidgetPropertyId::BackgroundTint:
            return UIUtils::FormatColor(mBackgroundTint, out);
        case WidgetPropertyId::Color:
            return UIUtils::FormatColor(mColor, out);
        case WidgetPropertyId::BackgroundOpacity:
            return UIUtils::FormatFloat(static_cast<float>(mBackgroundColor.a) / 255.0f, out);
        case WidgetPropertyId::Opacity:
            return UIUtils::FormatFloat(mOpacity, out);
        case WidgetPropertyId::Rotation:
            if (mRotation == 0.0f) {
                out.clear();
                return true;
            }
            return UIUtils::FormatFloat(mRotation, out);
        case WidgetPropertyId::BoundaryPolygon: {
            const UIBoundaryPolygon* polygon = mHitArea ? mHitArea->GetFirstPolygon() : nullptr;
            if (polygon == nullptr) {
                out.clear();
                return true;
            }
            return UIUtils::FormatFloatPointList(polygon->GetPoints(), out);
        }
        case WidgetPropertyId::LocalTooltip:
            out = mLocalTooltip;
            return true;
        case WidgetPropertyId::Tooltip:
            out = mTooltip;
            return true;
        case WidgetPropertyId::Location:
            return UIUtils::FormatPoint(mLocation, out);
        case WidgetPropertyId::MaximumSize:
            return UIUtils::FormatPoint(mMaximumSize, out);
        case WidgetPropertyId::MinimumSize:
            return UIUtils::FormatPoint(mMinimumSize, out);
        case WidgetPropertyId::MinimumScrollExtent:
            return UIUtils::FormatPoint(mMinimumScrollExtent, out);
        case WidgetPropertyId::ScrollExtent:
            return UIUtils::FormatPoint(GetScrollExtent(), out);
        case WidgetPropertyId::ScrollLocation:
            return UIUtils::FormatPoint(mScrollLocation, out);
        case WidgetPropertyId::Size:
            return UIUtils::FormatPoint(mSize, out);
        case WidgetPropertyId::SizeIncrement:
            return UIUtils::FormatPoint(mSizeIncrement, out);
        case WidgetPropertyId::Shear:
            return UIUtils::FormatFloatPair(mShear, out);
        case WidgetPropertyId::PackSizeProp: {
            const int32_t x[2] = {mPackSize[0] ? mPackSize[0]->a : 0,
                                  mPackSize[0] ? mPackSize[0]->b : 0};
            const int32_t y[2] = {mPackSize[1] ? mPackSize[1]->a : 0,
                                  mPackSize[1] ? mPackSize[1]->b : 0};
            out = FormatPackProp(mPackSize[0] ? x : nullptr, mPackSize[1] ? y : nullptr);
            return true;
        }
        case WidgetPropertyId::PackLocationProp: {
            const int32_t x[2] = {mPackLocation[0] ? mPackLocation[0]->num : 0,
                                  mPackLocation[0] ? mPackLocation[0]->den : 0};
            const int32_t y[2] = {mPackLocation[1] ? mPackLocation[1]->num : 0,
                                  mPackLocation[1] ? mPackLocation[1]->den : 0};
            out = FormatPackProp(mPackLocation[0] ? x : nullptr, mPackLocation[1] ? y : nullptr);
            return true;
        }
        default:
            return UIBaseObject::GetProperty(name, out);
    }
}

void UIWidget::CopyPropertiesFrom(const UIBaseObject& source) {
    UIBaseObject::CopyPropertiesFrom(source);
    if (source.IsA(UITypeId::Widget)) {
        CopyPackRecordsFrom(static_cast<const UIWidget&>(source));
    }
}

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

bool UIWidget::SetFlag(uint32_t mask, bool on) {
    const uint32_t before = mFlags;
    mFlags = on ? (mFlags | mask) : (mFlags & ~mask);
    return mFlags != before;
}

void UIWidget::SetGetsInput(bool on) {
    if (SetFlag(kGetsInput, on)) {
        SetFlag(kHoverSuspended, false);
    }
}

void UIWidget::SetShown(bool on) {
    if (SetFlag(kShown, on)) {
        SetFlag(kHoverSuspended, false);
    }
}

int32_t UIWidget::GetVisualState() const {
    if (!HasFlag(kEnabled)) {
        return 2;
    }
    return HasFlag(kFocused) ? 1 : 0;
}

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

UIWidget* UIWidget::GetParentAsWidget() const {
    UIBaseObject* parent = GetParent();
    return parent != nullptr && parent->IsA(UITypeId::Widget) ? static_cast<UIWidget*>(parent)
                                                              : nullptr;
}

// Geometry.

void UIWidget::SetRect(const UIRect& rect) {
    mLocation = UIPoint(rect.left, rect.top);
    RecordPackLocation();
    const UIPoint size(rect.right - rect.left, rect.bottom - rect.top);
    if (size != mSize) {
        SetSize(size);
    }
}

void UIWidget::SetSize(UIPoint requested) {
    auto clampAxis = [](int32_t value, int32_t minimum, int32_t maximum) {
        return std::min(std::max(value, minimum), maximum);
    };
    UIPoint size(clampAxis(requested.x, mMinimumSize.x, mMaximumSize.x),
                 clampAxis(requested.y, mMinimumSize.y, mMaximumSize.y));
    // The change from the current size is cut to whole increments toward it
    // (the remainder takes the sign of the dividend).
    if (mSizeIncrement.x > 1) {
        size.x -= (size.x - mSize.x) % mSizeIncrement.x;
    }
    if (mSizeIncrement.y > 1) {
        size.y -= (size.y - mSize.y) % mSizeIncrement.y;
    }
    if (size == mSize) {
        return;
    }
    mSize = size;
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

void UIWidget::SetScrollExtent(UIPoint requested) {
    mScrollExtent.x = std::max({requested.x, mMinimumScrollExtent.x, mSize.x});
    mScrollExtent.y = std::max({requested.y, mMinimumScrollExtent.y, mSize.y});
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
    const UIPoint extent = GetScrollExtent();
    mScrollLocation.x = std::max(std::min(point.x, extent.x - mSize.x), 0);
    mScrollLocation.y = std::max(std::min(point.y, extent.y - mSize.y), 0);
}

void UIWidget::ScrollToEnd() {
    mScrollLocation = UIPoint(0, GetScrollExtent().y - mSize.y);
}

void UIWidget::SetMinimumSize(UIPoint size) {
    mMinimumSize.x = std::min(std::max(size.x, 0), mMaximumSize.x);
    mMinimumSize.y = std::min(std::max(size.y, 0), mMaximumSize.y);
    SetSize(mSize);
}

void UIWidget::SetMaximumSize(UIPoint size) {
    mMaximumSize.x = std::max(size.x, mMinimumSize.x);
    mMaximumSize.y = std::max(size.y, mMinimumSize.y);
    SetSize(mSize);
}

void UIWidget::SetMinimumScrollExtent(UIPoint extent) {
    mMinimumScrollExtent = UIPoint(std::max(extent.x, 0), std::max(extent.y, 0));
    SetScrollExtent(GetScrollExtent());
}

void UIWidget::SetBackgroundOpacity(float opacity) {
    const float clamped = std::min(std::max(opacity, 0.0f), 1.0f);
    mBackgroundColor.a = static_cast<uint8_t>(static_cast<int32_t>(clamped * 255.0f));
}

void UIWidget::SetTooltip(const std::u16string& text) {
    mTooltip = text;
    mLocalTooltip = UIManager::GetInstance()->CreateLocalizedString(text);
}

UIPoint UIWidget::GetWorldLocation() const {
    UIPoint world = mLocation;
    for (UIBaseObject* up = GetParent(); up != nullptr; up = up->GetParent()) {
        if (up->IsA(UITypeId::Widget)) {
            const auto* widget = static_cast<const UIWidget*>(up);
            world.x += widget->mLocation.x - widget->mScrollLocation.x;
            world.y += widget->mLocation.y - widget->mScrollLocation.y;
        }
    }
    return world;
}

UIRect UIWidget::GetWorldRect() const {
    const UIPoint world = GetWorldLocation();
    return UIRect(world.x, world.y, world.x + mSize.x, world.y + mSize.y);
}

bool UIWidget::HitTestLocal(UIPoint local) const {
    if (local.x < 0 || local.x > mSize.x || local.y < 0 || local.y > mSize.y) {
        return false;
    }
    return !mHitArea || mHitArea->Contains(local);
}

UIWidget* UIWidget::GetWidgetFromPoint(UIPoint local, bool inputOnly) {
    if (inputOnly && !(HasFlag(kGetsInput) && HasFlag(kEnabled))) {
        return nullptr;
    }
    return HitTestLocal(local) ? this : nullptr;
}

bool UIWidget::IsInputReady() const {
    return IsVisibleOrShown() && HasFlag(kEnabled) && HasFlag(kGetsInput);
}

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
    return HasFlag(kDropOk);
}

bool UIWidget::IntersectRect(UIRect& rect, int32_t left, int32_t top, int32_t right,
                             int32_t bottom) {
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
    return from->GetObjectFromPathTyped(UIUtils::WideToNarrow(path), typeId);
}
