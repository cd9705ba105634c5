#pragma once

// Login and world-entry messages: the login request and its answer, the world
// list, the order to connect to a world server and the server's disconnect.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

class CRandom;

// Sent by the login session when its connection opens.
class LoginMessage : public NetMessageOf<1, kStartsValid> {
public:
    static constexpr int kUserNameCapacity = 33;
    static constexpr int kTokenSize = 32;

    ~LoginMessage() override;

    uint32_t GetVersionMajor() const { return mVersionMajor; }
    uint32_t GetVersionMinor() const { return mVersionMinor; }
    uint32_t GetVersionRevision() const { return mVersionRevision; }
    const std::string& GetBuildDate() const { return mBuildDate; }
    uint8_t GetUseToken() const { return mUseToken; }
    const uint8_t* GetToken() const { return mToken; }
    const char* GetUserName() const { return mUserName; }
    const std::string& GetPassword() const { return mPassword; }

    // Keeps at most 32 characters and always a terminator.
    void SetUserName(const char* text);
    void SetPassword(const std::string& text);
    // Copies the 32 token bytes and switches to token login (no password sent).
    void SetToken(const uint8_t (&token)[kTokenSize]);
    void SetVersion(uint32_t major, uint32_t minor, uint32_t revision) {
        Store(std::tie(mVersionMajor, mVersionMinor, mVersionRevision), major, minor, revision);
    }
    void SetBuildDate(const std::string& text) {
        mBuildDate = text;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mVersionMajor = 0;
    uint32_t mVersionMinor = 0;
    std::string mBuildDate;
    uint8_t mUseToken = 0;
    uint8_t mToken[kTokenSize] = {};
    char mUserName[kUserNameCapacity] = {};
    std::string mPassword;
    uint32_t mVersionRevision = 0;
};

// The login server's answer.
class LoginRespMessage : public NetMessageOf<2, kValidWhenRead> {
public:
    static constexpr int kTokenSize = 32;
    static constexpr int kUserNameCapacity = 64;

    enum ErrorCode : uint32_t {
        kAccepted = 0,
        kBadUserNameOrPassword = 5,
        kVersionNotAccepted = 15,
    };
    // A privilege level above this marks a game-master account.
    static constexpr uint32_t kGameMasterPrivilegeAbove = 9999;

    ~LoginRespMessage() override;

    const uint8_t* GetToken() const { return mToken; }
    uint32_t GetErrorCode() const { return mErrorCode; }
    uint32_t GetAccountStatus() const { return mAccountStatus; }
    uint32_t GetAccountStatusExtra() const { return mAccountStatusExtra; }
    uint32_t GetAccountId() const { return mAccountId; }
    const char* GetUserName() const { return mUserName; }
    uint32_t GetPrivilegeLevel() const { return mPrivilegeLevel; }
    uint8_t GetAccountFlag() const { return mAccountFlag; }

    // For the server side of tests and tools.
    void SetToken(const uint8_t (&token)[kTokenSize]);
    void SetResult(uint32_t errorCode, uint32_t accountStatus, uint32_t accountStatusExtra,
                   uint32_t accountId) {
        Store(std::tie(mErrorCode, mAccountStatus, mAccountStatusExtra, mAccountId), errorCode,
              accountStatus, accountStatusExtra, accountId);
    }
    void SetUserName(const char* text);
    void SetPrivilege(uint32_t privilegeLevel, uint8_t accountFlag) {
        Store(std::tie(mPrivilegeLevel, mAccountFlag), privilegeLevel, accountFlag);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint8_t mToken[kTokenSize] = {};
    uint32_t mErrorCode = 0;
    uint32_t mAccountStatus = 0;
    uint32_t mAccountStatusExtra = 0;
    uint32_t mAccountId = 0;
    char mUserName[kUserNameCapacity] = {};
    uint32_t mPrivilegeLevel = 0;
    uint8_t mAccountFlag = 0;
};

// Tells the client which world server to connect to.
class ConnectToWorldMessage : public NetMessageOf<4, kValidWhenRead> {
public:
    static constexpr int kWorldNameCapacity = 33;
    static constexpr int kAddressCapacity = 16;

    const char* GetWorldName() const { return mWorldName; }
    const char* GetAddress() const { return mAddress; }
    uint16_t GetPort() const { return mPort; }

    void SetWorld(const char* worldName, const char* address, uint16_t port);

    void TransferFields(NetMessageFields& fields) override;

private:
    char mWorldName[kWorldNameCapacity] = {};
    char mAddress[kAddressCapacity] = {};
    uint16_t mPort = 0;
};

// One world of the login server's list.
struct WorldInfo {
    static constexpr int kNameCapacity = 33;
    static constexpr int kMaxAddresses = 10;

    char mName[kNameCapacity] = {};
    uint16_t mLoad = 0;
    uint8_t mServerType = 0;
    uint8_t mStatus = 0;
    uint8_t mAddressCount = 0;
    // IPv4 addresses as numbers (first octet in the most significant byte).
    uint32_t mAddresses[kMaxAddresses] = {};
    uint16_t mPorts[kMaxAddresses] = {};
    uint8_t mEmpireNeed = 0;
};

// The login server's world list; one instance is read again for every list.
class QRNWorldStatusMessage : public NetMessageOf<5, kStartsValid> {
public:
    const std::u16string& GetText() const { return mText; }
    int GetWorldCount() const { return static_cast<int>(mWorlds.size()); }
    // Out-of-range indexes give an empty record (all zero).
    const WorldInfo& GetWorld(int index) const;
    const char* GetWorldName(int index) const { return GetWorld(index).mName; }
    int GetWorldLoad(int index) const { return GetWorld(index).mLoad; }
    int GetWorldType(int index) const { return GetWorld(index).mServerType; }
    int GetWorldStatus(int index) const { return GetWorld(index).mStatus; }
    int GetNeededEmpire(int index) const { return GetWorld(index).mEmpireNeed; }
    int GetAddressCount(int index) const { return GetWorld(index).mAddressCount; }
    // False (address and port 0) for a slot outside the world's addresses.
    bool GetAddress(int index, int slot, uint32_t& address, uint16_t& port) const;
    // The address slot to ping: floor(r x count / 32768) with r the next value
    // of the runtime's generator; -1 (nothing drawn) for a world without
    // addresses.
    int ChoosePingSlot(int index, CRandom& random) const;

    void SetText(const std::u16string& text) {
        mText = text;
        ClearPacked();
    }
    // Address counts above the limit are cut to it.
    void AddWorld(const WorldInfo& world);
    void ClearWorlds();

    void TransferFields(NetMessageFields& fields) override;

private:
    // One world record; false when a received record ends the list.
    bool TransferWorld(NetMessageFields& fields, WorldInfo& world);
    // The same for a received record, where the end of the packet also ends
    // the list.
    bool ReadWorld(NetMessageFields& fields, WorldInfo& world, uint32_t index, uint32_t count);

    std::u16string mText;
    std::vector<WorldInfo> mWorlds;
};

// The world server ends the session and names the text to show.
class DisconnectMessage : public NetMessageOf<183, kValidWhenRead> {
public:
    const std::string& GetMessageKey() const { return mMessageKey; }
    const std::string& GetArgument1() const { return mArgument1; }
    const std::string& GetArgument2() const { return mArgument2; }

    void SetTexts(const std::string& messageKey, const std::string& argument1,
                  const std::string& argument2) {
        Store(std::tie(mMessageKey, mArgument1, mArgument2), messageKey, argument1, argument2);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    std::string mMessageKey;
    std::string mArgument1;
    std::string mArgument2;
};
