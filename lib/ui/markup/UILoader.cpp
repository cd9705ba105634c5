/*
 * Builds a tree of UI objects from markup resources. Load calls LoadResource, which guards against
 * cycles and repeats, reads the text and hands it to ParseResource; that turns tokens into objects
 * through CreateObjectFromToken, and an include goes back to LoadResource. mContainers holds the
 * open elements and is shared by nested resources, so included markup lands inside the element
 * around it. mMade keeps each created object alive during a load, so Load must take its own
 * references before ReleaseMade runs.
 */
#include "ui/markup/UILoader.h"

#include <algorithm>
#include <vector>

#include "platform/os/File.h"
#include "ui/UILog.h"
#include "ui/UIPage.h"
#include "ui/markup/UIToken.h"
#include "ui/templates/UITemplate.h"
#include "ui/widgets/UIUnknown.h"

namespace {

constexpr std::string_view kIncludeTag = "include";
constexpr std::string_view kTemplateTag = "template";
constexpr std::string_view kNameAttribute = "name";

}  // namespace

UILoader::UILoader(std::string contentRoot) : mContentRoot(std::move(contentRoot)) {
    RegisterStandardTags();
}

UILoader::~UILoader() {
    // Called explicitly to get its newest-first order instead of leaving the order to the vector's
    // destructor.
    ReleaseMade();
}

void UILoader::RegisterTag(std::string_view tag, const UILoaderExtension& creator) {
    const auto found = mTags.find(tag);
    if (found != mTags.end()) {
        // The address is stored, not a copy, so the creator must outlive its registration.
        // Registering a tag again replaces the earlier creator.
        found->second = &creator;
        return;
    }
    mTags.emplace(std::string(tag), &creator);
}

const UILoaderExtension* UILoader::FindTag(std::string_view tag) const {
    const auto found = mTags.find(tag);
    return found != mTags.end() ? found->second : nullptr;
}

UIRef<UIPage> UILoader::Load(std::string_view name, UIBaseObject* defaultParent) {
    mDefaultParent = defaultParent;
    mGivenToParent.clear();
    UIObjectList list;
    // mGivenToParent lists just the children that this load added, so others the parent had are
    // left alone.
    if (!LoadResource(std::string(name), list) && defaultParent != nullptr) {
        // Bad markup never changes what was loaded before: the parent gets
        // back the children it had.
        for (UIBaseObject* object : mGivenToParent) {
            (void)defaultParent->RemoveChild(object);
        }
    }
    UIRef<UIPage> page;
    for (UIBaseObject* object : list) {
        if (object->IsA(UITypeId::Page)) {
            // Takes a reference before ReleaseMade drops the loader's own; the list holds plain
            // pointers and keeps nothing alive.
            page.Reset(static_cast<UIPage*>(object));
            break;
        }
    }
    mGivenToParent.clear();
    ReleaseMade();
    return page;
}

bool UILoader::Load(std::string_view name, UIBaseObject* defaultParent, ObjectRefs& out) {
    mDefaultParent = defaultParent;
    mGivenToParent.clear();
    UIObjectList list;
    const bool loaded = LoadResource(std::string(name), list);
    if (!loaded && defaultParent != nullptr) {
        for (UIBaseObject* object : mGivenToParent) {
            (void)defaultParent->RemoveChild(object);
        }
    }
    // Objects are appended to what out already holds, after a failed load too, and must be
    // referenced here before ReleaseMade.
    for (UIBaseObject* object : list) {
        out.emplace_back(object);
    }
    mGivenToParent.clear();
    ReleaseMade();
    return loaded;
}

bool UILoader::IsAcceptableResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') {
        return false;
    }
    // A drive letter: "C:x.ui" is relative to a drive's current folder.
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
        return false;
    }
    // Refused anywhere in the name, so "a..b.ui" fails as well as "..".
    if (name.find("..") != std::string_view::npos) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and be
        // refused as control characters. Separators are refused at any position, so "menu.ui"
        // passes and "sub/menu.ui" does not.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}

bool UILoader::LoadResource(const std::string& name, UIObjectList& list) {
    UILog& log = UILog::Get();
    // Must come before the mLoaded test: a resource still being parsed is in both lists, and a
    // cycle would otherwise pass as already loaded.
    if (std::find(mIncludeStack.begin(), mIncludeStack.end(), name) != mIncludeStack.end()) {
        log << " :: Circular include of resource '" << UILog::Printable(name)
            << "'.  Include stack was:\n";
        for (auto entry = mIncludeStack.rbegin(); entry != mIncludeStack.rend(); ++entry) {
            log << "   " << UILog::Printable(*entry) << '\n';
        }
        return false;
    }
    // Including a resource a second time succeeds without creating its objects again.
    if (std::find(mLoaded.begin(), mLoaded.end(), name) != mLoaded.end()) {
        return true;
    }
    // Refused before anything is read, and not remembered as loaded, so a
    // second include of the name is refused again.
    if (!IsAcceptableResourceName(name)) {
        log << " :: Could not access resource " << UILog::Printable(name) << '\n';
        return false;
    }
    // Recorded before parsing so that includes inside this resource see it. Each return below has
    // to pop the stack again.
    mIncludeStack.push_back(name);
    mLoaded.push_back(name);

    std::string text;
    if (!ReadResource(name, text)) {
        log << " :: Could not access resource " << UILog::Printable(name) << '\n';
        mIncludeStack.pop_back();
        return false;
    }
    const bool parsed = ParseResource(text, list);
    mIncludeStack.pop_back();
    if (!parsed) {
        log << " :: Failed to load data from resource: " << UILog::Printable(name) << '\n';
    }
    return parsed;
}

