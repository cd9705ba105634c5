/*
 * Keeps records in list order, sorts them again while a sort key is set, and announces changes to
 * the source's observers. Records come in through Adopt, which makes the source their parent and
 * observer, and every way out undoes both ties. Adding and updating sort before they announce the
 * record, so observers hear of it once it is in its place. InsertChildAt and MoveChild switch both
 * sort keys off, or the next sort would undo them; MoveChildToIndex leaves them on because sorting
 * itself uses it.
 */
#include "ui/UIDataSource.h"

#include <algorithm>
#include <utility>

namespace {

// A position in a list of `count`, or the end when there is no element at
// that position (negative or past the end).
size_t PositionOrEnd(int32_t index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count ? static_cast<size_t>(index) : count;
}

}  // namespace

// A record that is also held elsewhere outlives the source, so it must not keep the source as its
// observer or parent.
UIDataSource::~UIDataSource() {
    UIDropObservedEntries(mChildren, this);
}

UIRef<UIBaseObject> UIDataSource::Clone() const {
    return MakeUIRef<UIDataSource>();
}

void UIDataSource::Adopt(UIData* record, size_t position) {
    // The reference is taken first, so the record stays alive while it is tied to the source; the
    // same reference then moves into the list.
    UIRef<UIData> held(record);
    record->SetParent(this);
    record->AddObserver(this);
    mChildren.insert(mChildren.begin() + static_cast<ptrdiff_t>(position), std::move(held));
}

void UIDataSource::Release(UIRef<UIData> record) {
    record->SetParent(nullptr);
    record.Reset();
}

bool UIDataSource::AddChild(UIBaseObject* object) {
    if (object == nullptr || !object->IsA(UITypeId::Data)) {
        return false;
    }
    auto* record = static_cast<UIData*>(object);
    // Held through the announcement: an observer may take it out again.
    UIRef<UIData> held(record);
    Adopt(record, mChildren.size());
    Sort();
    SendNotification(kUINotifyChildAdded, record);
    return true;
}

bool UIDataSource::InsertChildAt(UIData* record, int32_t index) {
    if (record == nullptr || !record->IsA(UITypeId::Data)) {
        return false;
    }
    mPrimary.order = kSortNone;
    mSecondary.order = kSortNone;
    UIRef<UIData> held(record);
    // With three records, index 1 inserts before the second, while -1 and 7 both append.
    Adopt(record, PositionOrEnd(index, mChildren.size()));
    SendNotification(kUINotifyChildAdded, record);
    return true;
}

bool UIDataSource::RemoveChild(UIBaseObject* object) {
    const int32_t index = IndexOf(object);
    if (index < 0) {
        return false;
    }
    UIRef<UIData> record = UITakeEntry(mChildren, index);
    // The source stops listening before the announcement, but the parent link stays until Release,
    // so observers can still see where the record belonged.
    record->RemoveObserver(this);
    SendNotification(kUINotifyChildRemoved, record.Get());
    Release(std::move(record));
    return true;
}

// When several records share the id, only the first in list order goes.
bool UIDataSource::RemoveChildById(int32_t id) {
    UIData* record = GetChildById(id);
    return record != nullptr && RemoveChild(record);
}

void UIDataSource::Clear() {
    // One record goes per round, so observers see the list shrink step by step, and a record that
    // an observer adds meanwhile is removed as well.
    while (!mChildren.empty()) {
        UIRef<UIData> record = std::move(mChildren.front());
        mChildren.erase(mChildren.begin());
        record->RemoveObserver(this);
        SendNotification(kUINotifyChildRemoved, record.Get());
        Release(std::move(record));
    }
}

void UIDataSource::GetChildren(UIObjectList& out) const {
    out.reserve(out.size() + mChildren.size());
    for (const UIRef<UIData>& child : mChildren) {
        out.push_back(child.Get());
    }
}

bool UIDataSource::CanMoveChild(const UIBaseObject* child, int32_t code) const {
    return UICanMoveChildAt(IndexOf(child), GetChildCount(), code);
}

bool UIDataSource::MoveChild(UIBaseObject* child, int32_t code) {
    // Cleared before the child is looked up, so a move that is then refused ends automatic sorting
    // too.
    mPrimary.order = kSortNone;
    mSecondary.order = kSortNone;
    const int32_t index = IndexOf(child);
    const int32_t to = index < 0 ? -1 : UIMoveChildTarget(index, GetChildCount(), code);
    if (to < 0) {
        return false;
    }
    UIMoveEntry(mChildren, index, to);
    return true;
}

