/*
 * Runs the "ic_" console commands that create, delete, attach and edit the client's game objects.
 * One table gives each command its name, token limits and texts, and a row's index is the
 * command's id; the constructor registers the rows and the destructor withdraws them.
 * HandleCommand checks the id, the developer switch and the token count before it passes the
 * tokens on, so the handlers index them without checking again. Handlers find objects by guid
 * through the object manager, or under the crosshair through the session. Unreadable numbers
 * become 0 instead of failing, and bad input ends in a debug trace at most.
 */
#include "knclient/game/objects/ClientGameObjectCommandParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/Vector3d.h"
#include "core/text/StringRef.h"
#include "core/text/TextConversion.h"
#include "knclient/engine/CollisionSystem.h"
#include "knclient/game/session/KorvaneGame.h"
#include "knclient/messages/ObjectCreateMessage.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/ObjectClassId.h"

namespace {
namespace FILE_LOCAL {

constexpr const char* kCategory = "ClientGameObjectCommandParser";
// Traces from the helper methods carry this source too, not the name of the method that emits
// them.
constexpr const char* kSource = "HandleCommand";
// An upper limit that no token count can exceed, for commands that accept any number of trailing
// tokens.
constexpr size_t kAnyCount = std::numeric_limits<size_t>::max();

// One row per command, in id order: its name, the token counts it takes
// (the command word included), and its usage line (null: none is traced).
// The avatar commands also carry their two refusal lines.
struct CommandRow {
    const char* name;
    size_t minTokens;
    size_t maxTokens;
    const char* usage;
    // A printf format with one %d for the guid. Only EditAvatar takes it from the row; Delete,
    // SetSkin, SetEmpire and SetHealth pass their own literals, so a change of wording for those
    // commands has to be made in the method as well.
    const char* invalidGuid;
    // Like invalidGuid, a format with one %d. It must be set for each command that HandleCommand
    // leaves to EditAvatar, which passes both formats on without a null check.
    const char* notAvatar;
};

// The limits are inclusive. For example, "ic_create box 1 2 3 40" has six tokens, the minimum for
// its row, and a seventh would be the quantity.
constexpr CommandRow kCommands[] = {
    {"ic_create", 6, 7, "ic_create <name> <x> <y> <z> <guid> [quantity]", nullptr, nullptr},
    {"ic_create_attach", 4, 6, "ic_create_attach <name> <guid> <parent_guid> [quantity]", nullptr,
     nullptr},
    {"ic_delete", 2, 2, "Usage: ic_delete <guid>", "ic_delete: Invalid guid %d", nullptr},
    {"ic_attach", 4, 4, "Usage: ic_attach <child_guid> <parent_guid> <slotname>", nullptr, nullptr},
    {"ic_attach_holster", 4, 4, "Usage: ic_attach_holster <child_guid> <parent_guid> <slotname>",
     nullptr, nullptr},
    {"ic_detach", 3, 3, "Usage: ic_detach <child_guid> <parent_guid>", nullptr, nullptr},
    {"ic_pickup", 3, 3, "Usage: ic_pickup <child_guid> <parent_guid>", nullptr, nullptr},
    {"ic_restore", 2, 2, nullptr, nullptr, nullptr},
    {"ic_reload", 2, 2, nullptr, nullptr, nullptr},
    {"ic_release", 2, 2, nullptr, nullptr, nullptr},
    {"ic_setskin", 3, kAnyCount, "Usage: ic_setskin <guid> <skin> [Suffix]",
     "ic_setskin: Invalid guid %d", nullptr},
    {"ic_setorient", 5, 5, nullptr, nullptr, nullptr},
    {"ic_setgender", 2, 3, "Usage: ic_setgender <guid> [gender]", "ic_setgender: Invalid guid %d",
     "ic_setgender: Guid %d is not an avatar"},
    {"ic_setface", 3, 3, "Usage: ic_setface <guid> <faceid>", "ic_setface: Invalid guid %d",
     "ic_setface: Guid %d is not an avatar"},
    {"ic_setarmortype", 2, 3, nullptr, "ic_setarmortype: Invalid guid %d",
     "ic_setarmortype: Guid %d is not an avatar"},
    {"ic_setempire", 2, 3, "Usage: ic_setempire <guid> [empire]", "ic_setempire: Invalid guid %d",
     nullptr},
    {"ic_setbattlerank", 3, 3, "Usage: ic_setbattlerank <guid> <rank>",
     "ic_setbattlerank: Invalid guid %d.", "ic_setbattlerank: guid %d is not an avatar."},
    {"ic_setcommandrank", 3, 3, "Usage: ic_setcommandrank <guid> <rank>",
     "ic_setcommandrank: Invalid guid %d.", "ic_setcommandrank: guid %d is not an avatar."},
    {"ic_sethealth", 3, 3, "Usage: ic_sethealth <guid> <health>", "ic_sethealth: Invalid guid %d.",
     nullptr},
    {"ic_setarmor", 3, 3, "Usage: ic_setarmor <guid> <armor>", "ic_setarmor: Invalid guid %d.",
     "ic_setarmor: guid %d is not an avatar."},
    {"ic_setstamina", 3, 3, "Usage: ic_setstamina <guid> <stamina>",
     "ic_setstamina: Invalid guid %d.", "ic_setstamina: guid %d is not an avatar."},
    {"ic_setname", 3, 3, "Usage: ic_setname <guid> <name>", "ic_setname: Invalid guid %d.",
     "ic_setname: guid %d is not an avatar."},
    {"ic_setheldobject", 3, 3, "Usage: ic_setheldobject <parentguid> <childguid>", nullptr,
     nullptr},
};
// This catches a missing or surplus row, but not two rows in the wrong order: swapped rows still
// compile and would send each name to the other's handler.
static_assert(std::size(kCommands) == ClientGameObjectCommandParser::kCommandCount);

// Keeps the low 16 bits of the number, so "65537" gives guid 1 and "-1" gives 65535. Text without
// leading digits gives 0.
uint16_t GuidOf(const std::string& token) {
    return static_cast<uint16_t>(ClientGameObjectCommandParser::ReadInt(token));
}

// The game session of the process, when one runs.
class CurrentSession : public ObjectCommandSession {
public:
    bool IsDeveloperSwitchOn() override {
        KorvaneGame* game = KorvaneGame::GetCurrent();
        return game != nullptr && game->IsDeveloperSwitchOn();
    }
    // The object under the player's crosshair.
    GameObject* GetCurrentTarget() override {
        KorvaneGame* game = KorvaneGame::GetCurrent();
        return game != nullptr ? game->GetInspectedObject() : nullptr;
    }
    void DeliverObjectDelete(const ObjectDeleteMessage& message) override {
        if (KorvaneGame* game = KorvaneGame::GetCurrent()) {
            game->Receiver().OnReceive(message);
        }
    }
};

// One shared instance is enough because the class has no members. Session() falls back to it when
// the parser was given no session of its own.
CurrentSession gCurrentSession;

}  // namespace FILE_LOCAL
}  // namespace

