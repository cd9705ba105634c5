#pragma once

#include <memory>

class NetMessage;

// One factory per row of the message table, named by opcode
// (MakeMessage23 makes an ObjectCreateMessage).  Each section of the table has
// its factories in a file of its own, NetMessageFactories<section>.cpp: built
// together, the constructors and destructors of every class took many times
// longer than any other file.
#define KN_DECLARE_MESSAGE_FACTORY(opcode, cls, directions, delivery, receive) \
    std::unique_ptr<NetMessage> MakeMessage##opcode();

#define KN_DEFINE_MESSAGE_FACTORY(opcode, cls, directions, delivery, receive) \
    std::unique_ptr<NetMessage> MakeMessage##opcode() {                       \
        return std::make_unique<cls>();                                       \
    }
