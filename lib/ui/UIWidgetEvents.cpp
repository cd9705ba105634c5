// UIWidget: events to listeners, scripts, effectors and sounds; cursors; drag
// and context support.
#include <algorithm>
#include <iterator>
#include <vector>

#include "ui/UICursor.h"
#include "ui/UIEffector.h"
#include "ui/UIEventCallback.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"

namespace {

// The widget gone from a callback's holders.  Widgets mostly go in the
// reverse of the order they took the callback (a page's rows as the page
// dies), so the search starts at the end.
void UIWidgetForgetHolder(std::vector<UIWidget*>& holders, const UIWidget* widget) {
    // At most one entry is erased. That is enough, because AddCallback records a widget with a
    // callback only once, however often it is added.
    const auto found = std::find(holders.rbegin(), holders.rend(), widget);
    if (found != holders.rend()) {
        // A reverse iterator's base() is the element after the one it refers to, so the step with
        // next is needed before erase. With holders {p, q, r} and a search for q, found.base() is
        // at r and next(found).base() is at q.
        holders.erase(std::next(found).base());
    }
}

// Calls one of the slots that take only the widget.
void CallSlot(UIEventCallback& callback, int32_t slot, UIWidget* widget) {
    // Listener calls that carry more than the widget have no slot here; they go out through
    // DispatchOnMessage, NotifyPropertyChanged and NotifyLinkActivated.
    switch (slot) {
        case UIWidget::kOnShow:
            callback.OnShow(widget);
            break;
        case UIWidget::kOnHide:
            callback.OnHide(widget);
            break;
        case UIWidget::kOnHoverIn:
            callback.OnHoverIn(widget);
            break;
        case UIWidget::kOnHoverOut:
            callback.OnHoverOut(widget);
            break;
        case UIWidget::kOnEnable:
            callback.OnEnable(widget);
            break;
        case UIWidget::kOnDisable:
            callback.OnDisable(widget);
            break;
        case UIWidget::kOnActivate:
            callback.OnActivate(widget);
            break;
        case UIWidget::kOnDeactivate:
            callback.OnDeactivate(widget);
            break;
        case UIWidget::kOnChildFocused:
            callback.OnChildFocused(widget);
            break;
        case UIWidget::kOnChildUnfocused:
            callback.OnChildUnfocused(widget);
            break;
        case UIWidget::kOnDragDrop:
            callback.OnDragDrop(widget);
            break;
        case UIWidget::kOnButtonPressed:
            callback.OnButtonPressed(widget);
            break;
        case UIWidget::kOnCheckboxPressed:
            callback.OnCheckboxPressed(widget);
            break;
        case UIWidget::kOnCheckboxSet:
            callback.OnCheckboxSet(widget);
            break;
        case UIWidget::kOnCheckboxUnset:
            callback.OnCheckboxUnset(widget);
            break;
        case UIWidget::kOnDropdownboxSelect:
            callback.OnDropdownboxSelect(widget);
            break;
        case UIWidget::kOnGridSelect:
            callback.OnGridSelect(widget);
            break;
        case UIWidget::kOnListboxSelect:
            callback.OnListboxSelect(widget);
            break;
        case UIWidget::kOnListboxDataChanged:
            callback.OnListboxDataChanged(widget);
            break;
        case UIWidget::kOnListboxDoubleClick:
            callback.OnListboxDoubleClick(widget);
            break;
        case UIWidget::kOnPagePacked:
            callback.OnPagePacked(widget);
            break;
        case UIWidget::kOnSliderbarChanged:
            callback.OnSliderbarChanged(widget);
            break;
        case UIWidget::kOnSliderplaneChanged:
            callback.OnSliderplaneChanged(widget);
            break;
        case UIWidget::kOnScrollbarChanged:
            callback.OnScrollbarChanged(widget);
            break;
        case UIWidget::kOnTextboxChanged:
            callback.OnTextboxChanged(widget);
            break;
        case UIWidget::kOnTextboxOverflow:
            callback.OnTextboxOverflow(widget);
            break;
        case UIWidget::kOnTextboxGotFocus:
            callback.OnTextboxGotFocus(widget);
            break;
        case UIWidget::kOnTextboxLostFocus:
            callback.OnTextboxLostFocus(widget);
            break;
        case UIWidget::kOnTabbedPaneChanged:
            callback.OnTabbedPaneChanged(widget);
            break;
        case UIWidget::kOnPopupMenuSelect:
            callback.OnPopupMenuSelect(widget);
            break;
        case UIWidget::kOnVolumePageSelect:
            callback.OnVolumePageSelect(widget);
            break;
        case UIWidget::kOnGenericSelectionChanged:
            callback.OnGenericSelectionChanged(widget);
            break;
        // A number without a case, such as 12 or 30, reaches no listener. SendCallback still goes
        // on to the event's script and effector.
        default:
            break;
    }
}

// The effector a property of the object names, resolved from `from`.
UIEffector* EffectorOf(const UIBaseObject* object, const std::string& property,
                       const UIBaseObject& from) {
    // The property may belong to a style while the path is walked from the widget, so one shared
    // style can lead to a different effector for each widget that uses it.
    std::u16string path;
    if (object == nullptr || !object->GetProperty(property, path)) {
        return nullptr;
    }
    // The cast relies on the lookup having asked for the Effector type; a null result stays null.
    return static_cast<UIEffector*>(
        from.GetObjectFromPathTyped(UIUtils::WideToNarrow(path), UITypeId::Effector));
}

}  // namespace

