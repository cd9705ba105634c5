/*
 * Ties key chords to game actions, edits those ties from console commands, and tells each frame
 * which actions the held keys mean. Bindings sit in two tables, one for event actions and one for
 * state actions, and a list beside them holds actions marked as having no key. Key events fill a
 * set of held keys. Update turns that set into a bit mask of active state actions, keeping the
 * mask before it, and EndFrame then drops the keys released meanwhile. Event actions never enter
 * the mask and are looked up by key code instead.
 */
#include "knclient/input/KeyMap.h"

#include <algorithm>

#include "core/diagnostics/Log.h"
#include "core/diagnostics/Output.h"
#include "core/text/ArgList.h"
#include "core/text/TextConversion.h"
#include "knclient/input/KeyMapHost.h"

namespace {

// Lets commands name an action with or without its prefix: "Jump" becomes "@GA_Jump", while text
// that starts with '@' is kept as it is. Empty text gives "@GA_".
std::string ActionText(const std::string& stripped) {
    return !stripped.empty() && stripped[0] == '@' ? stripped : "@GA_" + stripped;
}

}  // namespace

void KeyMap::Clear() {
    mEventBindings.clear();
    mStateBindings.clear();
    mUnbound.clear();
}

// Takes over the bindings and the unbound list only; held keys, modifiers and active masks stay
// this map's own.
void KeyMap::CopyFrom(const KeyMap& other) {
    mEventBindings = other.mEventBindings;
    mStateBindings = other.mStateBindings;
    mUnbound = other.mUnbound;
}

// The pointer leads into the table itself, so it must not be used once that chord is erased.
const int32_t* KeyMap::Find(const Bindings& map, KeyChord chord) {
    const auto it = map.find(chord);
    return it != map.end() ? &it->second : nullptr;
}

// The result tells whether the action was on the unbound list, not whether the binding was made: a
// normal first binding returns false, just as an action out of range does.
bool KeyMap::AddBinding(int32_t action, KeyChord chord) {
    if (action < 0 || action >= kGameActionCount) {
        return false;
    }
    // Clears the chord from both tables first, so a chord never means an event action and a state
    // action at once. The displaced action is not marked unbound.
    RemoveBinding(chord, false);
    MapFor(action)[chord] = action;
    return ClearUnbound(action);
}

void KeyMap::RemoveBinding(KeyChord chord, bool markUnbound) {
    int32_t removed = -1;
    if (auto it = mEventBindings.find(chord); it != mEventBindings.end()) {
        removed = it->second;
        mEventBindings.erase(it);
    }
    if (auto it = mStateBindings.find(chord); it != mStateBindings.end()) {
        removed = it->second;
        mStateBindings.erase(it);
    }
    // Runs after the erasures, so HasBinding sees only what is left. With an action on two chords,
    // removing the first marks nothing; removing the second puts the action on the unbound list.
    if (markUnbound && removed >= 0 && !HasBinding(removed) && !IsUnbound(removed)) {
        mUnbound.push_back(removed);
    }
}

// Searches by action in a table ordered for chords, hence the walk over the values of the one
// table MapFor picks.
bool KeyMap::HasBinding(int32_t action) const {
    const Bindings& map = MapFor(action);
    return std::any_of(map.begin(), map.end(),
                       [action](const auto& b) { return b.second == action; });
}

bool KeyMap::MarkUnbound(int32_t action) {
    if (HasBinding(action) || IsUnbound(action)) {
        return false;
    }
    mUnbound.push_back(action);
    return true;
}

bool KeyMap::IsUnbound(int32_t action) const {
    return std::find(mUnbound.begin(), mUnbound.end(), action) != mUnbound.end();
}

bool KeyMap::ClearUnbound(int32_t action) {
    const auto it = std::find(mUnbound.begin(), mUnbound.end(), action);
    if (it == mUnbound.end()) {
        return false;
    }
    mUnbound.erase(it);
    return true;
}

// Leaves no trace of the action, neither a chord nor an unbound mark, so ListMentionedActions no
// longer reports it. RemoveBinding with markUnbound keeps it mentioned.
void KeyMap::RemoveAction(int32_t action) {
    Bindings& map = MapFor(action);
    std::erase_if(map, [action](const auto& b) { return b.second == action; });
    std::erase(mUnbound, action);
}

void KeyMap::ListBindings(std::vector<std::pair<std::string, std::string>>& out) const {
    for (const Bindings* map : {&mEventBindings, &mStateBindings}) {
        for (const auto& [chord, action] : *map) {
            // Appends without clearing out. The name lookup relies on the range check in
            // AddBinding.
            out.emplace_back(chord.GetText(), kGameActionNames[action]);
        }
    }
}

