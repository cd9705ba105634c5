#pragma once
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "knclient/input/KeyMap.h"
#include "knobjects/shared/registry/GameObjectObserver.h"

class CommandParserInterface;
class GameObjectManager;
class KeyMapPlayer;

// The arguments and answers of one event lookup in a record: the key code,
// the set to search (-1: the active sets), and the action and set found.
struct KeyEventLookup {
    uint32_t code = 0;
    int32_t set = -1;
    int32_t action = -1;
    int32_t setFound = -1;
};

// The nine key-map sets.
enum KeyMapSet : int32_t {
    kKeyMapGlobal = 0,
    kKeyMapOverhead = 1,
    kKeyMapGeneral = 2,
    kKeyMapSoldier = 3,
    kKeyMapSoldierMax = 4,
    kKeyMapVehicle = 5,
    kKeyMapGround = 6,
    kKeyMapAir = 7,
    kKeyMapFrame = 8,
    kKeyMapSetCount = 9,
};

// The owner of the client's key bindings: one key map per set, loaded from
// the key-map files; answers what a key means in the player's situation
// (the avatar's list of active sets, searched from its last entry).
class KeyMapManager : public GameObjectObserver {
public:
    KeyMapManager();
    ~KeyMapManager() override;

    static KeyMapManager& GetInstance();
    // The manager when one exists (never made here).
    static KeyMapManager* FindInstance();
    static void DestroyInstance();

    // Sets and texts.
    KeyMap* GetKeyMap(int32_t set) const;
    static int32_t GetSetId(const std::string& word);
    static bool GetSetDisplayName(int32_t set, std::string& key);
    void SetLoadTarget(KeyMap* map) {
        if (map != nullptr) {
            mLoadTarget = map;
        }
    }
    KeyMap* GetLoadTarget() const { return mLoadTarget; }
    // SetLoadTarget ignores null, so an owner that is about to delete the
    // map it loaded into takes it back here: km_ lines then reach no map.
    void ClearLoadTarget() { mLoadTarget = nullptr; }
    static void GetActionName(int32_t action, std::string& out) {
        KeyMap::GetActionName(action, out);
    }
    static void GetKeyName(uint32_t code, std::string& out) { KeyMap::GetKeyName(code, out); }
    uint32_t KeyCodeFromName(const std::string& chordText) const;

    // Input and frame.
    void OnKeyDown(uint32_t code);
    void OnKeyUp(uint32_t code);
    bool IsKeyDown(uint32_t code) const { return code <= keycode::kHighest && mKeysDown[code]; }
    void SetModifiers(uint16_t bits);
    uint16_t GetModifiers() const { return mModifiers; }
    void Update();
    void EndFrame();
    void ResetAll();

    // Queries (false without a player).
    bool IsActionActive(int32_t action) const;
    bool WasActionActive(int32_t action) const;
    bool GetKeysForAction(int32_t action, std::vector<std::u16string>& out) const;
    bool FindEventAction(uint32_t code, int32_t& action, int32_t& setFound, int32_t set) const;
    bool FindAction(uint32_t code, int32_t& action, int32_t& setFound, int32_t set) const;
    bool FindEventAction(KeyEventLookup& lookup) const {
        return FindEventAction(lookup.code, lookup.action, lookup.setFound, lookup.set);
    }
    // Whether the press (its code and set in the record) raises a command
    // action (39..170); the action is stored only then.
    bool FindCommandForKey(uint32_t code, KeyEventLookup& press, int32_t& action) const;

    // The player whose active sets are searched; a new player resets every
    // set, none leaves the default player's sets (without one every query
    // answers false).
    void SetPlayer(const KeyMapPlayer* player);
    const KeyMapPlayer* GetPlayer() const { return mPlayer; }
    // A player that goes away: if it is the one searched, none is.
    void ForgetPlayer(const KeyMapPlayer* player) {
        if (player != nullptr && mPlayer == player) {
            mPlayer = nullptr;
        }
    }
    // The sets that answer while no avatar is the player (a client that
    // watches the world without one); null: none answer then.
    void SetDefaultPlayer(const KeyMapPlayer* player) { mDefaultPlayer = player; }
    const KeyMapPlayer* ActivePlayer() const {
        return mPlayer != nullptr ? mPlayer : mDefaultPlayer;
    }
    // The player died (code 44) or respawned (55): the key state is reset,
    // the player kept.
    void ResetForPlayerState();
    // Listens for player changes on the current object manager.
    void Subscribe();
    // Moves that listening from one object manager to another (either may
    // be null; `from` must still exist).  The game session calls it as it
    // takes up its own object manager, which comes after the UI module's
    // start-up subscribed the key maps (to no manager at all, then).
    void MoveSubscription(GameObjectManager* from, GameObjectManager* to);
    void NotifyObjectChanged(GameObjectMessage* message) override;

