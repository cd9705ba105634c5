/*
 * Declares the messages exchanged from the opening request on a world server through choosing or
 * creating a character to loading a map and spawning. Each class fixes its message number and its
 * starting validity through its base and keeps its fields as members that TransferFields reads or
 * writes. Requests start valid, so they can be filled and sent, while most answers from the server
 * become valid by being read. Two messages carry no fields at all.
 */
#pragma once

// Character selection and world entry messages.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

// The opening request on a world-server connection.
class ConnectToWorldRequestMessage : public NetMessageOf<3, kStartsValid> {
public:
    // Room for 32 bytes of name and the terminating zero.
    static constexpr int kNameCapacity = 33;
    static constexpr int kTokenSize = 32;

    ConnectToWorldRequestMessage();
    // Needed because the message holds a session token, which is wiped from the member and from
    // the message's own stream.
    ~ConnectToWorldRequestMessage() override;

    const char* GetWorldName() const { return mWorldName; }
    // Points at exactly kTokenSize raw bytes inside the message, not at a zero-terminated string.
    // The pointer ends with the message, and a copy made through it is not covered by the
    // destructor's wipe.
    const uint8_t* GetToken() const { return mToken; }
    uint32_t GetVersionMajor() const { return mVersionMajor; }
    uint32_t GetVersionMinor() const { return mVersionMinor; }
    uint32_t GetVersionBuild() const { return mVersionBuild; }
    const std::vector<uint8_t>& GetBuildDate() const { return mBuildDate; }

    // Keeps at most 32 bytes of the name.
    void SetWorldName(const char* name);
    // Taking the array by reference lets the compiler refuse a token of any size other than 32.
    void SetToken(const uint8_t (&token)[kTokenSize]);
    void SetVersion(uint32_t major, uint32_t minor, uint32_t build) {
        // Store pairs the tied members with the arguments by position, so both lists must keep the
        // same order.
        Store(std::tie(mVersionMajor, mVersionMinor, mVersionBuild), major, minor, build);
    }
    void SetBuildDate(const std::string& text);

    void TransferFields(NetMessageFields& fields) override;

private:
    char mWorldName[kNameCapacity] = {};
    uint8_t mToken[kTokenSize] = {};
    uint32_t mVersionMajor = 0;
    uint32_t mVersionMinor = 0;
    uint32_t mVersionBuild = 0;
    // Text bytes without a terminating zero; use the size, not a C string function.
    std::vector<uint8_t> mBuildDate;
};

// The account has no character on this world.
class CharacterNoRecordMessage : public NetMessageOf<19, kValidWhenRead> {
public:
    uint32_t GetValue() const { return mValue; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mValue = 0;
};

// One entry of the character list. The default constructor leaves the message to be validated by a
// read; the other one passes kStartsValid so that a producer can send it directly. Its arguments
// are not in wire order: the object id comes second there but is stored in the fourth value.
class CharacterInfoMessage : public NetMessageOf<20, kValidWhenRead> {
public:
    CharacterInfoMessage() = default;
    // Producers (tools, tests): one entry of the list; object 0 ends it.
    CharacterInfoMessage(uint32_t characterId, uint16_t objectId, uint32_t zoneId,
                         uint32_t secondsSinceOnline)
        : NetMessageOf(kStartsValid),
          mValue1(characterId),
          mValue2(zoneId),
          mValue3(secondsSinceOnline),
          mValue4(objectId) {}

    uint32_t GetValue1() const { return mValue1; }
    uint32_t GetValue2() const { return mValue2; }
    uint32_t GetValue3() const { return mValue3; }
    uint16_t GetValue4() const { return mValue4; }
    uint8_t GetFlag() const { return mFlag; }
    uint32_t GetValue5() const { return mValue5; }

    void TransferFields(NetMessageFields& fields) override;

private:
    // Holds the character id when built by a producer.
    uint32_t mValue1 = 0;
    // Holds the zone id when built by a producer.
    uint32_t mValue2 = 0;
    // Holds the seconds since the character was last online when built by a producer.
    uint32_t mValue3 = 0;
    // Holds the object id when built by a producer; an entry with 0 here ends the list and
    // describes no character.
    uint16_t mValue4 = 0;
    uint8_t mFlag = 0;
    // Not set by the producers' constructor, like the flag, so both go out as 0 from there.
    uint32_t mValue5 = 0;
};

// The player's respawn binding changed.
class BindPlayerMessage : public NetMessageOf<22, kValidWhenRead> {
public:
    static constexpr int kNameCapacity = 33;

    // The message keeps the action as a plain byte and does not check it on reading, so a switch
    // over these values needs a default case.
    enum Action : uint8_t {
        kBound = 1,
        kUnbound = 2,
        kKicked = 3,
        kAvailable = 4,
        kUnavailable = 5,
    };