// The session may be null. The parser keeps both the manager and the session without taking
// ownership, so they must outlive it.
ClientGameObjectCommandParser::ClientGameObjectCommandParser(GameObjectManager& manager,
                                                             ObjectCommandSession* session)
    : mManager(manager), mSession(session) {
    for (int id = 0; id < kCommandCount; ++id) {
        // The loop index is both the table row and the id under which the command is registered;
        // HandleCommand relies on this when it uses the id to find the row again.
        RegisterCommand(InternName(FILE_LOCAL::kCommands[id].name), id);
    }
}

ClientGameObjectCommandParser::~ClientGameObjectCommandParser() {
    // The global console may already be gone at this point, and then there is nothing to
    // unregister from. While it exists, the registrations must be withdrawn, since they refer to
    // this object.
    if (CommandParser* console = CommandParser::GetGlobal()) {
        console->RemoveCommands(this);
    }
}

// Gives null for an id outside the table, so callers may probe with any number.
const char* ClientGameObjectCommandParser::GetCommandName(int id) {
    return id >= 0 && id < kCommandCount ? FILE_LOCAL::kCommands[id].name : nullptr;
}

// Reads an optional sign and the digits after it, and ignores whatever follows. The optional end
// receives the index of the first character not read, or 0 when there were no digits. "12M" gives
// 12 with end 2; "-x" gives 0 with end 0. Leading spaces are not skipped.
int32_t ClientGameObjectCommandParser::ReadInt(const std::string& token, size_t* end) {
    size_t at = 0;
    bool negative = false;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) {
        negative = token[at] == '-';
        ++at;
    }
    // 64 bits leave room for one step past the 32-bit range: the largest value that still takes a
    // digit is 2147483647, which grows to at most 21474836479.
    int64_t value = 0;
    const size_t firstDigit = at;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at])) != 0) {
        // Saturates like the C library's reader instead of overflowing.
        if (value <= std::numeric_limits<int32_t>::max()) {
            value = value * 10 + (token[at] - '0');
        }
        // Advances even when the digit was not added, so that end lies behind the whole number
        // however long it is.
        ++at;
    }
    // A sign alone is not a number, so the position goes back to the start as if nothing had been
    // read.
    if (at == firstDigit) {
        at = 0;
    }
    if (end != nullptr) {
        *end = at;
    }
    // The sign is applied before clamping because the range is not symmetric: -2147483648 is valid
    // while 2147483648 is cut to 2147483647.
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

