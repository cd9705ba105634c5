#include "ui/UIBaseObject.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "core/FileLocal.h"
#include "core/RefPtr.h"
#include "ui/UILog.h"
#include "ui/UIManager.h"

namespace {

constexpr std::string_view kRootPrefix = "/";
constexpr std::string_view kParentPrefix = "../";
constexpr std::string_view kParentWordPrefix = "parent.";

namespace FILE_LOCAL {

// The after-load pass open on this thread, if any.
thread_local UIBaseObject::LinkPass* openPass = nullptr;
// Open LinkEveryBuiltInName guards on this thread.
thread_local int everyBuiltInName = 0;
// The serial of the last link pass opened on this thread.
thread_local uint32_t passSerial = 0;

}  // namespace FILE_LOCAL
}  // namespace

UIBaseObject::~UIBaseObject() {
    mProperties.reset();
    if (UIManager* manager = UIManager::Find()) {
        manager->ForgetObject(this);
    }
    mParent = nullptr;
}

void UIBaseObject::Destroy() {
    // Counted through Attach/Detach like the transport's objects, and
    // destroyed the same way when the last holder lets go.
    RefPtr<UIBaseObject>::DestroyLast(this);
}

void UIBaseObject::Attach(const void* holder) {
    (void)holder;
    ++mRefCount;
}

void UIBaseObject::Detach(const void* holder) {
    (void)holder;
    if (--mRefCount == 0) {
        Destroy();
    }
}

void UIBaseObject::GetPropertyNames(UIPropertyNameSet& names) const {
    names.insert("Name");
    if (mProperties) {
        for (const auto& entry : *mProperties) {
            names.insert(entry.first);
        }
    }
}

void UIBaseObject::RemoveProperty(std::string_view name) {
    EraseStoredProperty(name);
}

bool UIBaseObject::ResolvePrefix(std::string_view name, const UIBaseObject*& target,
                                 std::string_view& rest) const {
    // Every property call of every class ends here: most names start with
    // none of the prefixes' first letters.
    if (name.empty() || (name[0] != '/' && name[0] != '.' && name[0] != 'p' && name[0] != 'P')) {
        return false;
    }
    if (UIUtils::StartsWithNoCase(name, kRootPrefix)) {
        target = GetRoot();
        rest = name.substr(kRootPrefix.size());
        return true;
    }
    for (std::string_view prefix : {kParentPrefix, kParentWordPrefix}) {
        if (UIUtils::StartsWithNoCase(name, prefix)) {
            target = mParent;
            rest = name.substr(prefix.size());
            return true;
        }
    }
    return false;
}

bool UIBaseObject::SetProperty(std::string_view name, const std::u16string& value) {
    const UIBaseObject* target = nullptr;
    std::string_view rest;
    if (ResolvePrefix(name, target, rest)) {
        // The object addressed is one of this object's own tree.
        return target != nullptr && const_cast<UIBaseObject*>(target)->SetProperty(rest, value);
    }
    return SetOwnProperty(name, value);
}

bool UIBaseObject::GetProperty(std::string_view name, std::u16string& out) const {
    const UIBaseObject* target = nullptr;
    std::string_view rest;
    if (ResolvePrefix(name, target, rest)) {
        return target != nullptr && target->GetProperty(rest, out);
    }
    return GetOwnProperty(name, out);
}

bool UIBaseObject::SetOwnProperty(std::string_view name, const std::u16string& value) {
    if (UIUtils::EqualsNoCase(name, "Name")) {
        mName = UIUtils::WideToNarrow(value);
        return true;
    }
    if (value.empty()) {
        RemoveProperty(name);
        return true;
    }
    StoreProperty(name, value);
    return true;
}

bool UIBaseObject::GetOwnProperty(std::string_view name, std::u16string& out) const {
    if (UIUtils::EqualsNoCase(name, "Name")) {
        out = UIUtils::NarrowToWide(mName);
        return true;
    }
    return FindStoredProperty(name, out);
}

void UIBaseObject::StoreProperty(std::string_view name, const std::u16string& value) {
    if (!mProperties) {
        mProperties = std::make_unique<PropertyMap>();
    }
    // An entry found without regard to case keeps the name as first stored.
    auto entry = mProperties->find(name);
    if (entry == mProperties->end()) {
        mProperties->emplace(std::string(name), value);
    } else {
        entry->second = value;
    }
}

void UIBaseObject::EraseStoredProperty(std::string_view name) {
    if (!mProperties) {
        return;
    }
    auto entry = mProperties->find(name);
    if (entry != mProperties->end()) {
        mProperties->erase(entry);
    }
}

