#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ui/UIBaseObject.h"
#include "ui/markup/UILoaderExtension.h"

class UIPage;
class UIToken;

// Turns UI markup into trees of UI objects: one object per element through
// the tag registry, attributes as properties, elements nested as objects,
// include elements followed into other resources, template content kept as
// tokens and text handed to the widgets that take text.  Structural problems
// are logged to the UI log and loading goes on; unreadable resources,
// malformed markup and failed includes abort the load.
//
// The loader holds a reference on every object it makes until the load ends
// (Load returns, or the loader goes): whatever then has no other holder (a
// top-level object nobody took, the content of a failed container, a child
// its container refused) is destroyed with it instead of leaking.
//
// Resources are read below one content folder, and a resource name is
// checked before anything is opened: no empty or absolute name, drive
// letter, "..", '/', '\' or control character, so markup never reaches a
// file outside that folder.
class UILoader {
public:
    using ObjectRefs = std::vector<UIRef<UIBaseObject>>;

    // Containers open at once.  Objects nest as deep as their elements, and
    // linking and destroying a tree walk it recursively, so a deeper element
    // is refused (and the parse fails) instead of running out of stack.
    static constexpr size_t kMaxOpenContainers = 8192;

    // Registers the standard tags; resources are read below contentRoot.
    explicit UILoader(std::string contentRoot = ".");
    virtual ~UILoader();
    UILoader(const UILoader&) = delete;
    UILoader& operator=(const UILoader&) = delete;

    // A tag equal to a registered one without regard to case replaces its
    // creator (the first spelling stays the key); the creator must outlive
    // the loader.
    void RegisterTag(std::string_view tag, const UILoaderExtension& creator);
    // The creator registered for a tag, compared without case; null if none.
    const UILoaderExtension* FindTag(std::string_view tag) const;

    // Loads the resource with its includes.  Top-level objects go under the
    // default parent when one is given.  Returns the first page among the
    // top-level objects, or null.  A failed load takes back the objects it
    // gave the default parent, does not link what it made, and still returns
    // the first page made before the failure.
    UIRef<UIPage> Load(std::string_view name, UIBaseObject* defaultParent);
    // The same, handing every top-level object to the caller; false when the
    // load failed.
    [[nodiscard]] bool Load(std::string_view name, UIBaseObject* defaultParent, ObjectRefs& out);

    // Include-checked read and parse of one resource; top-level objects are
    // appended to the list.
    [[nodiscard]] virtual bool LoadResource(const std::string& name, UIObjectList& list);
    // Parses a whole text; top-level objects are appended to the list.
    [[nodiscard]] virtual bool ParseResource(std::string_view text, UIObjectList& list);
    // Handles one token: text, closing tag or element.  A top-level element's
    // object comes back in `object` (the loader holds it); null otherwise.
    // False only for an open element past kMaxOpenContainers.
    [[nodiscard]] virtual bool CreateObjectFromToken(const UIToken& token, UIBaseObject*& object);
    // Reads a resource's whole text (up to a first zero byte); the client's
    // loader reads from its asset database instead.
    [[nodiscard]] virtual bool ReadResource(const std::string& name, std::string& text);
    [[nodiscard]] bool ReadFile(const std::string& name, std::string& text) {
        return ReadResource(name, text);
    }
    // Puts a new object into the innermost container, or under the default
    // parent when no container is open.
    virtual bool AttachObject(const UIToken& token, UIBaseObject* object);

    // The innermost open container's object is treated as failed from now
    // on: what the element still holds is made, warned about and left
    // without a container (a template's top level uses it for elements that
    // are no widgets).
    void AbandonInnermostContainer();
    // Lets go of an object this loader made at once (it is destroyed unless
    // someone else holds it).
    void Discard(UIBaseObject* object);
    // Lets go of every object made so far.
    void ReleaseMade();

    const std::string& GetContentRoot() const { return mContentRoot; }
    size_t GetOpenContainerCount() const { return mContainers.size(); }

    // The rule every resource name passes before it is read.
    static bool IsAcceptableResourceName(std::string_view name);

protected:
    UIBaseObject* GetDefaultParent() const { return mDefaultParent; }

private:
    struct Container {
        UIBaseObject* object;  // null when the element's object failed
        std::string type;
        std::string name;
    };

    void RegisterStandardTags();
    void TakeText(UIBaseObject& container, const std::u16string& text) const;
    void CreateElement(const UIToken& token, UIBaseObject*& object);
    void LogOpenContainers();

    std::string mContentRoot;
    std::map<std::string, const UILoaderExtension*, UINameLess> mTags;
    // Innermost last.
    std::vector<std::string> mIncludeStack;
    std::vector<std::string> mLoaded;
    std::vector<Container> mContainers;
    UIBaseObject* mDefaultParent = nullptr;
    // What the loader made, held until the load ends.
    ObjectRefs mMade;
    // Top-level objects the default parent accepted during this load.
    UIObjectList mGivenToParent;
};