int32_t KeyMap::ListMentionedActions(std::vector<int32_t>& out) const {
    out.clear();
    for (const auto& b : mEventBindings) {
        out.push_back(b.second);
    }
    for (const auto& b : mStateBindings) {
        out.push_back(b.second);
    }
    out.insert(out.end(), mUnbound.begin(), mUnbound.end());
    // Sorting brings repeats together for unique and gives CompareActions the order set_difference
    // needs. Actions 7, 3, 3 with 5 unbound come out as 3, 5, 7.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return static_cast<int32_t>(out.size());
}

// Compares which actions are mentioned, not which chords they have. With 1 and 2 here and 2 and 4
// in the other map, added gets 1, removed gets 4 and the result is false. A null map counts as
// equal.
bool KeyMap::CompareActions(const KeyMap* other, std::vector<int32_t>& added,
                            std::vector<int32_t>& removed) const {
    added.clear();
    removed.clear();
    if (other == nullptr) {
        return true;
    }
    std::vector<int32_t> mine;
    std::vector<int32_t> theirs;
    ListMentionedActions(mine);
    other->ListMentionedActions(theirs);
    std::set_difference(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                        std::back_inserter(added));
    std::set_difference(theirs.begin(), theirs.end(), mine.begin(), mine.end(),
                        std::back_inserter(removed));
    return added.empty() && removed.empty();
}

bool KeyMap::GetChordsForAction(int32_t action, std::vector<KeyChord>& out) const {
    out.clear();
    for (const Bindings* map : {&mStateBindings, &mEventBindings}) {
        for (const auto& [chord, bound] : *map) {
            if (bound == action) {
                out.push_back(chord);
            }
        }
    }
    return !out.empty();
}

bool KeyMap::GetKeysForAction(int32_t action, std::vector<std::u16string>& out,
                              bool localized) const {
    out.clear();
    std::vector<KeyChord> chords;
    GetChordsForAction(action, chords);
    for (const KeyChord& chord : chords) {
        AppendChordText(chord, out, localized);
    }
    return !out.empty();
}

// Matches the chord exactly: no fallback to the plain key and no folding of right-hand modifiers.
// On false, action is untouched.
bool KeyMap::FindActionForChord(KeyChord chord, int32_t& action) const {
    for (const Bindings* map : {&mStateBindings, &mEventBindings}) {
        if (const int32_t* found = Find(*map, chord)) {
            action = *found;
            return true;
        }
    }
    return false;
}

// Writes a prefix for each modifier bit set, in table order: modifiers 3 gives "Shift+Ctrl+"
// before the key's name. A prefix falls back to its plain text when there is no host or the lookup
// fails.
void KeyMap::AppendChordText(KeyChord chord, std::vector<std::u16string>& out, bool localized) {
    static constexpr struct {
        uint16_t bit;
        const char* plain;
        const char* key;
    } kPrefixes[] = {{KeyChord::kShift, "Shift+", "@KeymapEditorShiftModifier"},
                     {KeyChord::kCtrl, "Ctrl+", "@KeymapEditorCtrlModifier"},
                     {KeyChord::kAlt, "Alt+", "@KeymapEditorAltModifier"}};
    std::u16string text;
    KeyMapHost* host = KeyMapHost::Get();
    for (const auto& prefix : kPrefixes) {
        if ((chord.modifiers & prefix.bit) == 0) {
            continue;
        }
        std::u16string localizedText;
        if (localized && host != nullptr && host->LookUpString(prefix.key, localizedText)) {
            text += localizedText;
        } else {
            text += ToWideString(prefix.plain);
        }
    }
    if (localized) {
        text += GetLocalizedKeyName(chord.code);
    } else {
        std::string name;
        GetKeyName(chord.code, name);
        text += ToWideString(name);
    }
    out.push_back(std::move(text));
}

void KeyMap::OnKeyDown(uint32_t code) {
    code = keycode::Fold(code);
    // Codes above kHighest are dropped here, which keeps the index within the key set.
    if (code <= keycode::kHighest) {
        mKeysDown.set(code);
    }
}

void KeyMap::OnKeyUp(uint32_t code) {
    code = keycode::Fold(code);
    if (code <= keycode::kHighest) {
        // Held until the end of the frame, so a tap counts for the frame.
        mReleased.push_back(static_cast<uint16_t>(code));
    }
}