float ClientGameObjectCommandParser::ReadReal(const std::string& token) {
    // Decimal only: digits, one point, an exponent; "inf", "nan" and hex
    // forms read 0, and so does a value out of range.
    const char* first = token.c_str();
    const char* last = first + token.size();
    // from_chars accepts a leading minus but no plus, so the plus is skipped by hand. What follows
    // must then not be a minus, or "+-5" would read as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return 0.0f;  // one sign only
        }
    }
    float value = 0.0f;
    // Parsing stops at the first character that does not fit, and the stop position is ignored:
    // "12.5m" reads 12.5, and "0x10" reads 0 because it stops at the x. The result does not depend
    // on the locale.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    (void)end;
    // from_chars itself accepts "inf" and "nan" without an error, so the finite check is what
    // turns them into 0.
    if (error != std::errc() || !std::isfinite(value)) {
        return 0.0f;
    }
    return value;
}

ObjectCommandSession* ClientGameObjectCommandParser::Session() {
    return mSession != nullptr ? mSession : &FILE_LOCAL::gCurrentSession;
}

GameObject* ClientGameObjectCommandParser::ObjectOf(const std::string& token) const {
    return mManager.GetObject(FILE_LOCAL::GuidOf(token));
}

// A token starting with T or t means the object under the crosshair; other tokens are read as a
// guid. The result can be null either way, and isTarget tells the caller which case it was, so
// that a missing target is not reported as an invalid guid.
GameObject* ClientGameObjectCommandParser::ObjectOrTarget(const std::string& token,
                                                          bool& isTarget) {
    // The empty check comes first because an empty token has no first character to compare; such a
    // token is then read as guid 0.
    isTarget = !token.empty() && (token[0] == 'T' || token[0] == 't');
    return isTarget ? Session()->GetCurrentTarget() : ObjectOf(token);
}

// Returns false only for an id outside the table. A refused command, or one whose object is not
// found, still counts as handled and returns true.
bool ClientGameObjectCommandParser::HandleCommand(int id, const ArgList& args) {
    if (id < 0 || id >= kCommandCount) {
        return false;
    }
    const FILE_LOCAL::CommandRow& row = FILE_LOCAL::kCommands[id];
    // A privileged command without the switch is refused as a wrong count.
    const bool allowed = id < kFirstPrivileged || Session()->IsDeveloperSwitchOn();
    // Both limits count the command word, so "ic_delete" alone has one token, is below its minimum
    // of two, and gets the usage line. Past this check a handler may use the tokens up to its
    // row's minimum freely, but must test the size before it reads an optional one.
    if (!allowed || args.size() < row.minTokens || args.size() > row.maxTokens) {
        if (row.usage != nullptr) {
            klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource, "%s", row.usage);
        }
        return true;
    }
    switch (id) {
        case kCreate:
            Create(args);
            break;
        case kCreateAttach:
            CreateAttach(args);
            break;
        case kDelete:
            Delete(args);
            break;
        // Both commands run the same code; they differ only in their table rows.
        case kAttach:
        case kAttachHolster:
            Attach(args);
            break;
        case kDetach:
            Detach(args);
            break;
        case kPickup:
            Pickup(args);
            break;
        case kRestore:
            TriggerEvent(args, 1);
            break;
        case kReload:
            TriggerEvent(args, 5);
            break;
        case kRelease:
            TriggerEvent(args, 19);
            break;
        case kSetSkin:
            SetSkin(args);
            break;
        case kSetOrient:
            SetOrient(args);
            break;
        case kSetEmpire:
            SetEmpire(args);
            break;
        case kSetHealth:
            SetHealth(args);
            break;
        case kSetHeldObject:
            SetHeldObject(args);
            break;
        // The commands that need an avatar arrive here. Empire and health have handlers of their
        // own above because they also apply to objects that are not avatars.
        default:
            EditAvatar(id, args);
            break;
    }
    return true;
}