bool UIBaseObject::FindStoredProperty(std::string_view name, std::u16string& out) const {
    if (!mProperties) {
        return false;
    }
    auto entry = mProperties->find(name);
    if (entry == mProperties->end()) {
        return false;
    }
    out = entry->second;
    return true;
}

void UIBaseObject::CopyPropertiesFrom(const UIBaseObject& source) {
    UIPropertyNameSet names;
    source.GetPropertyNames(names);
    for (const std::string& name : names) {
        std::u16string value;
        if (!source.GetProperty(name, value)) {
            value.clear();
        }
        (void)SetGivenProperty(name, value);
    }
}

bool UIBaseObject::AddChild(UIBaseObject* child) {
    (void)child;
    return false;
}

bool UIBaseObject::RemoveChild(UIBaseObject* child) {
    (void)child;
    return false;
}

UIBaseObject* UIBaseObject::GetChild(std::string_view name) const {
    (void)name;
    return nullptr;
}

bool UIBaseObject::CanMoveChild(const UIBaseObject* child, int32_t code) const {
    (void)child;
    (void)code;
    return false;
}

bool UIBaseObject::MoveChild(UIBaseObject* child, int32_t code) {
    (void)child;
    (void)code;
    return false;
}

struct UIBaseObject::BuiltInNames {
    std::vector<std::string> names;  // set order
    UINameIndex positions;           // name -> its place in names
    size_t words = 0;                // 64-bit words of a bit per name
};

const UIBaseObject::BuiltInNames& UIBaseObject::ClassBuiltIns() {
    if (mBuiltIns != nullptr) {
        return *mBuiltIns;
    }
    // Objects of one class come in runs (a list's rows, a page's buttons):
    // the last class asked for on this thread is answered without the lock.
    thread_local const std::type_info* lastType = nullptr;
    thread_local const BuiltInNames* lastNames = nullptr;
    const std::type_info& type = typeid(*this);
    if (lastType == &type) {
        mBuiltIns = lastNames;
        return *mBuiltIns;
    }
    // Every class lists fixed rows, so its built-in names are the same for
    // all its objects: they are collected and indexed once per class, not as
    // a set per object at every load.
    static std::mutex guard;
    static std::unordered_map<std::type_index, std::unique_ptr<BuiltInNames>> byClass;
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<BuiltInNames>& entry = byClass[std::type_index(type)];
    if (!entry) {
        // Only the built-in names: the stored ones are set aside meanwhile.
        UIPropertyNameSet names;
        std::unique_ptr<PropertyMap> stored = std::move(mProperties);
        GetPropertyNames(names);
        mProperties = std::move(stored);
        auto made = std::make_unique<BuiltInNames>();
        made->names.assign(names.begin(), names.end());
        // The index points into the names, which no longer move.
        for (size_t i = 0; i < made->names.size(); ++i) {
            made->positions.Add(made->names[i], static_cast<uint32_t>(i));
        }
        made->words = (made->names.size() + 63) / 64;
        entry = std::move(made);
    }
    mBuiltIns = entry.get();
    lastType = &type;
    lastNames = mBuiltIns;
    return *mBuiltIns;
}

void UIBaseObject::NoteGivenProperty(std::string_view name) {
    const UIBaseObject* target = nullptr;
    std::string_view rest;
    if (ResolvePrefix(name, target, rest)) {
        if (target != nullptr) {
            const_cast<UIBaseObject*>(target)->NoteGivenProperty(rest);
        }
        return;
    }
    const BuiltInNames& builtIns = ClassBuiltIns();
    const uint32_t at = builtIns.positions.Find(name);
    if (at == UINameIndex::kNone) {
        return;  // free text: Link leaves it alone
    }
    if (builtIns.words > kGivenInlineWords && !mGivenMore) {
        mGivenMore = std::make_unique<uint64_t[]>(builtIns.words);
    }
    GivenWords()[at / 64] |= uint64_t{1} << (at % 64);
    mAnyGiven = true;
}

bool UIBaseObject::SetGivenProperty(std::string_view name, const std::u16string& value) {
    NoteGivenProperty(name);
    return SetProperty(name, value);
}

void UIBaseObject::MarkKeptBuiltIns(const BuiltInNames& builtIns, size_t after,
                                    uint64_t* bits) const {
    if (!mProperties) {
        return;
    }
    // The map and the names share one order, so the kept texts past a name
    // start at its upper bound.
    const bool all = after >= builtIns.names.size();
    auto entry = all ? mProperties->begin() : mProperties->upper_bound(builtIns.names[after]);
    for (; entry != mProperties->end(); ++entry) {
        const uint32_t at = builtIns.positions.Find(entry->first);
        if (at != UINameIndex::kNone && (all || at > after)) {
            bits[at / 64] |= uint64_t{1} << (at % 64);
        }
    }
}

