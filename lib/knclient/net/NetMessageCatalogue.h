#pragma once

#include <cstdint>
#include <memory>
#include <span>

class NetMessage;

// Which way a message class travels (a class may have several).
enum NetMessageDirection : uint8_t {
    kNetToWorld = 0x01,    // the client sends it to the world server
    kNetFromWorld = 0x02,  // the world server sends it
    kNetToLogin = 0x04,    // the client sends it to the login server
    kNetFromLogin = 0x08,  // the login server sends it
    kNetPing = 0x10,       // out and back on the ping socket
    kNetBothWays = kNetToWorld | kNetFromWorld,
};

// How the client's sends of a class travel on the world connection.
enum class NetDelivery : uint8_t {
    None,  // the client never sends it to the world server
    Reliable,
    Unreliable,
    ReliableUnlessFromVehicle,  // reliable, unreliable while sent from a vehicle
    PingSocket,
};

struct NetMessageClass {
    int opcode;
    const char* name;
    uint8_t directions;
    NetDelivery delivery;
    std::unique_ptr<NetMessage> (*create)();
};

// Every message class by its 8-bit opcode.  A class with two opcodes has one
// entry per opcode; opcodes without an entry have no class.
class NetMessageCatalogue {
public:
    // Opcode 21 has no class: the world server uses it to end the session.
    static constexpr int kDisconnectCommandOpcode = 21;

    // The entry of an opcode, or null when no class has it.
    static const NetMessageClass* Find(int opcode);
    // A fresh message of the opcode's class (receive form), or null.
    static std::unique_ptr<NetMessage> Create(int opcode);
    // All entries in opcode order.
    static std::span<const NetMessageClass> All();
};
