#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageFields.h"

// Walks a message's field list as the writer does and records each field as
// "name kind": u<N> (unsigned or count of N bits), flag, raw32, q<N>(min,max),
// position, velocity, angle8, angle10, bytes<N>, string, bytevector, wstring.
// A short index below 128 is its one byte, u8; a value wider than 32 bits is
// one field, u<N>.
class NetMessageLayoutRecorder final : public NetMessageFields {
public:
    NetMessageLayoutRecorder() : NetMessageFields(Mode::Write) {}

    // The layout of a message's current field values, fields joined by ", ".
    static std::string Layout(NetMessage& message) {
        NetMessageLayoutRecorder recorder;
        message.TransferFields(recorder);
        std::string text;
        for (const std::string& field : recorder.mFields) {
            text += text.empty() ? "" : ", ";
            text += field;
        }
        return text;
    }

    void Unsigned64(const char* name, uint64_t&, int bits) override {
        Add(name, "u" + std::to_string(bits));
    }
    void Flag(const char* name, uint8_t&) override { Add(name, "flag"); }
    void Raw32(const char* name, float&) override { Add(name, "raw32"); }
    void Quantized(const char* name, float&, float min, float max, int bits) override {
        Add(name, "q" + std::to_string(bits) + "(" + Number(min) + "," + Number(max) + ")");
    }
    void Position(const char* name, float&, float&, float&) override { Add(name, "position"); }
    void Velocity(const char* name, float&, float&, float&) override { Add(name, "velocity"); }
    void RawBytes(const char* name, uint8_t*, int count, Secrecy) override {
        Add(name, "bytes" + std::to_string(count));
    }
    void CharString(const char* name, char*, int) override { Add(name, "string"); }
    void Text(const char* name, std::string&, Secrecy) override { Add(name, "string"); }
    void ByteVector(const char* name, std::vector<uint8_t>&) override { Add(name, "bytevector"); }
    void WideString(const char* name, std::u16string&) override { Add(name, "wstring"); }

protected:
    void UnsignedField(const char* name, uint32_t&, int bits) override {
        Add(name, "u" + std::to_string(bits));
    }
    void AngleBits(const char* name, uint32_t&, int, int bits) override {
        Add(name, "angle" + std::to_string(bits));
    }

private:
    static std::string Number(float value) {
        const long whole = static_cast<long>(value);
        return static_cast<float>(whole) == value ? std::to_string(whole) : std::to_string(value);
    }
    void Add(const char* name, const std::string& kind) {
        mFields.push_back(std::string(name) + " " + kind);
    }

    std::vector<std::string> mFields;
};