// Shared by the two create commands; the id selects the command name for the traces. It returns
// null if the manager creates nothing, and only ic_create traces that. Position, parent and
// activation are left to the caller.
GameObject* ClientGameObjectCommandParser::MakeObject(int id, const std::string& name,
                                                      uint16_t guid, int32_t quantity) {
    const char* command = FILE_LOCAL::kCommands[id].name;
    // A bad quantity does not stop the command. "0", "-3" and unreadable text, which reads as 0,
    // all end up as 1.
    if (quantity < 1) {
        klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource,
                    "%s: quantity must be >= 1, was %d.  Assuming quantity = 1", command, quantity);
        quantity = 1;
    }
    GameObject* object = mManager.CreateGameObject(InternName(name.c_str()), guid, 0);
    if (object == nullptr) {
        if (id == kCreate) {
            klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource,
                        "ic_create: could not create object of type %s", name.c_str());
        }
        return nullptr;
    }
    // A quantity of 1 needs no call and fits any type. A larger one is set only on inventory
    // objects; for others it is traced and dropped, and the object is still returned.
    if (quantity > 1) {
        if (object->IsKindOf(ObjectClassId::InventoryObject)) {
            object->SetQuantity(quantity);
        } else {
            klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource,
                        "%s: quantity must be 1 for objects of type %s", command, name.c_str());
        }
    }
    return object;
}

void ClientGameObjectCommandParser::Create(const ArgList& args) {
    const int32_t quantity = args.size() == 7 ? ReadInt(args[6]) : 1;
    const float x = ReadReal(args[2]);
    const float y = ReadReal(args[3]);
    float z = 0.0f;
    // The height token may contain "sur" anywhere, as in "surface", to place the object on the
    // ground at x and y. Otherwise it is read as a number.
    if (args[4].find("sur") != std::string::npos) {
        int32_t tilt[3] = {0, 0, 0};
        // The search starts from kGroundSearchHeight above the given x and y. The call needs the
        // tilt array, but its contents are not used here.
        z = CollisionSystem::Instance().GetGroundZ(Vector3d(x, y, kGroundSearchHeight), tilt);
        // A height of exactly 0 is taken to mean that no ground was found.
        if (z == 0.0f) {
            z = kNoGroundHeight;
        }
    } else {
        z = ReadReal(args[4]);
    }
    GameObject* object = MakeObject(kCreate, args[1], FILE_LOCAL::GuidOf(args[5]), quantity);
    if (object == nullptr) {
        return;
    }
    // The object is placed before it is activated, so that it does not become active at the
    // position creation gave it.
    object->SetPosition(Vector3d(x, y, z));
    object->SetActive(true);
}

void ClientGameObjectCommandParser::CreateAttach(const ArgList& args) {
    int32_t quantity = 1;
    uint32_t slot = 0;
    if (args.size() == 5) {
        quantity = ReadInt(args[4]);
    } else if (args.size() == 6) {
        slot = static_cast<uint32_t>(ReadInt(args[5]));
    }
    GameObject* object = MakeObject(kCreateAttach, args[1], FILE_LOCAL::GuidOf(args[2]), quantity);
    if (object == nullptr) {
        return;
    }
    if (GameObject* parent = ObjectOf(args[3])) {
        // The object joins its parent before it is activated, so this method never activates one
        // without a parent.
        parent->AddChild(object, slot);
        object->SetActive(true);
    }
}

// The two ways of naming the object take different routes. A target is deleted by handing the
// session a delete message, as if one had been received, while a guid is destroyed directly
// through the manager.
void ClientGameObjectCommandParser::Delete(const ArgList& args) {
    bool isTarget = false;
    GameObject* object = ObjectOrTarget(args[1], isTarget);
    if (isTarget) {
        // Without a target there is nothing to delete.
        if (object != nullptr) {
            Session()->DeliverObjectDelete(ObjectDeleteMessage(object->GetGuid(), 1));
        }
        return;
    }
    if (object == nullptr) {
        klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource, "ic_delete: Invalid guid %d",
                    static_cast<int>(FILE_LOCAL::GuidOf(args[1])));
        return;
    }
    mManager.DestroyGameObject(object, true);
}