// The link is kept on both sides as plain pointers: the callback in this widget's list and this
// widget in the callback's mHolders. Each side uses its list to unlink from the other when it
// goes, so the two must change together.
void UIWidget::AddCallback(UIEventCallback* callback) {
    if (callback == nullptr) {
        return;
    }
    // The list exists only while there is at least one listener; a null mCallbacks means nobody
    // listens, and the senders test for that first.
    if (!mCallbacks) {
        mCallbacks = std::make_unique<std::vector<UIEventCallback*>>();
    }
    // A callback added again moves to the end of the list.
    const auto found = std::find(mCallbacks->begin(), mCallbacks->end(), callback);
    if (found != mCallbacks->end()) {
        mCallbacks->erase(found);
    } else {
        // Recorded only on the first add. A second entry would outlive RemoveCallback, which takes
        // out just one.
        callback->mHolders.push_back(this);
    }
    mCallbacks->push_back(callback);
}

void UIWidget::RemoveCallback(UIEventCallback* callback) {
    if (!mCallbacks) {
        return;
    }
    auto found = std::find(mCallbacks->begin(), mCallbacks->end(), callback);
    // The callback is dereferenced only once it was found in the list, so null or a callback that
    // was never added changes nothing.
    if (found != mCallbacks->end()) {
        mCallbacks->erase(found);
        UIWidgetForgetHolder(callback->mHolders, this);
    }
    if (mCallbacks->empty()) {
        mCallbacks.reset();
    }
}

// Only the callbacks' holder lists change inside the loop; this widget's own list stays whole
// until the walk is over and is then dropped in one go.
void UIWidget::ReleaseCallbacks() {
    if (!mCallbacks) {
        return;
    }
    for (UIEventCallback* callback : *mCallbacks) {
        UIWidgetForgetHolder(callback->mHolders, this);
    }
    mCallbacks.reset();
}

void UIWidget::ForgetCallback(UIEventCallback* callback) {
    if (!mCallbacks) {
        return;
    }
    // This compares pointers and never looks into the callback, which is already being destroyed.
    std::erase(*mCallbacks, callback);
    if (mCallbacks->empty()) {
        mCallbacks.reset();
    }
}

bool UIWidget::HasCallback(const UIEventCallback* callback) const {
    return mCallbacks &&
           std::find(mCallbacks->begin(), mCallbacks->end(), callback) != mCallbacks->end();
}

