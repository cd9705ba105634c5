/*
 * Fills and packs the messages that lead from the world-server connection through character
 * selection to map loading and spawning. Setters bring names into fixed, zero-terminated buffers,
 * and each TransferFields then passes the members in wire order, for reading as well as writing.
 * The connect request also carries a session token, which is marked secret on transfer and wiped
 * when the message is destroyed.
 */
#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include <cstdio>

#include <cstring>

ConnectToWorldRequestMessage::ConnectToWorldRequestMessage() {}

ConnectToWorldRequestMessage::~ConnectToWorldRequestMessage() {
    // TransferFields puts the token into the packed form as well, so wiping the member alone would
    // not cover the message's own stream.
    WipeBytes(mToken, sizeof mToken);
    WipeOwnStream();
}

void ConnectToWorldRequestMessage::SetWorldName(const char* name) {
    // Clearing the whole buffer removes the rest of a longer earlier name and leaves a zero in the
    // last byte, which strncpy does not write when the name has 32 bytes or more. A null name
    // gives an empty one.
    std::memset(mWorldName, 0, sizeof mWorldName);
    if (name != nullptr) {
        std::strncpy(mWorldName, name, kNameCapacity - 1);
    }
    ClearPacked();
}

void ConnectToWorldRequestMessage::SetToken(const uint8_t (&token)[kTokenSize]) {
    std::memcpy(mToken, token, kTokenSize);
    ClearPacked();
}

void ConnectToWorldRequestMessage::SetBuildDate(const std::string& text) {
    // Copies the characters without a terminating zero; the vector's size is the length.
    mBuildDate.assign(text.begin(), text.end());
    ClearPacked();
}

void ConnectToWorldRequestMessage::TransferFields(NetMessageFields& fields) {
    fields.CharString("worldServerName", mWorldName, kNameCapacity);
    // The token is raw bytes that may contain zeros, so it goes at its full fixed size and not as
    // a string.
    fields.RawBytes("sessionToken", mToken, kTokenSize, NetMessageFields::kSecret);
    fields.Unsigned("versionMajor", mVersionMajor, 32);
    fields.Unsigned("versionMinor", mVersionMinor, 32);
    fields.Unsigned("versionBuild", mVersionBuild, 32);
    fields.ByteVector("buildDate", mBuildDate);
}

void CharacterNoRecordMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("value", mValue, 32);
}

void CharacterInfoMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("value2", mValue2, 32);
    fields.Unsigned("value3", mValue3, 32);
    // The fourth value is the only 16-bit one among the five.
    fields.Unsigned("value4", mValue4, 16);
    fields.Flag("flag", mFlag);
    fields.Unsigned("value5", mValue5, 32);
}

void BindPlayerMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("action", mAction, 8);
    fields.CharString("bindName", mBindName, kNameCapacity);
    fields.Flag("flagA", mFlagA);
    fields.Flag("flagB", mFlagB);
    // Four bits hold slots 0..15, although the member is a whole byte.
    fields.Unsigned("bindSlot", mBindSlot, 4);
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("value2", mValue2, 32);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
}

void CharacterCreateRequestMessage::TransferFields(NetMessageFields& fields) {
    fields.WideString("characterName", mName);
    fields.Unsigned("head", mHead, 8);
    fields.Unsigned("voice", mVoice, 8);
    // Gender and empire get two bits each, so only 0..3 can be carried.
    fields.Unsigned("gender", mGender, 2);
    fields.Unsigned("empire", mEmpire, 2);
}

void CharacterRequestMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("characterId", mCharacterId, 32);
    fields.Unsigned("requestCode", mRequestCode, 32);
}

void LoadMapMessage::SetNames(const char* mapName, const char* secondName) {
    // snprintf cuts and always terminates: a map name keeps at most 127 characters, the second
    // name 32. The "%s" format keeps percent signs in a name from being interpreted, and null
    // becomes an empty name.
    std::snprintf(mMapName, sizeof mMapName, "%s", mapName != nullptr ? mapName : "");
    std::snprintf(mSecondName, sizeof mSecondName, "%s", secondName != nullptr ? secondName : "");
}

void LoadMapMessage::TransferFields(NetMessageFields& fields) {
    fields.CharString("mapName", mMapName, kMapNameCapacity);
    fields.CharString("secondName", mSecondName, kSecondNameCapacity);
    fields.Unsigned("value1", mValue1, 16);
    fields.Unsigned("value2", mValue2, 32);
    fields.Flag("flag", mFlag);
    fields.Unsigned("value3", mValue3, 32);
}

void SpawnRequestMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mGuid, 16);
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("value2", mValue2, 16);
    fields.Unsigned("value3", mValue3, 16);
    // Ten bits carry 0..1023; a larger value does not fit the field.
    fields.Unsigned("value4", mValue4, 10);
}