    uint8_t GetAction() const { return mAction; }
    const char* GetBindName() const { return mBindName; }
    uint8_t GetFlagA() const { return mFlagA; }
    uint8_t GetFlagB() const { return mFlagB; }
    uint8_t GetBindSlot() const { return mBindSlot; }
    uint32_t GetValue1() const { return mValue1; }
    uint32_t GetValue2() const { return mValue2; }
    float GetPositionX() const { return mPosition[0]; }
    float GetPositionY() const { return mPosition[1]; }
    float GetPositionZ() const { return mPosition[2]; }
    // The fields as the world server fills them (the name is cut to its
    // capacity).
    void SetBind(uint8_t action, const char* name, uint8_t flagA, uint8_t flagB, uint8_t slot,
                 uint32_t value1, uint32_t value2, float x, float y, float z) {
        mAction = action;
        // A name of 40 characters is cut to 32 and terminated; null gives an empty name.
        std::snprintf(mBindName, sizeof mBindName, "%s", name != nullptr ? name : "");
        mFlagA = flagA, mFlagB = flagB, mBindSlot = slot;
        mValue1 = value1, mValue2 = value2;
        mPosition[0] = x, mPosition[1] = y, mPosition[2] = z;
        // Comes after the last assignment, so a form packed earlier cannot stand for the new
        // fields.
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint8_t mAction = 0;
    char mBindName[kNameCapacity] = {};
    uint8_t mFlagA = 0;
    uint8_t mFlagB = 0;
    // Sent in 4 bits, so it has to stay within 0..15.
    uint8_t mBindSlot = 0;
    uint32_t mValue1 = 0;
    uint32_t mValue2 = 0;
    float mPosition[3] = {0.0f, 0.0f, 0.0f};
};

// The constructor takes every field in wire order. There are no setters, so a different choice
// needs a new message.
class CharacterCreateRequestMessage : public NetMessageOf<47, kStartsValid> {
public:
    CharacterCreateRequestMessage() = default;
    CharacterCreateRequestMessage(const std::u16string& name, uint8_t head, uint8_t voice,
                                  uint8_t gender, uint8_t empire)
        : mName(name), mHead(head), mVoice(voice), mGender(gender), mEmpire(empire) {}

    const std::u16string& GetName() const { return mName; }
    uint8_t GetHead() const { return mHead; }
    uint8_t GetVoice() const { return mVoice; }
    uint8_t GetGender() const { return mGender; }
    uint8_t GetEmpire() const { return mEmpire; }

    void TransferFields(NetMessageFields& fields) override;

private:
    std::u16string mName;
    uint8_t mHead = 0;
    uint8_t mVoice = 0;
    // Gender and empire are bytes here but two bits each on the wire, so values above 3 do not
    // fit.
    uint8_t mGender = 0;
    uint8_t mEmpire = 0;
};

// Names one character by id and says by code what is asked about it; both travel as 32-bit values.
class CharacterRequestMessage : public NetMessageOf<48, kStartsValid> {
public:
    CharacterRequestMessage() = default;
    CharacterRequestMessage(uint32_t characterId, uint32_t requestCode)
        : mCharacterId(characterId), mRequestCode(requestCode) {}

    uint32_t GetCharacterId() const { return mCharacterId; }
    uint32_t GetRequestCode() const { return mRequestCode; }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mCharacterId = 0;
    uint32_t mRequestCode = 0;
};

// Names the map to load; its arrival ends a zone change.
class LoadMapMessage : public NetMessageOf<49, kValidWhenRead> {
public:
    // Both capacities include the terminating zero, so the names hold at most 127 and 32
    // characters.
    static constexpr int kMapNameCapacity = 128;
    static constexpr int kSecondNameCapacity = 33;

    // Both name getters point into the message, so copy a name that has to outlive it.
    const char* GetMapName() const { return mMapName; }
    const char* GetSecondName() const { return mSecondName; }
    uint16_t GetValue1() const { return mValue1; }
    uint32_t GetValue2() const { return mValue2; }
    uint8_t GetFlag() const { return mFlag; }
    uint32_t GetValue3() const { return mValue3; }
    // The names are cut to their capacity (the test peer sends what it is given).
    void SetNames(const char* mapName, const char* secondName);
    // The guids the client gives its own projectiles (value 1 the first,
    // value 2 how many) and whether players may fight on the map (the flag).
    void SetValue1(uint16_t value) { mValue1 = value; }
    void SetValue2(uint32_t value) { mValue2 = value; }
    void SetFlag(uint8_t value) { mFlag = value; }
    // The server's checksum of the map's objects (value 3; -1: none to compare).
    void SetValue3(uint32_t value) { mValue3 = value; }

    void TransferFields(NetMessageFields& fields) override;

private:
    char mMapName[kMapNameCapacity] = {};
    char mSecondName[kSecondNameCapacity] = {};
    uint16_t mValue1 = 0;
    // Length of the guid range that starts at mValue1: a start of 1000 and a count of 50 cover
    // 1000..1049.
    uint32_t mValue2 = 0;
    uint8_t mFlag = 0;
    // The marker for no checksum, -1, is 0xFFFFFFFF in this unsigned field. The default 0 is not
    // that marker, so a sender without a checksum has to set it.
    uint32_t mValue3 = 0;
};

// Starts a zone change (from the server); the client answers with the same.
class BeginZoningMessage : public NetMessageOf<67, kStartsValid> {};

// Starts valid with all fields zero. The setters drop the packed form, so one request can be
// changed and sent again with its new values.
class SpawnRequestMessage : public NetMessageOf<74, kStartsValid> {
public:
    uint16_t GetGuid() const { return mGuid; }
    uint32_t GetValue1() const { return mValue1; }
    uint16_t GetValue2() const { return mValue2; }
    uint32_t GetValue3() const { return mValue3; }
    uint32_t GetValue4() const { return mValue4; }

    void SetValue1(uint32_t value) {
        mValue1 = value;
        ClearPacked();
    }
    void SetValue2(uint16_t value) {
        mValue2 = value;
        ClearPacked();
    }
    void SetValue4(uint32_t value) {
        mValue4 = value;
        ClearPacked();
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint16_t mGuid = 0;
    uint32_t mValue1 = 0;
    uint16_t mValue2 = 0;
    // Held in 32 bits but sent in 16, so only 0..65535 fits on the wire.
    uint32_t mValue3 = 0;
    // Sent in 10 bits, so it has to stay within 0..1023.
    uint32_t mValue4 = 0;
};

// Adds no fields to its base, so the message number alone is the request.
class ReleaseAvatarRequestMessage : public NetMessageOf<172, kStartsValid> {};