void ClientGameObjectCommandParser::Attach(const ArgList& args) {
    GameObject* child = ObjectOf(args[1]);
    GameObject* parent = ObjectOf(args[2]);
    if (child == nullptr || parent == nullptr) {
        return;
    }
    const std::string& slotToken = args[3];
    // A leading digit makes the token a slot number, so "2" is slot 2; anything else is looked up
    // as a slot name on the parent. An empty token is fine to test, since index 0 of an empty
    // string reads as the null character, and it goes to the name lookup.
    const uint32_t slot = std::isdigit(static_cast<unsigned char>(slotToken[0])) != 0
                              ? static_cast<uint32_t>(ReadInt(slotToken))
                              : parent->GetSlotIndexByName(InternName(slotToken.c_str()));
    parent->AddChild(child, slot);
}

void ClientGameObjectCommandParser::Detach(const ArgList& args) {
    GameObject* child = ObjectOf(args[1]);
    // The child leaves whichever parent holds it at the moment. An unknown child, or one without a
    // parent, is ignored without a trace.
    if (child != nullptr && child->GetParent() != nullptr) {
        child->RemoveFromParent();
    }
}

void ClientGameObjectCommandParser::Pickup(const ArgList& args) {
    if (GameObject* parent = ObjectOf(args[2])) {
        // Only the parent has to exist here: the child travels as a guid inside the event and is
        // not looked up.
        parent->PostEvent(2, FILE_LOCAL::GuidOf(args[1]), 0);
    }
}

// Shared by ic_restore, ic_reload and ic_release, which differ only in the event kind that
// HandleCommand passes in.
void ClientGameObjectCommandParser::TriggerEvent(const ArgList& args, int32_t kind) {
    GameObject* object = ObjectOf(args[1]);
    if (object == nullptr) {
        klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource,
                    "Guid %d not found to trigger event.",
                    static_cast<int>(FILE_LOCAL::GuidOf(args[1])));
        return;
    }
    object->PostEvent(kind, 0, 0);
}

void ClientGameObjectCommandParser::SetSkin(const ArgList& args) {
    // Skins are not kept on the client's copy: only the guid is checked.
    if (ObjectOf(args[1]) == nullptr) {
        klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource, "ic_setskin: Invalid guid %d",
                    static_cast<int>(FILE_LOCAL::GuidOf(args[1])));
    }
}

void ClientGameObjectCommandParser::SetOrient(const ArgList& args) {
    GameObject* object = ObjectOf(args[1]);
    if (object == nullptr) {
        return;
    }
    int32_t angles[3];
    for (int i = 0; i < 3; ++i) {
        // Tokens 2 to 4 are degrees, converted to the object's integer units. lround goes to the
        // nearest unit, with halves away from zero, where a plain cast would cut the fraction off.
        // An unreadable angle becomes 0.
        angles[i] = static_cast<int32_t>(std::lround(ReadReal(args[2 + i]) * kUnitsPerDegree));
    }
    object->SetOrientation(angles[0], angles[1], angles[2]);
}

// Unlike the other handlers, this one accepts a map object number as well as a guid, so it reads
// the token itself to see what follows the digits.
void ClientGameObjectCommandParser::SetEmpire(const ArgList& args) {
    size_t end = 0;
    const int32_t number = ReadInt(args[1], &end);
    // "12M" names map object 12.
    const bool mapId = end < args[1].size() && (args[1][end] == 'M' || args[1][end] == 'm');
    // A map number is passed on whole, while a guid is cut to 16 bits: "65548M" asks for map
    // object 65548, but "65548" asks for guid 12. The trace below prints the uncut number.
    GameObject* object =
        mapId ? mManager.GetMapObject(number) : mManager.GetObject(static_cast<uint16_t>(number));
    if (object == nullptr) {
        klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource, "ic_setempire: Invalid guid %d",
                    static_cast<int>(number));
        return;
    }
    if (args.size() == 3) {
        object->SetEmpireByName(args[2].c_str());
    } else {
        // Leaving out the empire name resets the object to neutral.
        object->SetEmpire(GameObject::kNeutralEmpire);
    }
}

