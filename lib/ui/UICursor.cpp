#include "ui/UICursor.h"

#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"

namespace {

constexpr std::string_view kImageStyle = "ImageStyle";
constexpr std::string_view kHotSpot = "HotSpot";
constexpr std::string_view kCount = "Count";

}  // namespace

void UICursor::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kImageStyle);
    names.emplace(kHotSpot);
    UIBaseObject::GetPropertyNames(names);
}

bool UICursor::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kImageStyle)) {
        if (value.empty()) {
            mImageStyle.Reset();
            EraseStoredProperty(name);
            return true;
        }
        UIBaseObject* style =
            GetObjectFromPathTyped(UIUtils::WideToNarrow(value), UITypeId::ImageStyle);
        if (style == nullptr) {
            return UIBaseObject::SetProperty(name, value);
        }
        mImageStyle.Reset(style);
        EraseStoredProperty(name);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kHotSpot)) {
        return UIUtils::ParsePoint(value, mHotSpot);
    }
    return UIBaseObject::SetProperty(name, value);
}

bool UICursor::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kImageStyle) && mImageStyle) {
        std::string path;
        GetPathTo(mImageStyle.Get(), path);
        out = UIUtils::NarrowToWide(path);
        return true;
    }
    if (UIUtils::EqualsNoCase(name, kHotSpot)) {
        return UIUtils::FormatPoint(mHotSpot, out);
    }
    return UIBaseObject::GetProperty(name, out);
}

void UICursor::Draw(UICanvas& canvas, UIPoint position) {
    if (!mImageStyle) {
        return;
    }
    const bool clipping = canvas.IsClipEnabled();
    canvas.SetClipEnabled(true);
    // Tick 0: an animated cursor shows its first frame.
    static_cast<const UIImageStyle*>(mImageStyle.Get())->Draw(0, canvas, position);
    canvas.SetClipEnabled(clipping);
}

int32_t UICursor::GetHeight() const {
    return mImageStyle ? static_cast<const UIImageStyle*>(mImageStyle.Get())->GetHeight() : 0;
}

void UICursorSet::GetPropertyNames(UIPropertyNameSet& names) const {
    names.emplace(kCount);
    UIBaseObject::GetPropertyNames(names);
}

int32_t UICursorSet::IndexOfName(std::string_view name) {
    if (name.empty() || name[0] < '0' || name[0] > '9') {
        return -1;
    }
    int64_t index = 0;
    for (char c : name) {
        if (c < '0' || c > '9') {
            break;
        }
        index = index * 10 + (c - '0');
        if (index > INT32_MAX) {
            return -1;
        }
    }
    return static_cast<int32_t>(index);
}

bool UICursorSet::Resize(int32_t count) {
    if (count < 0) {
        return false;
    }
    if (static_cast<size_t>(count) == mCursors.size()) {
        return true;
    }
    // Cursors past the new count are let go after the array is consistent.
    std::vector<UIRef<UICursor>> old = std::move(mCursors);
    mCursors.assign(static_cast<size_t>(count), UIRef<UICursor>());
    for (size_t i = 0; i < old.size() && i < mCursors.size(); ++i) {
        mCursors[i] = std::move(old[i]);
    }
    return true;
}

bool UICursorSet::SetProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, kCount)) {
        int32_t count = 0;
        return UIUtils::ParseLong(value, count) && Resize(count);
    }
    const int32_t index = IndexOfName(name);
    if (index >= 0 && index < GetCount()) {
        if (value.empty()) {
            mCursors[static_cast<size_t>(index)].Reset();
        } else if (UIBaseObject* cursor =
                       GetObjectFromPathTyped(UIUtils::WideToNarrow(value), UITypeId::Cursor)) {
            mCursors[static_cast<size_t>(index)].Reset(static_cast<UICursor*>(cursor));
        }
    }
    return UIBaseObject::SetProperty(name, value);
}

bool UICursorSet::GetProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, kCount)) {
        return UIUtils::FormatLong(GetCount(), out);
    }
    if (UICursor* cursor = GetCursor(IndexOfName(name))) {
        std::string path;
        GetPathTo(cursor, path);
        out = UIUtils::NarrowToWide(path);
        return true;
    }
    return UIBaseObject::GetProperty(name, out);
}

void UICursorSet::Link() {
    UIBaseObject::Link();
    const std::vector<UIRef<UICursor>> cursors = mCursors;
    for (const UIRef<UICursor>& cursor : cursors) {
        if (cursor) {
            cursor->Link();
        }
    }
}

UICursor* UICursorSet::GetCursor(int32_t index) const {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return mCursors[static_cast<size_t>(index)].Get();
}
