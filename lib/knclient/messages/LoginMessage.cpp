/*
 * Moves the login, world-list and disconnect messages between their members and a field list. The
 * same TransferFields() runs for reading and writing, so a branch in it may depend only on values
 * already transferred, such as the token flag or a count. The two messages that carry a login
 * token wipe it and their own stream when destroyed. The world list has a failure path of its own:
 * TransferWorld() handles one record, and ReadWorld() turns a packet that ends inside a record
 * into the end of the list.
 */
#include "knclient/messages/LoginMessage.h"

#include <cstring>

#include "core/BitStream.h"
#include "core/FileLocal.h"
#include "core/diagnostics/Log.h"
#include "core/math/CRandom.h"

namespace {
namespace FILE_LOCAL {
// Copies at most capacity - 1 bytes and always terminates.
void CopyCapped(char* target, int capacity, const char* text) {
    // Clearing the whole buffer supplies the terminator, which strncpy leaves out when the text
    // fills its limit, and removes the tail of a longer earlier text. With capacity 33, bytes 0 to
    // 31 take text and byte 32 stays zero. A null text gives an empty string.
    std::memset(target, 0, static_cast<size_t>(capacity));
    if (text != nullptr) {
        std::strncpy(target, text, static_cast<size_t>(capacity - 1));
    }
}
}  // namespace FILE_LOCAL
}  // namespace

// ---------------------------------------------------------------- LoginMessage

LoginMessage::~LoginMessage() {
    WipeBytes(mToken, sizeof mToken);
    if (!mPassword.empty()) {
        WipeBytes(mPassword.data(), mPassword.size());
    }
    WipeOwnStream();
}

void LoginMessage::SetUserName(const char* text) {
    FILE_LOCAL::CopyCapped(mUserName, kUserNameCapacity, text);
    ClearPacked();
}

void LoginMessage::SetPassword(const std::string& text) {
    // The old password is overwritten before the assignment, which may free its buffer or cover
    // only part of it with a shorter text.
    if (!mPassword.empty()) {
        WipeBytes(mPassword.data(), mPassword.size());
    }
    mPassword = text;
    ClearPacked();
}

void LoginMessage::SetToken(const uint8_t (&token)[kTokenSize]) {
    std::memcpy(mToken, token, kTokenSize);
    // SetPassword() does not reset this flag, so a password set afterwards is stored but not sent.
    mUseToken = 1;
    ClearPacked();
}

void LoginMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("versionMajor", mVersionMajor, 32);
    fields.Unsigned("versionMinor", mVersionMinor, 32);
    fields.Text("buildDate", mBuildDate);
    fields.Flag("useToken", mUseToken);
    // The flag travels as "equals 1", so the branch tests the same.
    if (mUseToken == 1) {
        // The two forms differ in order as well as content: the token precedes the user name,
        // while the password follows it.
        fields.RawBytes("token", mToken, kTokenSize, NetMessageFields::kSecret);
        fields.CharString("userName", mUserName, kUserNameCapacity);
    } else {
        fields.CharString("userName", mUserName, kUserNameCapacity);
        fields.Text("password", mPassword, NetMessageFields::kSecret);
    }
    fields.Unsigned("versionRevision", mVersionRevision, 32);
}

// ---------------------------------------------------------------- LoginRespMessage

LoginRespMessage::~LoginRespMessage() {
    WipeBytes(mToken, sizeof mToken);
    WipeOwnStream();
}

void LoginRespMessage::SetToken(const uint8_t (&token)[kTokenSize]) {
    std::memcpy(mToken, token, kTokenSize);
    ClearPacked();
}

void LoginRespMessage::SetUserName(const char* text) {
    FILE_LOCAL::CopyCapped(mUserName, kUserNameCapacity, text);
    ClearPacked();
}

void LoginRespMessage::TransferFields(NetMessageFields& fields) {
    fields.RawBytes("token", mToken, kTokenSize, NetMessageFields::kSecret);
    fields.Unsigned("errorCode", mErrorCode, 32);
    fields.Unsigned("accountStatus", mAccountStatus, 32);
    fields.Unsigned("accountStatusExtra", mAccountStatusExtra, 32);
    fields.Unsigned("accountId", mAccountId, 32);
    fields.CharString("userName", mUserName, kUserNameCapacity);
    fields.Unsigned("privilegeLevel", mPrivilegeLevel, 32);
    fields.Flag("accountFlag", mAccountFlag);
}

// ---------------------------------------------------------------- ConnectToWorldMessage

void ConnectToWorldMessage::SetWorld(const char* worldName, const char* address, uint16_t port) {
    FILE_LOCAL::CopyCapped(mWorldName, kWorldNameCapacity, worldName);
    // Sixteen bytes hold the longest dotted IPv4 text, 15 characters, and its terminator.
    FILE_LOCAL::CopyCapped(mAddress, kAddressCapacity, address);
    mPort = port;
    ClearPacked();
}

void ConnectToWorldMessage::TransferFields(NetMessageFields& fields) {
    fields.CharString("worldName", mWorldName, kWorldNameCapacity);
    fields.CharString("address", mAddress, kAddressCapacity);
    fields.Unsigned("port", mPort, 16);
}

// ---------------------------------------------------------------- QRNWorldStatusMessage

const WorldInfo& QRNWorldStatusMessage::GetWorld(int index) const {
    // Shared by all bad indexes, so the getters built on GetWorld() need no range check of their
    // own. A reference to a real entry lasts only until the list is changed or read again.
    static const WorldInfo kNoWorld;
    if (index < 0 || index >= GetWorldCount()) {
        return kNoWorld;
    }
    return mWorlds[static_cast<size_t>(index)];
}

