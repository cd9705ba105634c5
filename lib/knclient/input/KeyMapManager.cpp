/*
 * Holds one KeyMap per set, passes key events on to them, and finds the action behind a key or the
 * state of an action by searching the player's active sets from the last to the first. The sets,
 * the modifiers and the current player are the shared state; without a player the searches find
 * nothing. The player arrives through PlayerAvatarChangedMessage, so Subscribe or MoveSubscription
 * must have run first. Modifiers last until EndFrame, so SetModifiers belongs before the lookups
 * of each frame.
 */
#include "knclient/input/KeyMapManager.h"

#include <cstring>

#include "core/Services.h"
#include "core/diagnostics/Log.h"
#include "knclient/input/ConfigurationName.h"
#include "knclient/input/KeyMapHost.h"
#include "knclient/input/PlayerAvatarChangedMessage.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"

namespace {

// The avatar's notices that reset the key state: died, respawned, going
// away, deleted.
constexpr uint32_t kNoticeDied = 44;
constexpr uint32_t kNoticeRespawned = 55;
constexpr uint32_t kNoticeGoingAway = 58;
constexpr uint32_t kNoticeDeleted = 157;
// Used both to add and to remove the observers, so the two stay matched. A code added here also
// needs a case in NotifyObjectChanged, or it is ignored.
constexpr uint32_t kPlayerNotices[] = {kNoticeDeleted, kNoticeRespawned, kNoticeDied,
                                       kNoticeGoingAway};
constexpr uint32_t kAvatarKind = 7;

struct SetRow {
    const char* words[2];
    const char* displayKey;
};
// The row number is the set id and must match the order of kSuffixes in KeyMapFiles.cpp. A set may
// answer to two words, as "frame" and "bfm" both give 8; GetSetId skips the null entries.
constexpr SetRow kSetRows[kKeyMapSetCount] = {
    {{"global", nullptr}, "@KeymapGlobal"},
    {{"overhead", nullptr}, "@KeymapOverhead"},
    {{"hud", nullptr}, "@KeymapGeneral"},
    {{"soldier", nullptr}, "@KeyMapSoldier"},
    {{"soldier_max", "max"}, "@KeyMapSoldierMax"},
    {{"vehicle", nullptr}, "@KeyMapVehicle"},
    {{"ground", nullptr}, "@KeymapGround"},
    {{"air", nullptr}, "@KeymapAir"},
    {{"frame", "bfm"}, "@KeymapFrame"},
};

}  // namespace

KeyMapManager::KeyMapManager() = default;

KeyMapManager::~KeyMapManager() {
    // The object manager may already be gone at shutdown. If it is still there, it must not keep a
    // pointer to this observer.
    if (gGameObjectManager != nullptr) {
        gGameObjectManager->RemoveCodeObserver(this, PlayerAvatarChangedMessage::kCode);
    }
}

// Creates the manager on first use, also after DestroyInstance; the slot owns it. FindInstance is
// the way to ask without creating one.
KeyMapManager& KeyMapManager::GetInstance() {
    KeyMapManagerSlot* slot = &Services::Require<KeyMapManagerSlot>();
    if (!slot->manager) {
        slot->manager = std::make_unique<KeyMapManager>();
    }
    return *slot->manager;
}

KeyMapManager* KeyMapManager::FindInstance() {
    KeyMapManagerSlot* slot = Services::Get<KeyMapManagerSlot>();
    return slot != nullptr ? slot->manager.get() : nullptr;
}

void KeyMapManager::DestroyInstance() {
    if (KeyMapManagerSlot* slot = Services::Get<KeyMapManagerSlot>()) {
        slot->manager.reset();
    }
}

KeyMap* KeyMapManager::GetKeyMap(int32_t set) const {
    const auto it = mSets.find(set);
    return it != mSets.end() ? it->second.get() : nullptr;
}

int32_t KeyMapManager::GetSetId(const std::string& word) {
    for (int32_t set = 0; set < kKeyMapSetCount; ++set) {
        for (const char* candidate : kSetRows[set].words) {
            if (candidate != nullptr && word == candidate) {
                return set;
            }
        }
    }
    return -1;
}

bool KeyMapManager::GetSetDisplayName(int32_t set, std::string& key) {
    if (set < 0 || set >= kKeyMapSetCount) {
        return false;
    }
    key = kSetRows[set].displayKey;
    return true;
}

// Returns 0 for "no key": without a player or any sets, for text that does not parse, and when the
// chord's modifiers differ from those held now. A chord with a modifier therefore gives 0 while
// none is held.
uint32_t KeyMapManager::KeyCodeFromName(const std::string& chordText) const {
    if (ActivePlayer() == nullptr || mSets.empty()) {
        return 0;
    }
    uint16_t code = 0;
    uint16_t modifiers = 0;
    if (!KeyMap::ParseChord(chordText, code, modifiers) || modifiers != mModifiers) {
        return 0;
    }
    return code;
}

void KeyMapManager::OnKeyDown(uint32_t code) {
    // Checked before the bit is set, because std::bitset::set throws for a position out of range.
    if (code > keycode::kHighest) {
        return;
    }
    code = keycode::Fold(code);
    mKeysDown.set(code);
    for (auto& [set, map] : mSets) {
        map->OnKeyDown(code);
    }
}

