#pragma once
#include <cstdint>
#include <string>

#include "core/text/CommandParser.h"

class GameObject;
class GameObjectManager;
class ObjectDeleteMessage;

// What the ic_ commands read of the game session.
class ObjectCommandSession {
public:
    virtual ~ObjectCommandSession() = default;
    // The developer switch that opens the privileged commands.
    virtual bool IsDeveloperSwitchOn() = 0;
    // The object the "T" guid stands for; null for none.
    virtual GameObject* GetCurrentTarget() = 0;
    // A deletion handled exactly as if the server had sent it.
    virtual void DeliverObjectDelete(const ObjectDeleteMessage& message) = 0;
};

// The ic_ console commands: a developer makes, deletes, attaches, moves and
// edits objects in the client's own copy of the world, sending nothing.
// Objects are addressed by their 16-bit guid.  What a command refuses is
// traced at debug level and changes nothing.
class ClientGameObjectCommandParser : public CommandParserInterface {
public:
    enum CommandId : int {
        kCreate,
        kCreateAttach,
        kDelete,
        kAttach,
        kAttachHolster,
        kDetach,
        kPickup,
        kRestore,
        kReload,
        kRelease,
        kSetSkin,
        kSetOrient,
        kSetGender,
        kSetFace,
        kSetArmorType,
        kSetEmpire,
        kSetBattleRank,
        kSetCommandRank,
        kSetHealth,
        kSetArmor,
        kSetStamina,
        kSetName,
        kSetHeldObject,
        kCommandCount
    };
    // Ids from here on need the session's developer switch.
    static constexpr int kFirstPrivileged = kSetGender;
    // "sur" finds the ground searching around this height, and places the
    // object this high where there is none.
    static constexpr float kGroundSearchHeight = 500.0f;
    static constexpr float kNoGroundHeight = 200.0f;
    // Degrees to angle units (16,384 a turn).
    static constexpr float kUnitsPerDegree = 45.511112f;

    // Registers the commands with the global console.  Without a session the
    // process's current game session is asked at each command.
    explicit ClientGameObjectCommandParser(GameObjectManager& manager,
                                           ObjectCommandSession* session = nullptr);
    ~ClientGameObjectCommandParser() override;

    bool HandleCommand(int id, const ArgList& args) override;

    static const char* GetCommandName(int id);

    // The number readers of these commands: decimal from the token's start
    // after an optional sign ("0x10" reads 0), 0 when there are no digits;
    // `end` gets the index after the last character read.
    static int32_t ReadInt(const std::string& token, size_t* end = nullptr);
    static float ReadReal(const std::string& token);

private:
    ObjectCommandSession* Session();
    GameObject* ObjectOf(const std::string& token) const;
    // The "T" guid (any token starting with T or t) is the session's target;
    // `isTarget` tells which form the token had.
    GameObject* ObjectOrTarget(const std::string& token, bool& isTarget);

    void Create(const ArgList& args);
    void CreateAttach(const ArgList& args);
    void Delete(const ArgList& args);
    void Attach(const ArgList& args);
    void Detach(const ArgList& args);
    void Pickup(const ArgList& args);
    void TriggerEvent(const ArgList& args, int32_t kind);
    void SetSkin(const ArgList& args);
    void SetOrient(const ArgList& args);
    void SetEmpire(const ArgList& args);
    void SetHealth(const ArgList& args);
    void SetHeldObject(const ArgList& args);
    // The avatar commands of the guid in token 1: gender, face, exosuit,
    // ranks, armour, stamina and name.
    void EditAvatar(int id, const ArgList& args);
    // Makes the object of the class; quantity and trace as ic_create gives
    // them.  Null when it could not be made.
    GameObject* MakeObject(int id, const std::string& name, uint16_t guid, int32_t quantity);

    GameObjectManager& mManager;
    ObjectCommandSession* mSession;
};
