#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The processor: identification instruction, time-stamp counter, name and
// count, and a scope that gives the calling thread the first processor and the
// highest priority the system allows while a clock measurement runs.
namespace platform::sysinfo {

struct CpuidRegisters {
    uint32_t eax, ebx, ecx, edx;
};

// Runs the identification instruction for leaf.  False (and zeros) when the
// processor does not offer that leaf (basic and extended ranges are checked
// against their highest leaf) or the instruction is not available.
bool Cpuid(uint32_t leaf, CpuidRegisters& out);

// Leaf 1, EDX bit 4.
bool HasTimestampCounter();
uint64_t ReadTimestampCounter();
// One identification instruction, which waits for earlier instructions.
void SerializeInstructions();

// Number of processors online.
uint32_t GetProcessorCount();

// "model name" of the first processor in a /proc/cpuinfo text, a blank and an
// identifier "<arch> Family f Model m Stepping s".  "" when the file can't be
// read, "Unknown" when it names no model.
std::string ReadProcessorName(const char* cpuinfoPath = "/proc/cpuinfo");

// While alive: the calling thread runs on the first processor it may use, at
// real-time priority when the system allows it (best effort).  Restores
// both on destruction.
class ScopedMeasurementPriority {
public:
    ScopedMeasurementPriority();
    ~ScopedMeasurementPriority();
    ScopedMeasurementPriority(const ScopedMeasurementPriority&) = delete;
    ScopedMeasurementPriority& operator=(const ScopedMeasurementPriority&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

}  // namespace platform::sysinfo