    // The configuration name the user files are named after; a name that
    // is not a valid configuration name is refused, logged and the previous
    // one kept.
    bool SetUserName(const std::string& name);
    const std::string& GetUserName() const { return mUserName; }
    // Where user files are written and found (default: the asset database's
    // working folder).
    void SetWorkingFolder(const std::string& folder) { mWorkingFolder = folder; }
    std::string GetWorkingFolder() const;
    // The options object, whose commands key-map files may also carry.
    void SetOptionsOwner(CommandParserInterface* owner) { mOptionsOwner = owner; }
    CommandParserInterface* GetOptionsOwner() const { return mOptionsOwner; }

    // Files (KeyMapFiles.cpp).
    bool InitializeMerging();
    bool InitializeAll();
    bool Initialize(int32_t set);
    bool Reload();
    bool MergeDefaults(int32_t set, const std::string& defaultFile, const std::string& userFile,
                       KeyMap& target);
    static void MergeAction(const KeyMap& defaults, KeyMap& user, int32_t action);
    static void AppendChangeLine(const KeyMap& user, int32_t action, int32_t kind,
                                 std::u16string& report);
    // Writes the map's lines to the file in the working folder: a new file
    // renamed over the old one, so a failed save leaves the old file whole.
    bool SaveKeyMap(const std::string& fileName, const KeyMap& map) const;
    void GetUserFileName(int32_t set, std::string& out) const;
    static std::string GetDefaultFileName(int32_t set);

    enum ChangeKind { kChangeBound = 0, kChangeUnbound = 1, kChangeRemoved = 2 };

    // Other spellings callers use.
    void BeginFrame() { Update(); }
    void PressKey(uint32_t code) { OnKeyDown(code); }
    void ReleaseKey(uint32_t code) { OnKeyUp(code); }
    bool FindActionForKey(uint32_t code, int32_t& action, int32_t& setFound,
                          int32_t set = -1) const {
        return FindAction(code, action, setFound, set);
    }
    bool LoadStartupMaps() { return InitializeMerging(); }
    void SubscribePlayerChanges() { Subscribe(); }
    KeyMap* FindKeyMap(int32_t set) const { return GetKeyMap(set); }
    void ClearActionStates() { ResetAll(); }
    // Every set's action states, with the keys left held: what the free
    // camera took this frame drives nothing else, and the keys fly it on.
    void ClearActions();

private:
    template <class F>
    bool WalkActiveSets(F&& visit) const;
    // The state `state` gives for an action in the topmost enabled set that binds it.
    bool ActionState(int32_t action, bool (KeyMap::*state)(int32_t) const) const;
    void RegisterUserFile(const std::string& fileName) const;
    // The user's file is in the working folder with something in it.
    bool UserFileHoldsBytes(const std::string& fileName) const;

    std::map<int32_t, std::unique_ptr<KeyMap>> mSets;
    KeyMap* mLoadTarget = nullptr;
    uint16_t mModifiers = 0;
    std::bitset<keycode::kCount> mKeysDown;
    const KeyMapPlayer* mPlayer = nullptr;
    const KeyMapPlayer* mDefaultPlayer = nullptr;
    GameObject* mPlayerObject = nullptr;
    std::string mUserName = "user";
    bool mMerging = false;
    std::string mWorkingFolder;
    CommandParserInterface* mOptionsOwner = nullptr;
};

// The set of a word ("global", "hud", "max" ...), -1 for any other.
inline int32_t KeyMapSetFromName(const std::string& word) {
    return KeyMapManager::GetSetId(word);
}
inline bool FindActionByName(std::string_view text, int32_t& action) {
    return KeyMap::FindActionByName(text, action);
}

// The hub's slot for the key maps (installed with the shell); the first
// GetInstance makes the manager.
struct KeyMapManagerSlot {
    std::unique_ptr<KeyMapManager> manager;
};