// The widget passed in may differ from this one. Listeners are given the passed widget, its style
// is the fallback for both properties, and the effector is resolved from it and runs on it; the
// script runs for this widget. With a null widget there is no style and the effector uses this
// one.
void UIWidget::SendCallback(int32_t slot, UIWidget* widget, const char* eventName) {
    // Held for the event: a listener or script may let this widget go.
    const UIRef<UIWidget> self = KeepAlive(this);
    if (mCallbacks) {
        // Listeners may add or remove callbacks while they are called, which would invalidate
        // iterators into mCallbacks. A callback added during the walk first hears the next event.
        const std::vector<UIEventCallback*> callbacks = *mCallbacks;
        for (UIEventCallback* callback : callbacks) {
            CallSlot(*callback, slot, widget);
        }
    }
    if (eventName == nullptr) {
        return;
    }
    // Fetched after the listeners ran, so a style they have just changed already counts for the
    // script and the effector.
    UIBaseObject* style = widget != nullptr ? widget->GetStyle() : nullptr;
    std::u16string script;
    // The widget's own property wins; the style is asked only when the widget has none, so at most
    // one script runs.
    if (GetProperty(eventName, script) ||
        (style != nullptr && style->GetProperty(eventName, script))) {
        UIManager::GetInstance()->ExecuteScript(script, this);
    }
    // The event name doubles as the property name: "OnShow" holds the script and "OnShowEffector"
    // the path of the effector.
    const std::string effectorName = std::string(eventName) + "Effector";
    std::u16string path;
    if (GetProperty(effectorName, path) ||
        (style != nullptr && style->GetProperty(effectorName, path))) {
        const UIBaseObject& from = widget != nullptr ? *widget : *this;
        if (UIBaseObject* effector =
                from.GetObjectFromPathTyped(UIUtils::WideToNarrow(path), UITypeId::Effector)) {
            UIManager::GetInstance()->ExecuteEffector(static_cast<UIEffector*>(effector),
                                                      widget != nullptr ? widget : this);
        }
    }
}

// Cancels the widget's own effector and the style's, though SendCallback starts only one of the
// two. The running one is thus still reached when the widget gained a property of its own after
// the start.
void UIWidget::CancelEventEffector(const char* eventName) {
    if (eventName == nullptr) {
        return;
    }
    const std::string effectorName = std::string(eventName) + "Effector";
    UIManager* manager = UIManager::GetInstance();
    if (UIEffector* effector = EffectorOf(this, effectorName, *this)) {
        manager->CancelEffector(effector, this);
    }
    if (UIEffector* effector = EffectorOf(GetStyle(), effectorName, *this)) {
        manager->CancelEffector(effector, this);
    }
}

// False means a callback stopped the message, and the callbacks after it in the list never see it.
// True means none objected, which includes having no callbacks. A null sender stands for this
// widget.
bool UIWidget::DispatchOnMessage(const UIMessage& message, UIWidget* sender) {
    if (!mCallbacks) {
        return true;
    }
    const std::vector<UIEventCallback*> callbacks = *mCallbacks;
    for (UIEventCallback* callback : callbacks) {
        if (!callback->OnMessage(sender != nullptr ? sender : this, message)) {
            return false;
        }
    }
    return true;
}

// Every callback in the copied list is told; unlike with DispatchOnMessage, none can cut the round
// short.
void UIWidget::NotifyPropertyChanged(std::string_view name, const std::u16string& value) {
    if (!mCallbacks) {
        return;
    }
    const std::vector<UIEventCallback*> callbacks = *mCallbacks;
    for (UIEventCallback* callback : callbacks) {
        callback->OnWidgetPropertyChanged(this, name, value);
    }
}

void UIWidget::NotifyLinkActivated(const std::u16string& text) {
    if (!mCallbacks) {
        return;
    }
    const std::vector<UIEventCallback*> callbacks = *mCallbacks;
    for (UIEventCallback* callback : callbacks) {
        callback->OnTextLinkClicked(this, text);
    }
}