UIData* UIDataSource::GetChildById(int32_t id) const {
    for (const UIRef<UIData>& child : mChildren) {
        if (child->GetId() == id) {
            return child.Get();
        }
    }
    return nullptr;
}

void UIDataSource::UpdateChild(UIData* record, const UIBaseObject& source) {
    if (record == nullptr) {
        return;
    }
    // An observer told of the sort or the change may remove the record, which must last until the
    // call ends.
    const UIRef<UIData> held = KeepAlive(record);
    record->CopyPropertiesFrom(source);
    Sort();
    SendNotification(kUINotifyChildChanged, record);
}

void UIDataSource::SetSortKey(int32_t order, int32_t kind, std::string_view property) {
    mPrimary = {order, kind, std::string(property)};
    mSecondary.order = kSortNone;
    Sort();
}

void UIDataSource::SetSortKeys(int32_t order, int32_t kind, std::string_view property,
                               int32_t order2, int32_t kind2, std::string_view property2) {
    mPrimary = {order, kind, std::string(property)};
    mSecondary = {order2, kind2, std::string(property2)};
    Sort();
}

void UIDataSource::Sort() {
    if ((mPrimary.order == kSortNone && mSecondary.order == kSortNone) || mChildren.size() < 2) {
        return;
    }
    // The less important key goes first, because the stable second pass keeps its order among
    // equal primary keys. With city as primary and name as secondary, B/Oslo, A/Rome, A/Oslo ends
    // as A/Oslo, B/Oslo, A/Rome.
    if (mSecondary.order != kSortNone) {
        SortBy(mSecondary, false);
    }
    if (mPrimary.order != kSortNone) {
        SortBy(mPrimary, true);
    }
    SendNotification(kUINotifySorted, this);
}

void UIDataSource::SortBy(const SortKey& key, bool stable) {
    if (key.kind < kSortText || key.kind > kSortFloat) {
        return;
    }
    if (key.order != kSortAscending && key.order != kSortDescending) {
        return;
    }
    // A missing or malformed number sorts as 0.
    struct Entry {
        std::u16string text;
        double number = 0.0;
        UIData* record = nullptr;
    };
    // Each value is read once here instead of at every comparison. The plain record pointers stay
    // good because the list keeps its references meanwhile.
    std::vector<Entry> entries;
    entries.reserve(mChildren.size());
    for (const UIRef<UIData>& child : mChildren) {
        Entry entry;
        entry.record = child.Get();
        if (key.kind == kSortText) {
            (void)child->GetProperty(key.property, entry.text);
        } else if (key.kind == kSortInteger) {
            int32_t value = 0;
            entry.number = child->GetPropertyLong(key.property, value) ? value : 0;
        } else {
            float value = 0.0f;
            entry.number = child->GetPropertyFloat(key.property, value) ? value : 0.0f;
        }
        entries.push_back(std::move(entry));
    }
    const bool ascending = key.order == kSortAscending;
    const bool text = key.kind == kSortText;
    // Descending swaps the operands instead of negating the result: equal keys must compare false
    // both ways, as the sort functions require and as the stable pass needs to keep ties in order.
    auto less = [ascending, text](const Entry& a, const Entry& b) {
        const Entry& first = ascending ? a : b;
        const Entry& second = ascending ? b : a;
        // Text compares by UTF-16 code unit, so ascending order puts "10" before "9"; the number
        // kinds put 9 first.
        return text ? first.text < second.text : first.number < second.number;
    };
    if (stable) {
        std::stable_sort(entries.begin(), entries.end(), less);
    } else {
        std::sort(entries.begin(), entries.end(), less);
    }
    // Before step i the places below i are final, so each record is taken from place i or later.
    for (size_t i = 0; i < entries.size(); ++i) {
        (void)MoveChildToIndex(entries[i].record, static_cast<int32_t>(i));
    }
}

// In A B C D, moving A to 2 gives B C A D, and moving it to 3 puts it last.
bool UIDataSource::MoveChildToIndex(UIData* record, int32_t index) {
    const int32_t from = IndexOf(record);
    if (from < 0) {
        return false;
    }
    // The position counts in the list without the record.
    UIMoveEntry(mChildren, from, static_cast<int32_t>(PositionOrEnd(index, mChildren.size() - 1)));
    return true;
}
