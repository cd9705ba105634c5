/*
 * Maps an opcode to its message class and builds fresh messages from it. The macro
 * KORVANE_NET_MESSAGES expands twice, first into factory declarations and then into kEntries,
 * whose rows point at those factories. Find goes through a 256-slot index into that array, and
 * Create calls the factory of the row that Find returns.
 */
#include "knclient/net/NetMessageCatalogue.h"

#include <array>

#include "core/FileLocal.h"
#include "knclient/net/NetMessage.h"
#include "knclient/net/NetMessageFactories.h"
#include "knclient/net/NetMessageTable.h"

namespace netcatalogue_factories {
KORVANE_NET_MESSAGES(KN_DECLARE_MESSAGE_FACTORY)
}  // namespace netcatalogue_factories

namespace {
namespace FILE_LOCAL {

// One entry per row of the message table.
#define KN_MESSAGE(opcode, cls, directions, delivery, receive)                             \
    NetMessageClass{opcode, #cls, static_cast<uint8_t>(directions), NetDelivery::delivery, \
                    &netcatalogue_factories::MakeMessage##opcode},

const NetMessageClass kEntries[] = {KORVANE_NET_MESSAGES(KN_MESSAGE)};

#undef KN_MESSAGE

// Opcode -> index into kEntries, -1 for opcodes without a class.
std::array<int16_t, 256> BuildIndex() {
    // Slot 0 of kEntries is a real entry, so an unused opcode needs -1 as its mark; hence the
    // signed element type.
    std::array<int16_t, 256> index;
    index.fill(-1);
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        index[static_cast<size_t>(kEntries[i].opcode)] = static_cast<int16_t>(i);
    }
    return index;
}

}  // namespace FILE_LOCAL
}  // namespace

const NetMessageClass* NetMessageCatalogue::Find(int opcode) {
    // Built on the first call, and thread-safe as a function-local static; later calls just read
    // it.
    static const std::array<int16_t, 256> index = FILE_LOCAL::BuildIndex();
    if (opcode < 0 || opcode > 255) {
        return nullptr;
    }
    // Opcode 21 has no row, so its slot still holds -1 and Find returns null.
    const int16_t at = index[static_cast<size_t>(opcode)];
    return at < 0 ? nullptr : &FILE_LOCAL::kEntries[at];
}

std::unique_ptr<NetMessage> NetMessageCatalogue::Create(int opcode) {
    const NetMessageClass* entry = Find(opcode);
    return entry == nullptr ? nullptr : entry->create();
}

std::span<const NetMessageClass> NetMessageCatalogue::All() {
    return std::span<const NetMessageClass>(FILE_LOCAL::kEntries);
}