void KeyMapManager::OnKeyUp(uint32_t code) {
    if (code > keycode::kHighest) {
        return;
    }
    // Folded as in OnKeyDown, so that a release clears the same bit the press set.
    code = keycode::Fold(code);
    mKeysDown.reset(code);
    for (auto& [set, map] : mSets) {
        map->OnKeyUp(code);
    }
}

// Each map keeps its own copy of the bits; a map created later starts at 0 until the next call.
void KeyMapManager::SetModifiers(uint16_t bits) {
    mModifiers = bits;
    for (auto& [set, map] : mSets) {
        map->modifiers = bits;
    }
}

void KeyMapManager::Update() {
    for (auto& [set, map] : mSets) {
        map->Update();
    }
}

void KeyMapManager::EndFrame() {
    for (auto& [set, map] : mSets) {
        map->EndFrame();
    }
    mModifiers = 0;
}

void KeyMapManager::ClearActions() {
    for (auto& [set, map] : mSets) {
        map->ClearActions();
    }
}

void KeyMapManager::ResetAll() {
    for (auto& [set, map] : mSets) {
        map->ResetState();
    }
    // The manager's own record of held keys is cleared here too, which ResetForPlayerState does
    // not do.
    mKeysDown.reset();
}

// Calls visit on the active sets from last to first until it returns true, and reports whether it
// did. For the list {0, 2, 5} the order is 5, 2, 0. Sets that are not loaded or not enabled are
// passed over. The third argument is the position in the list, which FindAction needs.
template <class F>
bool KeyMapManager::WalkActiveSets(F&& visit) const {
    if (ActivePlayer() == nullptr) {
        return false;
    }
    const std::vector<int32_t>& sets = ActivePlayer()->GetActiveKeyMapSets();
    // The test comes before the decrement, so the unsigned index ends cleanly at 0 and an empty
    // list runs no step.
    for (size_t i = sets.size(); i-- > 0;) {
        KeyMap* map = GetKeyMap(sets[i]);
        if (map != nullptr && map->IsEnabled() && visit(*map, sets[i], i)) {
            return true;
        }
    }
    return false;
}

// The first active set that binds the action decides alone: if its state is off the answer is
// false, even if a set searched later has it on. Only state actions, those below
// kFirstEventAction, have such a state.
bool KeyMapManager::ActionState(int32_t action, bool (KeyMap::*state)(int32_t) const) const {
    if (action < 0 || action >= kFirstEventAction) {
        return false;
    }
    bool active = false;
    WalkActiveSets([&](const KeyMap& map, int32_t, size_t) {
        if (!map.HasBinding(action)) {
            return false;
        }
        active = (map.*state)(action);
        return true;
    });
    return active;
}

bool KeyMapManager::IsActionActive(int32_t action) const {
    return ActionState(action, &KeyMap::IsActionActive);
}

bool KeyMapManager::WasActionActive(int32_t action) const {
    return ActionState(action, &KeyMap::WasActionActive);
}

bool KeyMapManager::GetKeysForAction(int32_t action, std::vector<std::u16string>& out) const {
    out.clear();
    // The search stops at the first set that reports keys, so the names come from that set and are
    // not gathered over several.
    return WalkActiveSets([&](const KeyMap& map, int32_t, size_t) {
        return map.GetKeysForAction(action, out, true);
    });
}

// With set -1 the active sets are searched; otherwise only the named set is asked, which need not
// be active but must be enabled. setFound is written only on success.
bool KeyMapManager::FindEventAction(uint32_t code, int32_t& action, int32_t& setFound,
                                    int32_t set) const {
    if (ActivePlayer() == nullptr) {
        return false;
    }
    if (set == -1) {
        // All sets are tried for an exact match before any is tried loosely. With the list {0, 5},
        // an exact match in 0 therefore beats a loose one in 5.
        for (bool exact : {true, false}) {
            if (WalkActiveSets([&](const KeyMap& map, int32_t id, size_t) {
                    if (!map.FindEventAction(code, action, exact)) {
                        return false;
                    }
                    setFound = id;
                    return true;
                })) {
                return true;
            }
        }
        return false;
    }
    const KeyMap* map = GetKeyMap(set);
    if (map == nullptr || !map->IsEnabled() || !map->FindEventAction(code, action, false)) {
        return false;
    }
    setFound = set;
    return true;
}

bool KeyMapManager::FindCommandForKey(uint32_t code, KeyEventLookup& press, int32_t& action) const {
    press.code = code;
    // The lookup fills press.action. Both ends of the command range are included, and the caller's
    // action stays untouched when the key leads to anything else.
    if (!FindEventAction(press) || press.action < kFirstCommandAction ||
        press.action > kLastCommandAction) {
        return false;
    }
    action = press.action;
    return true;
}