// Has to come after Update: a key pressed and released within one frame is still in the set when
// Update reads it, and leaves the set only here. The modifiers last one frame too and must be set
// again before the next Update.
void KeyMap::EndFrame() {
    for (uint16_t code : mReleased) {
        mKeysDown.reset(code);
    }
    mReleased.clear();
    modifiers = 0;
}

// Clearing both masks means no action looks as if it had just ended. The bindings stay.
void KeyMap::ResetState() {
    mActiveNow = 0;
    mActiveBefore = 0;
    mKeysDown.reset();
}

void KeyMap::Update() {
    KeyMapHost* host = KeyMapHost::Get();
    if (host != nullptr && host->IsGlobalFlagSet(KeyMapHost::kFlagArrowKeysTaken)) {
        // Removed before the mask is built, so a state action on one of these keys is not active
        // through it. The key counts again only after another OnKeyDown.
        for (uint32_t code : {72u, 80u, 200u, 203u, 205u, 208u}) {
            mKeysDown.reset(code);
        }
    }
    // Meant for one call a frame: a second call would overwrite the earlier mask with the current
    // one, and changes between frames would be lost.
    mActiveBefore = mActiveNow;
    mActiveNow = 0;
    for (const auto& [chord, action] : mStateBindings) {
        // Needs state actions numbered below 32, one bit each in the mask.
        const uint32_t bit = 1u << action;
        // One held chord is enough, so an action already active through another chord is skipped.
        if ((mActiveNow & bit) != 0 || !IsKeyDown(chord.code)) {
            continue;
        }
        const uint32_t code = chord.code;
        // A bound modifier key is active whenever it is down, without the search for modified
        // chords below.
        if (code == 42 || code == 54 || code == 29 || code == 157 || code == 56 || code == 184) {
            mActiveNow |= bit;
            continue;
        }
        // The binding that this key means under the frame's modifiers.
        const KeyChord* best = nullptr;
        // Declared outside the loop because best points to it after the loop ends.
        KeyChord tried;
        for (uint16_t mod : {KeyChord::kShift, KeyChord::kCtrl, KeyChord::kAlt}) {
            if ((modifiers & mod) == 0) {
                continue;
            }
            tried = {chord.code, mod};
            // Both tables are asked, so an event binding on Ctrl+W silences a state action on
            // plain W while ctrl is held.
            if (Find(mStateBindings, tried) != nullptr || Find(mEventBindings, tried) != nullptr) {
                best = &tried;
                break;
            }
        }
        if (best == nullptr) {
            tried = {chord.code, 0};
            if (Find(mStateBindings, tried) != nullptr || Find(mEventBindings, tried) != nullptr) {
                best = &tried;
            }
        }
        // With W and Shift+W both bound, holding shift activates only the Shift+W action. If only
        // W is bound, it stays active under shift. If neither the held modifiers nor the plain key
        // has a binding, the chord counts anyway, so a state action bound only to Shift+W answers
        // to W alone.
        if (best == nullptr || *best == chord) {
            mActiveNow |= bit;
        } else {
            mActiveNow &= ~bit;
        }
    }
}

// The range check keeps the shift within the mask, so event actions always give false. Together
// with WasActionActive it shows changes: active now but not before means just started.
bool KeyMap::IsActionActive(int32_t action) const {
    return action >= 0 && action < kFirstEventAction && (mActiveNow & (1u << action)) != 0;
}

bool KeyMap::WasActionActive(int32_t action) const {
    return action >= 0 && action < kFirstEventAction && (mActiveBefore & (1u << action)) != 0;
}

bool KeyMap::FindEventAction(uint32_t code, int32_t& action, bool exact) const {
    code = keycode::Fold(code);
    const uint16_t key = static_cast<uint16_t>(code);
    if (modifiers != 0 && !keycode::IsModifier(code)) {
        for (uint16_t mod : {KeyChord::kShift, KeyChord::kCtrl, KeyChord::kAlt}) {
            if ((modifiers & mod) != 0) {
                if (const int32_t* found = Find(mEventBindings, {key, mod})) {
                    action = *found;
                    return true;
                }
            }
        }
        // With exact, a held modifier rules out the plain binding: Shift and W do not find an
        // action bound to W alone. Without exact the search goes on to the plain key.
        if (exact) {
            return false;
        }
    }
    if (const int32_t* found = Find(mEventBindings, {key, 0})) {
        action = *found;
        return true;
    }
    return false;
}

