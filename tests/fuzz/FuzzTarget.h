#pragma once
#include <cstddef>
#include <cstdint>

// Every fuzz target defines this; built with libFuzzer under clang, or with
// FuzzDriver.cpp, which replays a committed corpus, under other compilers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