void UIWidget::PlayEventSound(const char* soundName) {
    std::u16string sound;
    if (!GetProperty(soundName, sound)) {
        // The style is asked only when the widget lacks the property. An own value that comes back
        // empty therefore silences the style's sound.
        UIBaseObject* style = GetStyle();
        if (style == nullptr || !style->GetProperty(soundName, sound)) {
            return;
        }
    }
    if (!sound.empty()) {
        UIManager::GetInstance()->PlaySound(UIUtils::WideToNarrow(sound));
    }
}

void UIWidget::SendEvent(int32_t slot, const char* eventName, const char* cancelEventName) {
    // Cancelling has to come first: the hover events pass the same name twice, and in the other
    // order they would stop the effector they had just started.
    CancelEventEffector(cancelEventName);
    SendCallback(slot, this, eventName);
}

void UIWidget::SetVisible(bool visible) {
    // Setting the current value again raises nothing. The flag is already changed when the events
    // go out, so listeners see the new state, and one that sets the same value again returns here.
    if (!SetFlag(kVisible, visible)) {
        return;
    }
    SetFlag(kHoverSuspended, false);
    // SendCallback holds the widget only for its own duration, and SetUnderMouse below still needs
    // it afterwards.
    const UIRef<UIWidget> self = KeepAlive(this);
    if (visible) {
        PlayEventSound("ShowSound");
        SendEvent(kOnShow, "OnShow", "OnHide");
    } else {
        PlayEventSound("HideSound");
        SendEvent(kOnHide, "OnHide", "OnShow");
        // Hiding a hovered widget sends OnHide first and then OnHoverOut. If it was not under the
        // mouse, this does nothing.
        SetUnderMouse(false);
    }
}

// Follows the pattern of SetVisible without the sounds: disabling a hovered widget sends
// OnDisable, then OnHoverOut.
void UIWidget::SetEnabled(bool enabled) {
    if (!SetFlag(kEnabled, enabled)) {
        return;
    }
    SetFlag(kHoverSuspended, false);
    const UIRef<UIWidget> self = KeepAlive(this);
    if (enabled) {
        SendEvent(kOnEnable, "OnEnable", "OnDisable");
    } else {
        SendEvent(kOnDisable, "OnDisable", "OnEnable");
        SetUnderMouse(false);
    }
}

// SendEvent is the last step in either branch and nothing touches the widget after it, so no
// reference is held here as it is in SetEnabled.
void UIWidget::SetActivated(bool activated) {
    if (!SetFlag(kActivated, activated)) {
        return;
    }
    if (activated) {
        SendEvent(kOnActivate, "OnActivate", "OnDeactivate");
    } else {
        SendEvent(kOnDeactivate, "OnDeactivate", "OnActivate");
    }
}

void UIWidget::SetUnderMouse(bool underMouse) {
    if (!SetFlag(kUnderMouse, underMouse)) {
        return;
    }
    // Hovering again restarts the event's own effector.
    if (underMouse) {
        SendEvent(kOnHoverIn, "OnHoverIn", "OnHoverIn");
    } else {
        // The hover-in effector is not cancelled here, unlike the pairs show/hide and
        // enable/disable, where each event stops the other's effector.
        SendEvent(kOnHoverOut, "OnHoverOut", "OnHoverOut");
    }
}

void UIWidget::SetFocus() {
    UIBaseObject* parent = GetParent();
    if (parent == nullptr) {
        return;
    }
    // The climb comes before the selection, so focus is set from the outermost parent inward. For
    // R holding P holding w, R has no parent and returns at once, then R selects P and P selects
    // w. A parent that is not a widget still selects its child but ends the climb.
    if (parent->IsA(UITypeId::Widget)) {
        static_cast<UIWidget*>(parent)->SetFocus();
    }
    parent->SelectChild(this);
}

