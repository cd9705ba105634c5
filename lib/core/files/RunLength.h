#pragma once
#include <cstdint>

// Unpacks a run-length byte stream. Each packet starts with a control byte c:
// bit 7 clear, c + 1 literal bytes follow; bit 7 set, one byte follows and is
// repeated (c & 0x7F) + 2 times. A packet cut short by the end of the input
// ends the decoding there (a literal copies what is present, a run without its
// byte writes nothing).
//
// On success capacity is set to the number of bytes written. When the output
// would pass capacity the call answers false after writing exactly capacity
// bytes and leaves capacity as it was.
[[nodiscard]] bool DecodeRunLength(const uint8_t* data, int size, uint8_t* out, int& capacity);