void ClientGameObjectCommandParser::SetHealth(const ArgList& args) {
    bool isTarget = false;
    GameObject* object = ObjectOrTarget(args[1], isTarget);
    if (object == nullptr) {
        // "T" without a target is no guid: nothing happens, as for ic_delete.
        if (!isTarget) {
            klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource,
                        "ic_sethealth: Invalid guid %d.",
                        static_cast<int>(FILE_LOCAL::GuidOf(args[1])));
        }
        return;
    }
    object->SetHealth(ReadReal(args[2]));
}

void ClientGameObjectCommandParser::SetHeldObject(const ArgList& args) {
    GameObject* parent = ObjectOf(args[1]);
    GameObject* child = ObjectOf(args[2]);
    // The null tests must come first, because the type tests call through the pointers. The avatar
    // test is also what makes the cast below valid. A pair that fails any of them is ignored
    // without a trace.
    if (parent == nullptr || child == nullptr || !parent->IsKindOf(ObjectClassId::Avatar) ||
        !child->IsKindOf(ObjectClassId::InventoryObject)) {
        return;
    }
    static_cast<Avatar*>(parent)->SetHeldObject(child);
}

// Does the steps the avatar commands share, finding the object and refusing what is not an avatar,
// and then applies the one change selected by the id. A new command that ends up here needs both
// refusal lines in its table row.
void ClientGameObjectCommandParser::EditAvatar(int id, const ArgList& args) {
    const FILE_LOCAL::CommandRow& row = FILE_LOCAL::kCommands[id];
    const int guid = FILE_LOCAL::GuidOf(args[1]);
    GameObject* object = ObjectOf(args[1]);
    if (object == nullptr) {
        klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource, row.invalidGuid, guid);
        return;
    }
    if (!object->IsKindOf(ObjectClassId::Avatar)) {
        klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource, row.notAvatar, guid);
        return;
    }
    // Valid only because the kind was checked just above.
    auto& avatar = static_cast<Avatar&>(*object);
    const std::string none;
    // The value is optional for ic_setgender and ic_setarmortype. When it is left out, this refers
    // to the empty string, which lives until the method returns.
    const std::string& value = args.size() > 2 ? args[2] : none;
    switch (id) {
        case kSetGender:
            // The size is tested rather than the text, so leaving the gender out sets 0, while an
            // empty token still goes through the name lookup and can be refused.
            if (args.size() < 3) {
                avatar.SetSex(0);
            } else if (!avatar.SetSexByName(value.c_str())) {
                klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource,
                            "ic_setgender: %s is not a valid gender type, valid types are: "
                            "[M]ale, [F]emale, [N]one",
                            value.c_str());
            }
            break;
        case kSetFace:
            avatar.SetHead(ReadInt(value));
            break;
        case kSetArmorType: {
            // Without a type the command changes nothing and traces nothing. The check also guards
            // the read of the first character below.
            if (value.empty()) {
                break;
            }
            // The position of a letter is the exosuit number, so the order matters: L is 0, M 1, H
            // 2, S 3 and N 4. Only the first letter of the token counts, in either case, so
            // "heavy" and "H" both give 2.
            const char* kinds = "LMHSN";
            const char* kind =
                std::strchr(kinds, std::toupper(static_cast<unsigned char>(value[0])));
            // strchr also matches the terminating null character, so a token that begins with one
            // would otherwise pass as number 5.
            if (kind == nullptr || *kind == '\0') {
                klog::Debug(FILE_LOCAL::kCategory, FILE_LOCAL::kSource,
                            "ic_setarmortype: %s is not a valid armor type, valid types are: "
                            "[L]ite, [M]edium, [H]eavy, [S]tealth, [N]one",
                            value.c_str());
                break;
            }
            avatar.SetExosuit(static_cast<int32_t>(kind - kinds), 0);
            break;
        }
        case kSetBattleRank:
            avatar.SetBattleRank(static_cast<uint32_t>(ReadInt(value)));
            break;
        case kSetCommandRank:
            avatar.SetCommandRank(static_cast<uint32_t>(ReadInt(value)));
            break;
        case kSetArmor:
            avatar.SetArmorIntegrity(ReadReal(value), false);
            break;
        case kSetStamina:
            avatar.SetStamina(ReadReal(value));
            break;
        case kSetName:
            avatar.SetName(ToWideString(value.c_str()));
            break;
        default:
            break;
    }
}