void UIBaseObject::Link() {
    if (LinkPass* pass = FILE_LOCAL::openPass) {
        mLinkedInPass = pass->mSerial;
    }
    const BuiltInNames& builtIns = ClassBuiltIns();
    const size_t count = builtIns.names.size();
    // A bit per name to apply: the given ones and those kept as text (on
    // the stack for the classes there are, which list a few hundred names).
    constexpr size_t kInlineWords = 8;
    uint64_t inlineBits[kInlineWords] = {};
    std::vector<uint64_t> heapBits;
    uint64_t* bits = inlineBits;
    if (builtIns.words > kInlineWords) {
        heapBits.assign(builtIns.words, 0);
        bits = heapBits.data();
    }
    if (FILE_LOCAL::everyBuiltInName > 0) {
        for (size_t i = 0; i < count; ++i) {
            bits[i / 64] |= uint64_t{1} << (i % 64);
        }
    } else {
        if (mAnyGiven) {
            const uint64_t* given = GivenWords();
            std::copy(given, given + builtIns.words, bits);
        }
        MarkKeptBuiltIns(builtIns, count, bits);
    }
    std::u16string value;
    for (size_t word = 0; word < builtIns.words; ++word) {
        while (bits[word] != 0) {
            const size_t at = word * 64 + static_cast<size_t>(__builtin_ctzll(bits[word]));
            bits[word] &= bits[word] - 1;
            const std::string& name = builtIns.names[at];
            value.clear();
            if (!GetProperty(name, value)) {
                continue;
            }
            EraseStoredProperty(name);
            const size_t keptBefore = mProperties ? mProperties->size() : 0;
            (void)SetProperty(name, value);
            // A set that kept text again (its own name, or another built-in
            // name further on) leaves what lies ahead to be applied when the
            // pass gets there, as a pass over every name would find it.
            if (mProperties && mProperties->size() > keptBefore) {
                MarkKeptBuiltIns(builtIns, at, bits);
            }
        }
    }
    if (mProperties && mProperties->empty()) {
        mProperties.reset();
    }
}

UIBaseObject::LinkEveryBuiltInName::LinkEveryBuiltInName() {
    ++FILE_LOCAL::everyBuiltInName;
}

UIBaseObject::LinkEveryBuiltInName::~LinkEveryBuiltInName() {
    --FILE_LOCAL::everyBuiltInName;
}

UIBaseObject::LinkPass::LinkPass()
    : mSerial(++FILE_LOCAL::passSerial), mOuter(FILE_LOCAL::openPass) {
    // Serial 0 is no pass's: an object never linked carries it.
    if (mSerial == 0) {
        mSerial = ++FILE_LOCAL::passSerial;
    }
    FILE_LOCAL::openPass = this;
}

UIBaseObject::LinkPass::~LinkPass() {
    FILE_LOCAL::openPass = mOuter;
}

void UIBaseObject::LinkPass::Link(UIBaseObject& object) {
    // Every override runs the base Link first, so an object whose Link ran
    // carries this pass's serial, and so do the children its own Link passed
    // it to.  Linking it again would apply the same texts once more for
    // every container above it.
    if (object.mLinkedInPass != mSerial) {
        object.Link();
    }
}

UIRef<UIBaseObject> UIBaseObject::Duplicate() const {
    UIRef<UIBaseObject> clone = Clone();
    if (!clone) {
        return clone;
    }
    clone->CopyPropertiesFrom(*this);
    UIObjectList children;
    GetChildren(children);
    for (UIBaseObject* child : children) {
        UIRef<UIBaseObject> copy = child->Duplicate();
        if (copy) {
            (void)clone->AddChild(copy.Get());
        }
    }
    return clone;
}

UIRef<UIBaseObject> UIBaseObject::DuplicateObject() const {
    UIRef<UIBaseObject> clone = Clone();
    if (!clone) {
        return clone;
    }
    // Relative paths among the properties resolve from where the source sits.
    clone->mParent = mParent;
    clone->CopyPropertiesFrom(*this);
    UIObjectList children;
    GetChildren(children);
    for (UIBaseObject* child : children) {
        UIRef<UIBaseObject> copy = child->DuplicateObject();
        if (copy) {
            (void)clone->AddChild(copy.Get());
        }
    }
    clone->mParent = nullptr;
    return clone;
}

bool UIBaseObject::GetPropertyNarrow(std::string_view name, std::string& out) const {
    std::u16string value;
    if (!GetProperty(name, value)) {
        return false;
    }
    out = UIUtils::WideToNarrow(value);
    return true;
}