bool UILoader::ReadResource(const std::string& name, std::string& text) {
    const std::optional<std::string> path = platform::os::FindContentPath(mContentRoot, name);
    if (!path) {
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!platform::os::ReadWholeFile(*path, bytes)) {
        return false;
    }
    // The text ends at the first zero byte; without one, find gives the end and the whole file is
    // used.
    const auto zero = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    text.assign(bytes.begin(), zero);
    return true;
}

bool UILoader::ParseResource(std::string_view text, UIObjectList& list) {
    UILog& log = UILog::Get();
    bool insideInclude = false;
    size_t position = 0;
    UIToken token;
    std::string error;
    while (position < text.size()) {
        if (!token.Read(text, position, error)) {
            // A false result with an empty error means there is no token to handle, not a failure,
            // so reading goes on from the new position.
            if (!error.empty()) {
                log << " :: Bad data at position " << static_cast<int>(position) << '\n';
                log << " :: " << error << '\n';
                return false;
            }
            continue;
        }
        UIBaseObject* innermost = mContainers.empty() ? nullptr : mContainers.back().object;
        // Inside a template the tokens are stored instead of being turned into objects. This comes
        // before the include test, so an include in a template is recorded and not loaded here.
        // The first closing template tag ends it.
        if (innermost != nullptr && innermost->IsA(UITypeId::Template)) {
            if (token.isClosing &&
                UIUtils::EqualsNoCase(UIUtils::WideToNarrow(token.name), kTemplateTag)) {
                mContainers.pop_back();
            } else {
                static_cast<UITemplate*>(innermost)->AddToken(token);
            }
            continue;
        }
        if (!token.isText && (token.isOpen || token.isClosing) &&
            UIUtils::EqualsNoCase(UIUtils::WideToNarrow(token.name), kIncludeTag)) {
            // The tag itself creates nothing; it only marks the text that follows as a resource
            // name.
            insideInclude = !token.isClosing;
            continue;
        }
        if (token.isText && insideInclude) {
            const std::string included = UIUtils::WideToNarrow(token.name);
            // The same list is passed on, so top-level objects of the included resource join those
            // of this one.
            if (!LoadResource(included, list)) {
                log << " :: Failed to load data from included resource: "
                    << UILog::Printable(included) << '\n';
                return false;
            }
            continue;
        }
        UIBaseObject* object = nullptr;
        if (!CreateObjectFromToken(token, object)) {
            log << " :: Failed to load from token:\n" << token.name << '\n';
            return false;
        }
        // Set only for an object made outside any container, so the list holds roots; nested
        // objects are reached through their parents.
        if (object != nullptr) {
            list.push_back(object);
        }
    }
    // This resource is still on the stack, so a size of 1 means the outermost one. Included
    // resources skip this step: their open containers may belong to the resource around them, and
    // linking waits until all objects exist.
    if (mIncludeStack.size() <= 1) {
        LogOpenContainers();
        UIBaseObject::LinkPass pass;
        for (UIBaseObject* object : list) {
            pass.Link(*object);
        }
    }
    return true;
}

void UILoader::LogOpenContainers() {
    UILog& log = UILog::Get();
    while (!mContainers.empty()) {
        log << " :: End of file encountered, container '" << mContainers.back().name
            << "' was not closed\n";
        mContainers.pop_back();
    }
}

