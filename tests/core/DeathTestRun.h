#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>

// A tag naming the test run, the same in a death test's child as in the test
// that started it. The pid alone is not: under the "threadsafe" death-test
// style the child is a fresh run of the binary that sets the test up again
// with its own pid, so a file named after it is not the one the parent reads.
// The first set-up stores the tag in the environment, which the child
// inherits.
inline std::string DeathTestRunTag() {
    constexpr const char* kVariable = "KORVANE_DEATH_TEST_RUN";
    if (const char* tag = std::getenv(kVariable)) {
        return tag;
    }
    const std::string tag = std::to_string(getpid());
    setenv(kVariable, tag.c_str(), 0);
    return tag;
}

// True in the process that started the run, false in a death test's child
// (of either style): only the parent prepares and removes the run's files.
inline bool IsDeathTestParent() {
    return DeathTestRunTag() == std::to_string(getpid());
}