// With a named set this is the same as FindEventAction. Otherwise an exact pass comes first, and
// the loose pass runs only if no active set matched exactly.
bool KeyMapManager::FindAction(uint32_t code, int32_t& action, int32_t& setFound,
                               int32_t set) const {
    if (ActivePlayer() == nullptr) {
        return false;
    }
    if (set != -1) {
        return FindEventAction(code, action, setFound, set);
    }
    const std::vector<int32_t>& sets = ActivePlayer()->GetActiveKeyMapSets();
    // Keeps "a match was found but refused" apart from "no match", since only the latter may go on
    // to the loose pass.
    bool decided = false;
    bool result = false;
    WalkActiveSets([&](const KeyMap& map, int32_t id, size_t index) {
        int32_t found = -1;
        if (!map.FindAction(code, found, -1, true)) {
            return false;
        }
        decided = true;
        // A more specific set (earlier in the list) that binds the action
        // elsewhere takes it away from this key.
        for (size_t j = 0; j < index; ++j) {
            const KeyMap* earlier = GetKeyMap(sets[j]);
            std::vector<KeyChord> chords;
            // A set can stand in the list twice, so a map is not compared with itself.
            if (earlier != nullptr && earlier != &map && earlier->IsEnabled() &&
                earlier->GetChordsForAction(found, chords)) {
                // Ends the walk with result still false. With the list {3, 0}, a key bound in 0 is
                // refused if 3 also binds that action, and the loose pass is skipped.
                return true;
            }
        }
        action = found;
        setFound = id;
        result = true;
        return true;
    });
    if (decided) {
        return result;
    }
    return WalkActiveSets([&](const KeyMap& map, int32_t id, size_t) {
        if (!map.FindAction(code, action, -1, false)) {
            return false;
        }
        setFound = id;
        return true;
    });
}

// A new player starts with no held keys or active actions in the maps, so a key held for the
// previous avatar does not carry over. A null player is only stored.
void KeyMapManager::SetPlayer(const KeyMapPlayer* player) {
    mPlayer = player;
    if (player != nullptr) {
        for (auto& [set, map] : mSets) {
            map->ResetState();
            map->ClearKeys();
        }
    }
}

void KeyMapManager::ResetForPlayerState() {
    for (auto& [set, map] : mSets) {
        map->ResetState();
    }
}

void KeyMapManager::Subscribe() {
    if (gGameObjectManager != nullptr) {
        gGameObjectManager->AddCodeObserver(this, PlayerAvatarChangedMessage::kCode);
    }
}

// Either manager may be null, which makes this a plain subscribe or unsubscribe. With the same
// manager on both sides the subscription is left alone.
void KeyMapManager::MoveSubscription(GameObjectManager* from, GameObjectManager* to) {
    if (from == to) {
        return;
    }
    if (from != nullptr) {
        from->RemoveCodeObserver(this, PlayerAvatarChangedMessage::kCode);
    }
    if (to != nullptr) {
        (void)to->AddCodeObserver(this, PlayerAvatarChangedMessage::kCode);
    }
}

void KeyMapManager::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case PlayerAvatarChangedMessage::kCode: {
            auto* changed = dynamic_cast<PlayerAvatarChangedMessage*>(message);
            if (changed == nullptr) {
                return;
            }
            // The old avatar is released before the new one is observed, so if both are the same
            // object it ends up observed again, not dropped.
            if (GameObject* previous = changed->mPrevious;
                previous != nullptr && previous->GetTypeId() == kAvatarKind) {
                for (uint32_t code : kPlayerNotices) {
                    previous->RemoveObserver(this, code);
                }
            }
            GameObject* avatar = changed->mSubject;
            if (avatar != nullptr && avatar->GetTypeId() == kAvatarKind) {
                for (uint32_t code : kPlayerNotices) {
                    avatar->AddObserver(this, code);
                }
                mPlayerObject = avatar;
                SetPlayer(changed->mPlayer);
            } else {
                // With no avatar, or an object of another kind, the player is forgotten and the
                // lookups by active set return false.
                mPlayerObject = nullptr;
                mPlayer = nullptr;
            }
            return;
        }
        case kNoticeDied:
        case kNoticeRespawned:
            ResetForPlayerState();
            return;
        case kNoticeGoingAway:
        case kNoticeDeleted:
            // Only a notice about the current avatar drops the player; a late one from an earlier
            // avatar must not. The pointers are cleared now because the object is about to vanish.
            // The key state is reset in either case.
            if (message->mSubject != nullptr && message->mSubject == mPlayerObject) {
                for (uint32_t code : kPlayerNotices) {
                    mPlayerObject->RemoveObserver(this, code);
                }
                mPlayerObject = nullptr;
                mPlayer = nullptr;
            }
            ResetForPlayerState();
            return;
        default:
            return;
    }
}

// The name becomes the start of the user's file names, so a refused one must not be stored; the
// old name stays. Nothing is loaded here: the new files are read at the next Initialize.
bool KeyMapManager::SetUserName(const std::string& name) {
    if (!IsValidConfigurationName(name)) {
        klog::Error("KeyMapManager", "SetUserName",
                    "Refused configuration name '%s': only letters, digits, '_' and '-', 1 to 32",
                    name.c_str());
        return false;
    }
    mUserName = name;
    return true;
}