// Returns false only when nesting is too deep, which stops the load. Stray text, unmatched closing
// tags and failed creations are logged and parsing goes on.
bool UILoader::CreateObjectFromToken(const UIToken& token, UIBaseObject*& object) {
    object = nullptr;
    UILog& log = UILog::Get();
    if (token.isText) {
        if (mContainers.empty()) {
            log << "Encountered data outside of container tags\n";
            return true;
        }
        const Container& container = mContainers.back();
        if (container.object == nullptr) {
            if (container.name.empty()) {
                log << "Warning: Encountered data '" << token.name
                    << "' in unnamed container of type '" << container.type
                    << "', the container failed to create so the contained data will be "
                       "ignored.\n";
            } else {
                log << "Warning: Encountered data '" << token.name << "' in container '"
                    << container.name
                    << "', the container failed to create so the contained data will be "
                       "ignored.\n";
            }
            return true;
        }
        TakeText(*container.object, token.name);
        return true;
    }
    if (token.isClosing) {
        const std::string tag = UIUtils::WideToNarrow(token.name);
        if (mContainers.empty()) {
            log << "Encountered unmatched end of container\n";
            return true;
        }
        const Container& container = mContainers.back();
        // The comparison is exact, case included. A closing tag that does not match leaves the
        // container open, so the right one can still close it later.
        if (container.type == tag) {
            mContainers.pop_back();
            return true;
        }
        log << "Encountered </" << tag << "> which does not close open container '"
            << container.name << "' of type " << container.type << '\n';
        return true;
    }
    // Only tags that open a container are limited; an element without contents adds no depth and
    // is still accepted at the limit.
    if (token.isOpen && mContainers.size() >= kMaxOpenContainers) {
        log << "Containers nested deeper than " << static_cast<int>(kMaxOpenContainers)
            << " at tag '" << token.name << "'\n";
        return false;
    }
    CreateElement(token, object);
    return true;
}

void UILoader::CreateElement(const UIToken& token, UIBaseObject*& object) {
    UILog& log = UILog::Get();
    const std::string tag = UIUtils::WideToNarrow(token.name);
    std::string name;
    const auto nameAttribute = token.attributes.find(std::string(kNameAttribute));
    if (nameAttribute != token.attributes.end()) {
        name = UIUtils::WideToNarrow(nameAttribute->second);
    }

    UIRef<UIBaseObject> made;
    if (const UILoaderExtension* creator = FindTag(tag)) {
        made = creator->Create();
    } else {
        // An unregistered tag becomes a placeholder that remembers its tag name, so its attributes
        // and children still have an object to go to.
        UIRef<UIUnknown> unknown = MakeUIRef<UIUnknown>();
        unknown->SetTypeName(tag);
        made = std::move(unknown);
    }
    if (!made) {
        log << "Creation of object having type '" << tag << "' failed\n";
        // The empty entry lets the matching closing tag find its partner, and whatever lies
        // between is ignored with a warning.
        if (token.isOpen) {
            mContainers.push_back({nullptr, tag, name});
        }
        return;
    }
    UIBaseObject* created = made.Get();
    // From here mMade owns the object, so it survives the rest of the load even if no parent
    // accepts it.
    mMade.push_back(std::move(made));

    created->SetName(name);
    // The parent link comes before any property, so that properties naming
    // other objects by relative paths resolve against the container.
    if (mContainers.empty()) {
        object = created;
        created->SetParent(mDefaultParent);
    } else {
        created->SetParent(mContainers.back().object);
    }
    // Properties are set before AttachObject, so the parent receives a child that already has its
    // attributes.
    for (const auto& [attribute, value] : token.attributes) {
        (void)created->SetGivenProperty(attribute, value);
    }
    (void)AttachObject(token, created);
    // Pushed last because AttachObject takes the innermost container as the parent; pushed
    // earlier, the object would be added to itself.
    if (token.isOpen) {
        mContainers.push_back({created, tag, name});
    }
}

bool UILoader::AttachObject(const UIToken& token, UIBaseObject* object) {
    if (mContainers.empty()) {
        if (mDefaultParent == nullptr) {
            return false;
        }
        // Only a child the parent accepted is recorded, so undoing a failed load does not remove
        // one that was never added.
        if (mDefaultParent->AddChild(object)) {
            mGivenToParent.push_back(object);
        }
        return true;
    }
    const Container& container = mContainers.back();
    UILog& log = UILog::Get();
    if (container.object == nullptr) {
        log << "Warning: Encountered tag '" << token.name << "' in container '" << container.name
            << "', the container failed to create so the contained object will be ignored.\n";
        return true;
    }
    if (!container.object->AddChild(object)) {
        log << "Encountered tag in tag '" << container.name
            << "', tags of that type cannot contain other tags\n";
        return false;
    }
    return true;
}

// Clears the object but keeps the entry, so the closing tag still matches; later contents are
// treated as in a container that failed to create.
void UILoader::AbandonInnermostContainer() {
    if (!mContainers.empty()) {
        mContainers.back().object = nullptr;
    }
}

void UILoader::Discard(UIBaseObject* object) {
    // Searched from the newest end, and nothing happens if the object is not found. Only the
    // loader's reference is dropped; mContainers is not updated here.
    for (auto entry = mMade.rbegin(); entry != mMade.rend(); ++entry) {
        if (entry->Get() == object) {
            // A reverse iterator's base is one past its element, so stepping on by one first gives
            // the forward iterator to this same entry.
            mMade.erase(std::next(entry).base());
            return;
        }
    }
}

void UILoader::ReleaseMade() {
    // Newest first, so contents go before the containers that held them.
    while (!mMade.empty()) {
        // Moved out before the pop, so if this was the last reference the object is destroyed at
        // the end of the pass, when mMade no longer contains it.
        UIRef<UIBaseObject> last = std::move(mMade.back());
        mMade.pop_back();
    }
}