UICursor* UIWidget::GetMouseCursor() const {
    if (mDragZone == kZoneNone) {
        return GetOwnCursor();
    }
    // The widget's own cursor is no fallback during a drag: when no set has a cursor for the zone,
    // the result is null.
    return GetZoneCursor(mDragZone);
}

UICursor* UIWidget::GetZoneCursor(int32_t zone) const {
    // Zones 0 to 9 have cursors; kZoneNone, which is 10, falls out here.
    if (zone < 0 || zone > kZoneScroll) {
        return nullptr;
    }
    // The nearest widget whose set has this zone wins. A set without it does not end the search,
    // so a widget can override a few zones and inherit the others from its ancestors.
    for (const UIWidget* widget = this; widget != nullptr; widget = widget->GetParentAsWidget()) {
        UICursorSet* set = widget->GetCursorSet();
        if (UICursor* cursor = set != nullptr ? set->GetCursor(zone) : nullptr) {
            return cursor;
        }
    }
    return nullptr;
}

// Starts with this widget and climbs past any that are not dragable, with no flag needed to pass
// the search upward.
UIWidget* UIWidget::FindDragSource() {
    for (UIWidget* widget = this; widget != nullptr; widget = widget->GetParentAsWidget()) {
        if (widget->HasFlag(kDragable)) {
            return widget;
        }
    }
    return nullptr;
}

UIWidget* UIWidget::FindContextWidget() {
    for (UIWidget* widget = this; widget != nullptr; widget = widget->GetParentAsWidget()) {
        if (widget->HasFlag(kContextCapable)) {
            return widget;
        }
        // Each widget on the way must hand the request on with kContextToParent. kDefaultFlags has
        // neither this flag nor kContextCapable, so a widget with default flags gives null without
        // looking at its parent.
        if (!widget->HasFlag(kContextToParent)) {
            return nullptr;
        }
    }
    return nullptr;
}

bool UIWidget::AcceptsDragType(const std::u16string& dragType) const {
    std::u16string accepts;
    // Without the property the widget accepts no type at all.
    if (!GetProperty("DragAccepts", accepts)) {
        return false;
    }
    std::vector<std::u16string> types;
    ParseDragTypes(accepts, types);
    // Folds only A to Z, so "File" matches "file", while accented letters must match exactly.
    auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; };
    for (const std::u16string& type : types) {
        // The sizes must be compared first: this form of std::equal takes its length from the
        // first range and would read past the end of a shorter dragType.
        if (type.size() == dragType.size() &&
            std::equal(type.begin(), type.end(), dragType.begin(),
                       [&](char16_t a, char16_t b) { return fold(a) == fold(b); })) {
            return true;
        }
    }
    return false;
}

// Splits on commas, spaces and the characters from tab to carriage return, with quotes keeping
// such characters inside a word. The text a, 'b c' "d" gives a, b c and d. Words are appended;
// what out already held stays.
void UIWidget::ParseDragTypes(const std::u16string& text, std::vector<std::u16string>& out) {
    std::u16string word;
    char16_t quote = 0;
    auto finish = [&] {
        // Empty words are dropped, so runs of separators and an empty pair of quotes add nothing.
        if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    };
    for (char16_t c : text) {
        if (quote != 0) {
            // Only the kind of quote that opened the word closes it; the other kind is an ordinary
            // character, so "it's" in double quotes stays one word.
            if (c == quote) {
                quote = 0;
                finish();
            } else {
                word.push_back(c);
            }
        } else if (c == u'\'' || c == u'"') {
            // An opening quote also ends the word before it: ab'cd' gives ab and cd.
            finish();
            quote = c;
        } else if (c == u' ' || (c >= u'\t' && c <= u'\r') || c == u',') {
            finish();
        } else {
            word.push_back(c);
        }
    }
    // Takes the last word, which has no separator after it; after an unclosed quote that is all
    // the text since the quote.
    finish();
}
