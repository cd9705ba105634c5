#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "knclient/net/KorvaneBitStream.h"
#include "knclient/net/NetMessageFields.h"

// Base of every message exchanged with a login or world server.  On the wire a
// message is its 8-bit opcode followed by its fields, bit-packed.  A class lists
// its fields once in TransferFields; Write, Read and Describe walk that list.
class NetMessage {
public:
    virtual ~NetMessage();

    NetMessage(const NetMessage&) = delete;
    NetMessage& operator=(const NetMessage&) = delete;

    // Appends a readable description ("Name(opcode): field=value ...").
    // Passwords, tokens and session keys appear as "<redacted>".
    virtual void Describe(std::string& text) const;
    // Serialises the message into its own stream from position 0 and sets packed.
    virtual void Write();
    // Reads the opcode; when it is the class's own, marks the message valid and
    // reads the fields.  Running out of bytes throws BitStream::EBufferUnderflow.
    virtual void Read();
    // Binds the message to a received packet's stream, sets packed and reads.
    void ReadFrom(KorvaneBitStream& stream);
    // The traffic-log line: the description on "NetToServerLog" (upstream,
    // category "Upstream Message") or "NetToClientLog" ("Downstream Message"),
    // level 10000.  Callers test the network-traffic switch first.
    void LogTraffic(bool upstream, const char* source = "KorvaneComm") const;

    int GetOpcode() const { return mOpcode; }
    // The opcode that the class's constructor set (the catalogue's opcode).
    int GetClassOpcode() const { return mClassOpcode; }
    bool IsValid() const { return mValid; }
    bool IsPacked() const { return mPacked; }
    // Every change to a field of a built message must clear packed.
    void ClearPacked() { mPacked = false; }
    // Set by Read when the content cannot be decoded safely: the rest of the
    // packet must not be read as further messages.
    bool IsMalformed() const { return mMalformed; }

    // Bytes of the written form (0 before the first Write).
    uint32_t GetSize() const;
    const uint8_t* GetData() const;
    // The stream Read works on (the packet's after ReadFrom, else the own one).
    KorvaneBitStream& GetStream() { return *mStream; }

    // The fields after the opcode in wire order; the default has none.  Public
    // so that tools and tests can fill or inspect any message generically.
    virtual void TransferFields(NetMessageFields& fields);

protected:
    // `valid`: messages built by the client start valid; receive-only classes not.
    NetMessage(int opcode, bool valid);

    // Whether an opcode read from the wire belongs to this class.
    virtual bool IsOwnOpcode(int opcode) const { return opcode == mClassOpcode; }
    void MarkMalformed() { mMalformed = true; }
    // For constructors that pick one of a class's opcodes or refuse their
    // arguments (opcode 0, not valid).
    void SetOpcode(int opcode, bool valid) {
        mOpcode = opcode;
        mValid = valid;
    }
    // Appends to a list field that holds at most `limit` entries; false, and
    // nothing changed, once it is full.
    template <class List, class Entry>
    bool AppendBounded(List& list, Entry&& entry, size_t limit) {
        if (list.size() >= limit) {
            return false;
        }
        list.push_back(std::forward<Entry>(entry));
        ClearPacked();
        return true;
    }
    // Sets several fields of a built message at once and clears packed:
    // Store(std::tie(mA, mB), a, b) assigns the values in the order given.
    template <class... Fields, class... Values>
    void Store(std::tuple<Fields&...> fields, const Values&... values) {
        fields = std::tie(values...);
        ClearPacked();
    }
    // Zeroes the own stream's buffer (for classes that carry secrets).
    void WipeOwnStream() { mOwnStream.Wipe(); }
    // Zeroes memory in a way the compiler keeps.
    static void WipeBytes(void* bytes, size_t count);

private:
    KorvaneBitStream* mStream;
    KorvaneBitStream mOwnStream;
    int32_t mOpcode;
    bool mValid;
    bool mPacked = false;
    bool mMalformed = false;
    int32_t mClassOpcode;
};

// Whether a message built with its default constructor starts valid: those the
// client builds to send do, receive-only ones become valid only when read.
enum NetMessageStart : bool { kValidWhenRead = false, kStartsValid = true };

// Base of a message class with one fixed opcode: the opcode is stated once, in
// the class head, and serves both as the class's kOpcode and as what its
// constructors set.
template <int Opcode, NetMessageStart Start>
class NetMessageOf : public NetMessage {
public:
    static constexpr int kOpcode = Opcode;

protected:
    NetMessageOf() : NetMessage(Opcode, Start) {}
    // For constructors that start otherwise than the default one.
    explicit NetMessageOf(NetMessageStart start) : NetMessage(Opcode, start) {}
};
