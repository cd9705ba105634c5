/*
 * Carries a change upward through the containers, from a record to its parent and on, and defines
 * the stream forms of texts and certification sets, whose writer and reader must stay in step.
 */
#include "knshare/AutoReplication.h"

#include <stdexcept>

namespace AutoReplication {

uint64_t gChangeCounter = 0;

void Record::Touch() {
    mStamp = CurrentStamp();
    if (mParent != nullptr) {
        mParent->OnChildChanged(this);
    }
}

Container::~Container() = default;

void CustomContainer::OnChildChanged(Record*) {
    MarkChanged();
}

void CustomContainer::MarkChanged() {
    Touch();
}

DefaultContainerObserver& DefaultContainerObserver::Shared() {
    static DefaultContainerObserver shared;
    return shared;
}

void ThrowVectorOutOfRange() {
    throw std::out_of_range("vector");
}

void WriteText(BitStream& stream, const std::u16string& text) {
    stream.WriteWideString(text);
}

void ReadText(BitStream& stream, std::u16string& text) {
    stream.ReadWideString(text);
}

void WriteCertificationSet(BitStream& stream, uint64_t set) {
    // The 46 bits travel as the low 32, then the high 14, so bit 40 arrives as bit 8 of the second
    // number.
    stream.WriteUInt32(static_cast<uint32_t>(set), 32);
    stream.WriteUInt32(static_cast<uint32_t>(set >> 32), 14);
}

uint64_t ReadCertificationSet(BitStream& stream) {
    const uint64_t low = stream.ReadUInt32(32);
    const uint64_t high = stream.ReadUInt32(14);
    return low | (high << 32);
}

}  // namespace AutoReplication
