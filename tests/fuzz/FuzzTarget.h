#pragma once
#include <cstddef>
#include <cstdint>

// Every fuzz target defines this; built with libFuzzer under clang, or with
// FuzzDriver.cpp, which replays a committed corpus, under other compilers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The replaying program's targets by name (a table made from the build's
// list of targets); each source's entry point is renamed there.
struct FuzzTargetRow {
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};
extern const FuzzTargetRow kFuzzTargets[];
extern const size_t kFuzzTargetCount;