// Looks in both tables, event bindings first. A mods value of -1 stands for the frame's modifiers,
// or none when the key is itself a modifier.
bool KeyMap::FindAction(uint32_t code, int32_t& action, int32_t mods, bool exact) const {
    code = keycode::Fold(code);
    const uint16_t key = static_cast<uint16_t>(code);
    if (mods == -1) {
        mods = keycode::IsModifier(code) ? 0 : modifiers;
    }
    auto stateHit = [&](const int32_t* found) {
        // A lower-case letter's character code answers with the event binding
        // of its upper-case code.
        if (code < 255 && code >= 97 && code <= 122) {
            // Code 97 is looked up as 65, for example. The state action found is not a fallback:
            // without such an event binding the result is false.
            return FindEventAction(code - 32, action, exact);
        }
        action = *found;
        return true;
    };
    if (mods == 0) {
        if (const int32_t* found = Find(mEventBindings, {key, 0})) {
            action = *found;
            return true;
        }
        if (const int32_t* found = Find(mStateBindings, {key, 0})) {
            return stateHit(found);
        }
        return false;
    }
    // The event table is finished, plain key included, before the state table is tried. With W
    // bound to an event and Shift+W to a state action, shift and W give the event unless exact is
    // set.
    for (const Bindings* map : {&mEventBindings, &mStateBindings}) {
        for (uint16_t mod : {KeyChord::kShift, KeyChord::kCtrl, KeyChord::kAlt}) {
            if ((mods & mod) == 0) {
                continue;
            }
            if (const int32_t* found = Find(*map, {key, mod})) {
                if (map == &mEventBindings) {
                    action = *found;
                    return true;
                }
                return stateHit(found);
            }
        }
        if (!exact) {
            if (const int32_t* found = Find(*map, {key, 0})) {
                if (map == &mEventBindings) {
                    action = *found;
                    return true;
                }
                return stateHit(found);
            }
        }
    }
    return false;
}

// Both texts are checked before the map is touched, so a bad key or action name leaves it
// unchanged.
bool KeyMap::AddFromCommand(const char* command, const std::string& keyText,
                            const std::string& actionText) {
    const std::string key = StripSpaces(keyText);
    const std::string name = ActionText(StripSpaces(actionText));
    KeyChord chord;
    if (!ParseChord(key, chord.code, chord.modifiers)) {
        klog::Error("KeyMap", "CommandCallback", "%s: Invalid key name '%s'", command, key.c_str());
        return false;
    }
    int32_t action = -1;
    if (!FindActionByName(name, action)) {
        klog::Error("KeyMap", "CommandCallback", "%s: Invalid game action '%s'", command,
                    name.c_str());
        return false;
    }
    // The result is ignored since it speaks only of the unbound list.
    AddBinding(action, chord);
    return true;
}

bool KeyMap::CommandCallback(int32_t command, const ArgList& tokens) {
    const char* name = tokens.empty() ? "" : tokens[0].c_str();
    switch (command) {
        case kAddBinding:
        case kAddStickyBinding:
            // The count includes the command's own name as token 0. Both add commands do the same.
            if (tokens.size() != 3) {
                klog::Error("KeyMap", "CommandCallback", "Usage: %s  <keyname> <action>", name);
                return false;
            }
            return AddFromCommand(name, tokens[1], tokens[2]);
        case kRemoveBinding: {
            if (tokens.size() != 2) {
                Output::Trace(Output::Instance(), "Usage: km_removebinding <keyname>\n");
                return false;
            }
            KeyChord chord;
            if (!ParseChord(tokens[1], chord.code, chord.modifiers)) {
                Output::Trace(Output::Instance(), "km_removebinding: Invalid key name '%s'\n",
                              tokens[1].c_str());
                return false;
            }
            // Passing true records an action that loses its last chord as unbound. A chord with no
            // binding still counts as success.
            RemoveBinding(chord, true);
            return true;
        }
        case kUnbound: {
            if (tokens.size() != 2) {
                Output::Trace(Output::Instance(), "Usage: km_unbound <action>\n");
                return false;
            }
            const std::string actionName = ActionText(StripSpaces(tokens[1]));
            int32_t action = -1;
            if (!FindActionByName(actionName, action)) {
                Output::Trace(Output::Instance(), "Invalid Action Found: km_unbound <%s>\n",
                              actionName.c_str());
                return false;
            }
            // Repeating the command adds no second entry and still succeeds.
            if (!IsUnbound(action)) {
                mUnbound.push_back(action);
            }
            return true;
        }
        default:
            return false;
    }
}
