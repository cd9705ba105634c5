/*
 * Draws a cursor's image and keeps a resizable, indexed set of cursors that is filled through
 * properties. A property name with a leading digit is first tried as an index into the array;
 * whatever that leaves open goes to the inherited property handling. The count has to be set
 * before the entries, because an index at or past it changes no entry.
 */
#include "ui/UICursor.h"

#include "ui/UICanvas.h"
#include "ui/styles/UIImageStyle.h"

const UIPropertyTable<UICursor>& UICursor::Properties() {
    using C = UICursor;
    static const UIPropertyTable<C> table{
        UIProperty::Reference<&C::mImageStyle, UITypeId::ImageStyle>("ImageStyle"),
        UIProperty::Point<&C::mHotSpot>("HotSpot"),
    };
    return table;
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
    // The cast relies on mImageStyle holding nothing but image styles, the type its property row
    // names.
    return mImageStyle ? static_cast<const UIImageStyle*>(mImageStyle.Get())->GetHeight() : 0;
}

const UIPropertyTable<UICursorSet>& UICursorSet::Properties() {
    using C = UICursorSet;
    static const UIPropertyTable<C> table{
        UIPropertyRow<C>{
            "Count",
            [](C& o, std::string_view, const std::u16string& value) {
                int32_t count = 0;
                // Text that does not parse never reaches Resize, so a malformed count, like a
                // negative one, is refused with the set unchanged.
                return UIUtils::ParseLong(value, count) && o.Resize(count);
            },
            [](const C& o, std::u16string& out) { return UIUtils::FormatLong(o.GetCount(), out); }},
    };
    return table;
}

// Reads the leading digits and ignores what follows them: "12" and "12abc" both give 12.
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
        // Checked after each digit in 64 bits, so the sum cannot overflow: 2147483647 is accepted,
        // 2147483648 gives -1.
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
    // Growing from 3 to 5 moves entries 0 to 2 back in and leaves 3 and 4 empty.
    mCursors.assign(static_cast<size_t>(count), UIRef<UICursor>());
    for (size_t i = 0; i < old.size() && i < mCursors.size(); ++i) {
        mCursors[i] = std::move(old[i]);
    }
    return true;
}

bool UICursorSet::SetProperty(std::string_view name, const std::u16string& value) {
    const int32_t index = IndexOfName(name);
    if (index >= 0 && index < GetCount()) {
        // An empty value clears the entry; a path that leads to no cursor leaves the old one in
        // place.
        if (value.empty()) {
            mCursors[static_cast<size_t>(index)].Reset();
        } else if (UIBaseObject* cursor =
                       GetObjectFromPathTyped(UIUtils::WideToNarrow(value), UITypeId::Cursor)) {
            mCursors[static_cast<size_t>(index)].Reset(static_cast<UICursor*>(cursor));
        }
    }
    return UIWithProperties<UICursorSet, UIBaseObject>::SetProperty(name, value);
}

bool UICursorSet::GetProperty(std::string_view name, std::u16string& out) const {
    // A name without a leading digit, an index past the end and an empty entry all give null here
    // and fall through to the inherited lookup. For a filled entry the path is worked out afresh
    // from the cursor.
    if (UICursor* cursor = GetCursor(IndexOfName(name))) {
        std::string path;
        GetPathTo(cursor, path);
        out = UIUtils::NarrowToWide(path);
        return true;
    }
    return UIWithProperties<UICursorSet, UIBaseObject>::GetProperty(name, out);
}

void UICursorSet::Link() {
    UIBaseObject::Link();
    // The copy holds a reference to each cursor, so the walk stays valid even if linking one
    // resizes the set.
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
