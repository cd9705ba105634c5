#pragma once

// Rows of the message layout tables: a message in a given state and the
// layout its field list must have ("name kind" in wire order, kinds as
// NetMessageLayoutRecorder names them).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "knclient/net/NetMessageCatalogue.h"
#include "knclient/net/NetMessageLayoutRecorder.h"

namespace layoutrows {

using Maker = std::function<std::unique_ptr<NetMessage>()>;

struct Row {
    int opcode;
    // Builds the message whose layout is checked; null: the catalogue's fresh
    // message of the opcode.
    Maker make;
    std::string layout;
};

// A message of class M from its constructor arguments, then `set` (may be
// null) to put it in the state under test.
template <class M, class... Args>
Maker Built(std::function<void(M&)> set, Args... args) {
    return [set, args...]() -> std::unique_ptr<NetMessage> {
        auto message = std::make_unique<M>(args...);
        if (set) {
            set(*message);
        }
        return message;
    };
}

inline void ExpectLayouts(std::span<const Row> rows) {
    for (const Row& row : rows) {
        std::unique_ptr<NetMessage> message =
            row.make ? row.make() : NetMessageCatalogue::Create(row.opcode);
        ASSERT_NE(message, nullptr) << row.opcode;
        const NetMessageClass* entry = NetMessageCatalogue::Find(row.opcode);
        EXPECT_EQ(NetMessageLayoutRecorder::Layout(*message), row.layout)
            << (entry ? entry->name : "?") << " (" << row.opcode << ")";
    }
}

}  // namespace layoutrows
