/*
 * Expands packets in one forward pass, checking the input left and the output room before each
 * copy.
 */
#include "core/files/RunLength.h"

#include <algorithm>
#include <cstring>

bool DecodeRunLength(const uint8_t* data, int size, uint8_t* out, int& capacity) {
    const int limit = std::max(capacity, 0);
    int written = 0;
    int pos = 0;
    while (pos < size) {
        const uint8_t control = data[pos++];
        if (control & 0x80) {
            if (pos >= size) {
                break;
            }
            const uint8_t value = data[pos++];
            // Control 0x83 means 3 + 2 = 5 copies; runs span 2 to 129 bytes.
            const int count = (control & 0x7F) + 2;
            const int room = limit - written;
            std::memset(out + written, value, size_t(std::min(count, room)));
            if (count > room) {
                return false;
            }
            written += count;
        } else {
            const int count = std::min(int(control) + 1, size - pos);
            const int room = limit - written;
            // Copies what fits before the overflow test, so a failed call still fills the buffer.
            // written never passes limit, so room can't be negative.
            std::memcpy(out + written, data + pos, size_t(std::min(count, room)));
            if (count > room) {
                return false;
            }
            written += count;
            pos += count;
        }
    }
    capacity = written;
    return true;
}