bool QRNWorldStatusMessage::GetAddress(int index, int slot, uint32_t& address,
                                       uint16_t& port) const {
    const WorldInfo& world = GetWorld(index);
    // A bad world index also ends here, because the empty record has an address count of 0.
    if (slot < 0 || slot >= world.mAddressCount || slot >= WorldInfo::kMaxAddresses) {
        address = 0;
        port = 0;
        return false;
    }
    address = world.mAddresses[slot];
    port = world.mPorts[slot];
    return true;
}

int QRNWorldStatusMessage::ChoosePingSlot(int index, CRandom& random) const {
    const int count = GetAddressCount(index);
    if (count <= 0) {
        return -1;
    }
    // Scales a draw of 0 to 32767 to a slot below count: with 3 addresses, 20000 gives 60000 /
    // 32768 = 1 and 32767 gives 2. The product is formed in 64 bits so that it cannot overflow.
    return static_cast<int>((static_cast<int64_t>(random.Next()) * count) / 32768);
}

void QRNWorldStatusMessage::AddWorld(const WorldInfo& world) {
    mWorlds.push_back(world);
    // The corrections go to the stored copy, as the caller's record is const. The forced
    // terminator matters because GetWorldName() hands the array out as a C string.
    WorldInfo& added = mWorlds.back();
    added.mName[WorldInfo::kNameCapacity - 1] = '\0';
    if (added.mAddressCount > WorldInfo::kMaxAddresses) {
        added.mAddressCount = WorldInfo::kMaxAddresses;
    }
    ClearPacked();
}

void QRNWorldStatusMessage::ClearWorlds() {
    mWorlds.clear();
    ClearPacked();
}

void QRNWorldStatusMessage::TransferFields(NetMessageFields& fields) {
    fields.WideString("text", mText);
    const bool reading = fields.IsReading();
    if (reading) {
        // Received worlds are appended below, so without this a second read would add to the
        // previous list.
        mWorlds.clear();
    }
    // The count has 8 bits, so of 300 worlds the first 255 are written. When reading, the list is
    // empty here and the received count replaces the 0.
    uint32_t count = mWorlds.size() > 255 ? 255u : static_cast<uint32_t>(mWorlds.size());
    // The worlds are read one at a time, so a count that promises more than
    // the packet holds is not checked up front: the worlds that did arrive
    // are kept, and the list ends where the packet does.
    fields.Unsigned("worldCount", count, 8);
    for (uint32_t i = 0; i < count; ++i) {
        WorldInfo incoming;
        // mWorlds[i] is touched only when writing; during a read that entry does not exist yet. A
        // fresh record for each world keeps values of the previous one out.
        WorldInfo& world = reading ? incoming : mWorlds[i];
        if (!reading) {
            (void)TransferWorld(fields, world);
        } else if (ReadWorld(fields, world, i, count)) {
            // Appended only once the record is complete, so a partly read world never enters the
            // list.
            mWorlds.push_back(world);
        } else {
            return;
        }
    }
}

bool QRNWorldStatusMessage::ReadWorld(NetMessageFields& fields, WorldInfo& world, uint32_t index,
                                      uint32_t count) {
    // Only an underflow inside a record is absorbed here; one in the text or the world count, read
    // outside this try, passes on to the caller. The index counts from 0 and so equals the number
    // of worlds kept: an end in world 2 leaves worlds 0 and 1.
    try {
        return TransferWorld(fields, world);
    } catch (const BitStream::EBufferUnderflow&) {
        klog::Warning("QRNWorldStatusMessage", "Read",
                      "World list names %u worlds but the packet ends in world %u; the %u read "
                      "before it are kept",
                      count, index, index);
        return false;
    }
}

bool QRNWorldStatusMessage::TransferWorld(NetMessageFields& fields, WorldInfo& world) {
    const bool reading = fields.IsReading();
    fields.CharString("name", world.mName, WorldInfo::kNameCapacity);
    fields.Unsigned("load", world.mLoad, 16);
    fields.Unsigned("serverType", world.mServerType, 8);
    fields.Unsigned("status", world.mStatus, 8);
    uint32_t addressCount = world.mAddressCount;
    if (!reading && addressCount > WorldInfo::kMaxAddresses) {
        addressCount = WorldInfo::kMaxAddresses;
    }
    fields.Unsigned("addressCount", addressCount, 8);
    if (addressCount > WorldInfo::kMaxAddresses) {
        // Only a received list gets here: this record and the rest of the
        // list cannot be trusted; the worlds before it stay.
        klog::Error("QRNWorldStatusMessage", "Read",
                    "World list ends at a world with %u addresses, at most %d allowed",
                    addressCount, WorldInfo::kMaxAddresses);
        MarkMalformed();
        return false;
    }
    // Stored only after the limit check, so the count fits the byte and the loop below stays
    // within the ten array slots.
    world.mAddressCount = static_cast<uint8_t>(addressCount);
    for (uint32_t slot = 0; slot < addressCount; ++slot) {
        fields.Unsigned("address", world.mAddresses[slot], 32);
        fields.Unsigned("port", world.mPorts[slot], 16);
    }
    // Comes after the addresses, so its place in the packet depends on the address count. Two bits
    // allow 0 to 3.
    fields.Unsigned("empireNeed", world.mEmpireNeed, 2);
    return true;
}

// ---------------------------------------------------------------- DisconnectMessage

void DisconnectMessage::TransferFields(NetMessageFields& fields) {
    fields.Text("messageKey", mMessageKey);
    fields.Text("argument1", mArgument1);
    fields.Text("argument2", mArgument2);
}