namespace {

template <class T, class Parser>
bool ReadTyped(const UIBaseObject& object, std::string_view name, T& out, Parser parse) {
    std::u16string value;
    return object.GetProperty(name, value) && parse(value, out);
}

}  // namespace

bool UIBaseObject::GetPropertyBoolean(std::string_view name, bool& out) const {
    return ReadTyped(*this, name, out, UIUtils::ParseBoolean);
}

bool UIBaseObject::GetPropertyLong(std::string_view name, int32_t& out) const {
    return ReadTyped(*this, name, out, UIUtils::ParseLong);
}

bool UIBaseObject::GetPropertyInteger(std::string_view name, int32_t& out) const {
    return ReadTyped(*this, name, out, UIUtils::ParseInteger);
}

bool UIBaseObject::GetPropertyFloat(std::string_view name, float& out) const {
    return ReadTyped(*this, name, out, UIUtils::ParseFloat);
}

bool UIBaseObject::GetPropertyPoint(std::string_view name, UIPoint& out) const {
    return ReadTyped(*this, name, out, UIUtils::ParsePoint);
}

bool UIBaseObject::GetPropertyColor(std::string_view name, UIColor& out) const {
    return ReadTyped(*this, name, out, UIUtils::ParseColor);
}

bool UIBaseObject::HasProperty(std::string_view name) const {
    std::u16string value;
    return GetProperty(name, value);
}

UIBaseObject* UIBaseObject::GetRoot() const {
    const UIBaseObject* object = this;
    while (object->mParent != nullptr) {
        object = object->mParent;
    }
    return const_cast<UIBaseObject*>(object);
}

UIBaseObject* UIBaseObject::GetParentOfType(int32_t typeId) const {
    for (UIBaseObject* object = mParent; object != nullptr; object = object->mParent) {
        if (object->IsA(typeId)) {
            return object;
        }
    }
    return nullptr;
}

UIBaseObject* UIBaseObject::GetObjectFromPath(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const UIBaseObject* current = this;
    while (!path.empty() && path[0] == '/') {
        current = current->GetRoot();
        path.remove_prefix(1);
    }
    for (; current != nullptr; current = current->mParent) {
        if (UIUtils::EqualsNoCase(path, "this") || current->NameEquals(path)) {
            return const_cast<UIBaseObject*>(current);
        }
        if (UIBaseObject* found = current->GetChild(path)) {
            return found;
        }
    }
    return nullptr;
}

UIBaseObject* UIBaseObject::GetObjectFromPathTyped(std::string_view path, int32_t typeId) const {
    UIBaseObject* found = GetObjectFromPath(path);
    return found != nullptr && found->IsA(typeId) ? found : nullptr;
}

void UIBaseObject::GetPathToWide(const UIBaseObject* target, std::u16string& out) const {
    std::string path;
    GetPathTo(target, path);
    out = UIUtils::NarrowToWide(path);
}

void UIBaseObject::GetPathTo(const UIBaseObject* target, std::string& out) const {
    out.clear();
    if (target == nullptr) {
        return;
    }
    out = target->mName;
    auto isProperAncestorOfTarget = [target](const UIBaseObject* object) {
        for (const UIBaseObject* up = target->mParent; up != nullptr; up = up->mParent) {
            if (up == object) {
                return true;
            }
        }
        return false;
    };
    const UIBaseObject* common = this;
    while (common != nullptr && !isProperAncestorOfTarget(common)) {
        common = common->mParent;
    }
    if (common == nullptr) {
        return;
    }
    for (const UIBaseObject* up = target->mParent; up != common; up = up->mParent) {
        out = up->mName + "." + out;
    }
    if (common->mParent == nullptr) {
        out = "/" + out;
    }
}

bool UIBaseObject::NameEquals(std::string_view name) const {
    return UIUtils::EqualsNoCase(mName, name);
}

bool UIBaseObject::NameEqualsPrefix(std::string_view text, size_t n) const {
    return mName.size() == n && n <= text.size() && UIUtils::EqualsNoCase(mName, text.substr(0, n));
}

void UIBaseObject::LogObjectError(const UIBaseObject& object, std::string_view message,
                                  const UIBaseObject* item) {
    std::string path;
    object.GetRoot()->GetPathTo(&object, path);
    UILog& log = UILog::Get();
    log << "Error: '" << path << "':" << message << "\n";
    if (item == nullptr) {
        return;
    }
    log << "Debug dump of the item:\n";
    UIPropertyNameSet names;
    item->GetPropertyNames(names);
    for (const std::string& name : names) {
        std::u16string value;
        (void)item->GetProperty(name, value);
        log << "\t" << name << " = ";
        if (item->IsSecretProperty(name)) {
            log << "<redacted>";
        } else {
            log << value;
        }
        log << "\n";
    }
}
