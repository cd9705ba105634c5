// Field writes and reads of the bit stream, shaped like the state messages
// that make up most of the traffic.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/BitStream.h"

namespace {

// One state message: opcode, guid, position, a flag, a velocity, angles.
void WriteStateFields(BitStream& s, uint32_t i) {
    // The widths add up to 141 bits: 8 + 16 + 20 + 20 + 16 + 1 + 3 × 14 + 8 + 10.
    // BM_ReadStateMessage repeats these widths, so a change here needs the same change there.
    s.WriteUInt8(0x0D, 8);
    s.WriteUInt16(static_cast<uint16_t>(i), 16);
    // The low three bits of i move this coordinate between 1000.5 and 1007.5, well inside the
    // quantized range of 0 to 8192.
    s.WriteUInt32(QuantizeFloat(1000.5f + static_cast<float>(i & 7), 0, 8192, 20), 20);
    s.WriteUInt32(QuantizeFloat(2000.25f, 0, 8192, 20), 20);
    s.WriteUInt32(QuantizeFloat(100.0f, 0, 1024, 16), 16);
    s.WriteUInt8(1, 1);
    for (int axis = 0; axis < 3; ++axis) {
        s.WriteUInt32(QuantizeFloat(12.5f, -256, 256, 14), 14);
    }
    s.WriteUInt8(static_cast<uint8_t>(i), 8);
    s.WriteUInt16(static_cast<uint16_t>(i * 3), 10);
}

void BM_WriteStateMessage(benchmark::State& state) {
    BitStream s(64);
    uint32_t i = 0;
    for (auto _ : state) {
        // Without the reset each message would be appended to the last, and the stream would grow
        // for the whole run.
        s.Reset();
        WriteStateFields(s, i++);
        benchmark::DoNotOptimize(s.GetData());
    }
    // The field widths are fixed, so the last message's size holds for every iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * s.GetBytesWritten());
}
BENCHMARK(BM_WriteStateMessage);

void BM_ReadStateMessage(benchmark::State& state) {
    BitStream source(64);
    WriteStateFields(source, 7);
    BitStream s(source.GetData(), source.GetBytesWritten());
    for (auto _ : state) {
        // Rewinds to the opcode; a second pass would otherwise start where the first one ended.
        s.SetReadPosition(0);
        // The fields are summed so that each read has a use and the compiler can't drop it.
        uint32_t sum = s.ReadUInt32(8) + s.ReadUInt32(16) + s.ReadUInt32(20) + s.ReadUInt32(20) +
                       s.ReadUInt32(16) + s.ReadUInt32(1);
        for (int axis = 0; axis < 3; ++axis) {
            sum += s.ReadUInt32(14);
        }
        sum += s.ReadUInt32(8) + s.ReadUInt32(10);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * s.GetBytesWritten());
}
BENCHMARK(BM_ReadStateMessage);

// Unaligned block of bytes (a 46-bit word pair, names after a 3-bit field).
void BM_UnalignedBlock(benchmark::State& state) {
    const std::vector<uint8_t> block(static_cast<size_t>(state.range(0)), 0x5A);
    std::vector<uint8_t> back(block.size());
    BitStream s(64);
    for (auto _ : state) {
        s.Reset();
        // Three bits first put the block off a byte boundary, so each of its bytes straddles two
        // bytes of the stream.
        s.WriteUInt8(5, 3);
        s.WriteBits(block.data(), static_cast<int>(block.size() * 8));
        s.ReadUInt32(3);
        s.ReadBits(back.data(), static_cast<int>(back.size() * 8));
        benchmark::DoNotOptimize(back.data());
    }
    // Doubled because each iteration both writes the block and reads it back.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 2);
}
BENCHMARK(BM_UnalignedBlock)->Arg(6)->Arg(64)->Arg(1024);

void BM_ReadWideString(benchmark::State& state) {
    BitStream source(64);
    const std::u16string text = u"Somebody's outfit name, thirty-two";
    // The text has 34 units, so the length byte is 0x80 | 34 = 0xA2. The length must stay below
    // 128 to keep clear of that top bit.
    source.WriteUInt8(static_cast<uint8_t>(0x80 | text.size()), 8);
    for (char16_t c : text) {
        source.WriteUInt16(c, 16);
    }
    BitStream s(source.GetData(), source.GetBytesWritten());
    std::u16string out;
    for (auto _ : state) {
        s.SetReadPosition(0);
        s.ReadWideString(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ReadWideString);

}  // namespace

BENCHMARK_MAIN();
