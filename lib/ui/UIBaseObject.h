#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UIRef.h"
#include "ui/UITypeIds.h"
#include "ui/UITypes.h"
#include "ui/UIUtils.h"

class UIBaseObject;

// Property names, ordered and compared without regard to A-Z case: a name
// occurs once whatever its case.
using UIPropertyNameSet = std::set<std::string, UINameLess>;
using UIObjectList = std::vector<UIBaseObject*>;

// The root of the UI object model: a reference-counted object with a name, a
// parent link, a type id and named 16-bit text properties.  A class parses
// its own property names into members and passes every other name to its
// base, which keeps it as free text, so markup may carry properties that
// screens read later.  Children are held by the containers (namespaces,
// pages, data sources); the base defines their protocol only.
class UIBaseObject {
public:
    // Move codes of CanMoveChild and MoveChild.
    enum MoveCode : int32_t {
        kMoveUp = 0,
        kMoveDown = 1,
        kMoveToFront = 2,
        kMoveToBack = 3,
    };

    UIBaseObject() = default;
    UIBaseObject(const UIBaseObject&) = delete;
    UIBaseObject& operator=(const UIBaseObject&) = delete;
    // Cancels the running effectors aimed at this object.
    virtual ~UIBaseObject() = 0;

    virtual bool IsA(int32_t typeId) const { return UITypeTable::IsA(TypeId(), typeId); }
    virtual const char* GetTypeName() const { return UITypeTable::TypeName(TypeId()); }
    // A new default object of the same class: no properties, no children.
    virtual UIRef<UIBaseObject> Clone() const = 0;
    // Deletes the object (the last Detach calls it).
    virtual void Destroy();
    // The holder argument is not used; it names who takes the reference.
    virtual void Attach(const void* holder = nullptr);
    virtual void Detach(const void* holder = nullptr);
    // Inserts the built-in names ("Name" here), then every stored name.
    virtual void GetPropertyNames(UIPropertyNameSet& names) const;
    // Erases a stored property; a name that is not stored is ignored.
    virtual void RemoveProperty(std::string_view name);
    // "/", "../" and "parent." prefixes climb; "Name" renames; any other name
    // is stored (an empty value removes it).  Classes handle their built-in
    // names first and pass the rest here.
    [[nodiscard]] virtual bool SetProperty(std::string_view name, const std::u16string& value);
    // The same prefixes; false (output unchanged) for a name that is neither
    // built in nor stored.
    [[nodiscard]] virtual bool GetProperty(std::string_view name, std::u16string& out) const;
    virtual void ResetLocalizedStrings() {}
    virtual void CopyPropertiesFrom(const UIBaseObject& source);
    [[nodiscard]] virtual bool AddChild(UIBaseObject* child);
    [[nodiscard]] virtual bool RemoveChild(UIBaseObject* child);
    virtual void SelectChild(UIBaseObject* child) { (void)child; }
    // A direct child by name, or a descendant by a dotted name.
    virtual UIBaseObject* GetChild(std::string_view name) const;
    virtual void GetChildren(UIObjectList& out) const { (void)out; }
    virtual int32_t GetChildCount() const { return 0; }
    virtual void ClearCache() {}
    virtual bool CanMoveChild(const UIBaseObject* child, int32_t code) const;
    [[nodiscard]] virtual bool MoveChild(UIBaseObject* child, int32_t code);
    // After loading: applies again, in name order, every built-in property
    // that was kept as text (a path to an object that did not exist yet) and
    // every one that markup or a copy gave (SetGivenProperty), so what those
    // texts set is settled once the whole tree exists.  A built-in property
    // nothing gave keeps the value it has: reading it back as text and
    // setting that again would leave it as it is.
    virtual void Link();
    // SetProperty for a text that markup, a template or a copy gives: Link
    // applies it again.  NoteGivenProperty records that for a property that
    // was given by other means (an element's text content).
    [[nodiscard]] bool SetGivenProperty(std::string_view name, const std::u16string& value);
    void NoteGivenProperty(std::string_view name);
    // While one is alive on this thread, Link applies every built-in property
    // again, given or not: the whole-tree refresh that shows what the given
    // ones alone must come to.
    class LinkEveryBuiltInName {
    public:
        LinkEveryBuiltInName();
        ~LinkEveryBuiltInName();
        LinkEveryBuiltInName(const LinkEveryBuiltInName&) = delete;
        LinkEveryBuiltInName& operator=(const LinkEveryBuiltInName&) = delete;
    };
    // One after-load pass over a loaded list: an object whose Link already
    // ran in the pass (called by its container) is not linked again when the
    // list reaches it.  Passes nest; the innermost open one records.
    class LinkPass {
    public:
        LinkPass();
        ~LinkPass();
        LinkPass(const LinkPass&) = delete;
        LinkPass& operator=(const LinkPass&) = delete;
        // Links the object unless its Link already ran in this pass.
        void Link(UIBaseObject& object);

    private:
        friend class UIBaseObject;
        // Objects carry the serial of the pass that linked them, so a pass
        // keeps no list of its own.
        uint32_t mSerial;
        LinkPass* mOuter;
    };
    // Deep copy: clone, properties, then a Duplicate of every child.
    virtual UIRef<UIBaseObject> Duplicate() const;

    // A property whose value is never written to a log (a password a text
    // entry wrote back into a record).
    virtual bool IsSecretProperty(std::string_view name) const {
        (void)name;
        return false;
    }

