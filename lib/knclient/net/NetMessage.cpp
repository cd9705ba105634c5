/*
 * Turns messages into bytes and back, with an 8-bit opcode in front of the fields. Subclasses list
 * their members once in TransferFields, and the writer, reader or describer passed to it decides
 * what happens to them. Outgoing data lives in the message's own stream, while a received message
 * reads from the stream it was given.
 */
#include "knclient/net/NetMessage.h"

#include "core/diagnostics/Log.h"
#include "core/diagnostics/LogDeviceManager.h"
#include "knclient/net/NetMessageCatalogue.h"

NetMessage::NetMessage(int opcode, bool valid)
    : mStream(&mOwnStream), mOpcode(opcode), mValid(valid), mClassOpcode(opcode) {}

NetMessage::~NetMessage() = default;

void NetMessage::TransferFields(NetMessageFields&) {}

void NetMessage::Describe(std::string& text) const {
    // Looks up by the opcode set at construction, because Read replaces mOpcode with the received
    // one.
    const NetMessageClass* entry = NetMessageCatalogue::Find(mClassOpcode);
    text += entry != nullptr ? entry->name : "NetMessage";
    text += '(';
    text += std::to_string(mOpcode & 0xFF);
    text += "):";
    NetMessageFieldDescriber describer(text);
    // The describer only reads the members it is handed.
    const_cast<NetMessage*>(this)->TransferFields(describer);
}

void NetMessage::Write() {
    // A received message may still point at the packet's stream; never write there.
    mStream = &mOwnStream;
    mOwnStream.ResetPositions();
    mOwnStream.WriteUnsigned(static_cast<uint32_t>(mOpcode) & 0xFF, 8);
    mPacked = true;
    NetMessageFieldWriter writer(mOwnStream);
    TransferFields(writer);
}

void NetMessage::Read() {
    mMalformed = false;
    mOpcode = static_cast<int32_t>(mStream->ReadUnsigned(8));
    mValid = IsOwnOpcode(mOpcode);
    // A foreign opcode ends the read before the fields, which keep their former values.
    if (!mValid) {
        return;
    }
    NetMessageFieldReader reader(*mStream);
    TransferFields(reader);
}

// Keeps a pointer and copies nothing, so the stream must outlive any further use of mStream.
void NetMessage::ReadFrom(KorvaneBitStream& stream) {
    mStream = &stream;
    mPacked = true;
    Read();
}

void NetMessage::LogTraffic(bool upstream, const char* source) const {
    std::string text;
    Describe(text);
    LogDevice* device =
        LogDeviceManager::Get()->GetLogDevice(upstream ? "NetToServerLog" : "NetToClientLog");
    if (device == nullptr) {
        return;
    }
    // The text goes in as an argument, so percent signs in field values are not taken as format
    // directives.
    device->Log(LogLevel::Debug, upstream ? "Upstream Message" : "Downstream Message", source, "%s",
                text.c_str());
}

// Counts the own stream, filled by Write; a message that was only received gives 0.
uint32_t NetMessage::GetSize() const {
    return mOwnStream.WrittenBytes();
}

const uint8_t* NetMessage::GetData() const {
    return mOwnStream.Data();
}

void NetMessage::WipeBytes(void* bytes, size_t count) {
    volatile uint8_t* target = static_cast<volatile uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        target[i] = 0;
    }
}
