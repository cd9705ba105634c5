#pragma once
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "knclient/input/KeyChord.h"
#include "knclient/input/KeyNameTables.h"

class ArgList;

// One set of key bindings: chords bound to game actions, the actions the
// user left without a key, and the keys held this frame turned into the
// state actions' active bits.
class KeyMap {
public:
    enum Command { kAddBinding = 0, kAddStickyBinding = 1, kRemoveBinding = 2, kUnbound = 3 };
    using Bindings = std::map<KeyChord, int32_t>;

    KeyMap() = default;

    // Content.
    void Clear();
    // A map whose only entries are actions the user left without a key is
    // not empty: it must not be run over by the defaults on loading.
    bool IsEmpty() const {
        return mEventBindings.empty() && mStateBindings.empty() && mUnbound.empty();
    }
    void CopyFrom(const KeyMap& other);
    // Runs a key-map file into the manager's load target (set by the caller);
    // false when the file could not be read (missing or empty).
    static bool RunScript(const std::string& fileName);
    // One km_ command; false when the line was refused (and logged).
    bool CommandCallback(int32_t command, const ArgList& tokens);

    // Bindings.
    bool AddBinding(int32_t action, KeyChord chord);
    void RemoveBinding(KeyChord chord, bool markUnbound);
    bool HasBinding(int32_t action) const;
    bool MarkUnbound(int32_t action);
    bool IsUnbound(int32_t action) const;
    bool ClearUnbound(int32_t action);
    void RemoveAction(int32_t action);

    // Listing.
    void ListBindings(std::vector<std::pair<std::string, std::string>>& out) const;
    void GetUnboundActions(std::vector<int32_t>& out) const { out = mUnbound; }
    int32_t ListMentionedActions(std::vector<int32_t>& out) const;
    bool CompareActions(const KeyMap* other, std::vector<int32_t>& added,
                        std::vector<int32_t>& removed) const;
    bool GetChordsForAction(int32_t action, std::vector<KeyChord>& out) const;
    bool GetKeysForAction(int32_t action, std::vector<std::u16string>& out, bool localized) const;
    bool FindActionForChord(KeyChord chord, int32_t& action) const;
    static void AppendChordText(KeyChord chord, std::vector<std::u16string>& out, bool localized);

    // Input state.
    void OnKeyDown(uint32_t code);
    void OnKeyUp(uint32_t code);
    void EndFrame();
    void ResetState();
    // The action states alone: the keys stay held.
    void ClearActions() {
        mActiveNow = 0;
        mActiveBefore = 0;
    }
    void ClearKeys() { mKeysDown.reset(); }
    void Update();
    bool IsActionActive(int32_t action) const;
    bool WasActionActive(int32_t action) const;
    bool FindEventAction(uint32_t code, int32_t& action, bool exact) const;
    bool FindAction(uint32_t code, int32_t& action, int32_t modifiers, bool exact) const;
    bool IsKeyDown(uint32_t code) const { return code <= keycode::kHighest && mKeysDown[code]; }

    bool IsEnabled() const { return mEnabled; }
    void Enable() { mEnabled = true; }
    uint16_t modifiers = 0;

    // The vocabulary (KeyMapNames.cpp).
    static int32_t SplitChord(std::string_view text, std::vector<std::string>& parts);
    [[nodiscard]] static bool ParseChord(std::string_view text, uint16_t& code,
                                         uint16_t& modifiers);
    static void GetKeyName(uint32_t code, std::string& out);
    static std::u16string GetLocalizedKeyName(uint32_t code);
    [[nodiscard]] static bool FindActionByName(std::string_view text, int32_t& action);
    static void GetActionName(int32_t action, std::string& out);
    static std::string StripSpaces(std::string_view text);

private:
    static bool IsStateAction(int32_t action) { return action < kFirstEventAction; }
    Bindings& MapFor(int32_t action) {
        return IsStateAction(action) ? mStateBindings : mEventBindings;
    }
    const Bindings& MapFor(int32_t action) const {
        return IsStateAction(action) ? mStateBindings : mEventBindings;
    }
    static const int32_t* Find(const Bindings& map, KeyChord chord);
    bool AddFromCommand(const char* command, const std::string& key, const std::string& action);

    uint32_t mActiveNow = 0;
    uint32_t mActiveBefore = 0;
    Bindings mEventBindings;
    Bindings mStateBindings;
    std::vector<int32_t> mUnbound;
    std::bitset<keycode::kCount> mKeysDown;
    std::vector<uint16_t> mReleased;
    bool mEnabled = false;
};