    // The class's row of the type table; classes of other subsystems that
    // keep their base's id override GetTypeName instead.
    virtual int32_t TypeId() const { return UITypeId::BaseObject; }

    const std::string& GetName() const { return mName; }
    void SetName(std::string_view name) { mName = name; }
    UIBaseObject* GetParent() const { return mParent; }
    // Set and cleared only by the container that holds the object.
    void SetParent(UIBaseObject* parent) { mParent = parent; }
    int32_t GetRefCount() const { return mRefCount; }
    bool HasPropertyMap() const { return mProperties != nullptr; }

    [[nodiscard]] bool GetPropertyNarrow(std::string_view name, std::string& out) const;
    [[nodiscard]] bool GetPropertyBoolean(std::string_view name, bool& out) const;
    [[nodiscard]] bool GetPropertyLong(std::string_view name, int32_t& out) const;
    [[nodiscard]] bool GetPropertyInteger(std::string_view name, int32_t& out) const;
    [[nodiscard]] bool GetPropertyFloat(std::string_view name, float& out) const;
    [[nodiscard]] bool GetPropertyPoint(std::string_view name, UIPoint& out) const;
    [[nodiscard]] bool GetPropertyColor(std::string_view name, UIColor& out) const;
    bool HasProperty(std::string_view name) const;

    // The topmost object (this one when it has no parent).
    UIBaseObject* GetRoot() const;
    // The nearest proper ancestor of that type, or null.
    UIBaseObject* GetParentOfType(int32_t typeId) const;
    UIBaseObject* GetParentWidget() const { return GetParentOfType(UITypeId::Widget); }
    // "this", a name or a dotted chain of names found below this object or
    // below its nearest ancestor that has it; a leading "/" looks below the
    // root only.
    UIBaseObject* GetObjectFromPath(std::string_view path) const;
    UIBaseObject* GetObjectFromPathTyped(std::string_view path, int32_t typeId) const;
    // The path by which GetObjectFromPath called on this object finds target.
    void GetPathTo(const UIBaseObject* target, std::string& out) const;
    // The same path, widened as property texts are.
    void GetPathToWide(const UIBaseObject* target, std::u16string& out) const;
    bool NameEquals(std::string_view name) const;
    // The name is exactly n characters long and equals text's first n.
    bool NameEqualsPrefix(std::string_view text, size_t n) const;
    // Deep copy that resolves relative paths as the source does.
    UIRef<UIBaseObject> DuplicateObject() const;

    // Writes "Error: '<path from the root>':<message>" to the UI log and,
    // with an item, a dump of the item's properties.
    static void LogObjectError(const UIBaseObject& object, std::string_view message,
                               const UIBaseObject* item);

protected:
    // The steps of the base's SetProperty and GetProperty after the prefixes:
    // the name, then the stored text.
    bool SetOwnProperty(std::string_view name, const std::u16string& value);
    bool GetOwnProperty(std::string_view name, std::u16string& out) const;
    // Stores or erases text under a name, without any virtual step.
    void StoreProperty(std::string_view name, const std::u16string& value);
    void EraseStoredProperty(std::string_view name);
    bool FindStoredProperty(std::string_view name, std::u16string& out) const;
    using PropertyMap = std::map<std::string, std::u16string, UINameLess>;
    const PropertyMap* StoredProperties() const { return mProperties.get(); }

private:
    // The class's built-in property names in set order (stored names left
    // out) with their positions by name, collected once per class.
    struct BuiltInNames;
    const BuiltInNames& ClassBuiltIns();
    // Sets the bit of every built-in name kept as text past the name at
    // position `after` (all of them when `after` is past the last name).
    void MarkKeptBuiltIns(const BuiltInNames& builtIns, size_t after, uint64_t* bits) const;
    // The object a prefixed name addresses, with the rest of the name; null
    // when it climbs past the top.  Returns false for an unprefixed name.
    bool ResolvePrefix(std::string_view name, const UIBaseObject*& target,
                       std::string_view& rest) const;

    // Wide enough that a style shared by thousands of widgets never wraps.
    int32_t mRefCount = 0;
    std::string mName;
    UIBaseObject* mParent = nullptr;
    std::unique_ptr<PropertyMap> mProperties;
    // The class's names, once an object asked for them, and a bit per name
    // that markup or a copy gave: in the object for the classes there are
    // (up to 256 names), beside it for a larger one.
    static constexpr size_t kGivenInlineWords = 4;
    const BuiltInNames* mBuiltIns = nullptr;
    uint64_t mGivenInline[kGivenInlineWords] = {};
    std::unique_ptr<uint64_t[]> mGivenMore;
    bool mAnyGiven = false;
    uint64_t* GivenWords() { return mGivenMore ? mGivenMore.get() : mGivenInline; }
    // The serial of the last link pass that linked this object (LinkPass).
    uint32_t mLinkedInPass = 0;
};

// The object as the UI class T (or one derived from it), or null (also for
// null): T's own type id, tested by IsA, for a caller that knows the class.
template <class T>
T* As(UIBaseObject* object) {
    return object != nullptr && object->IsA(T::kUITypeId) ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* As(const UIBaseObject* object) {
    return object != nullptr && object->IsA(T::kUITypeId) ? static_cast<const T*>(object) : nullptr;
}
