/*
 * Wraps the x86 identification and time-stamp instructions with fallbacks for other processors,
 * reads the processor count and name from the system, and tunes the calling thread for a
 * measurement. Cpuid is the base on which the counter check and the serializing call rest. The
 * measurement scope records affinity, policy and nice value before changing each, and its
 * destructor puts back only what was recorded.
 */
#include "platform/sysinfo/Processor.h"

#include "platform/FileLocal.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <memory>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace platform::sysinfo {

bool Cpuid(uint32_t leaf, CpuidRegisters& out) {
    out = CpuidRegisters{};
#if defined(__x86_64__) || defined(__i386__)
    // The highest leaf of the range (basic or extended) the leaf belongs to.
    const unsigned int highest = __get_cpuid_max(leaf & 0x80000000u, nullptr);
    // Leaf 1 is compared with the highest basic leaf, 0x80000004 with the highest extended one. A
    // result of 0 means that the range isn't supported.
    if (highest == 0 || leaf > highest) {
        return false;
    }
    unsigned int a = 0, b = 0, c = 0, d = 0;
    // Subleaf 0 is fixed, so a leaf with several subleaves reports only its first.
    __cpuid_count(leaf, 0, a, b, c, d);
    out = CpuidRegisters{a, b, c, d};
    return true;
#else
    (void)leaf;
    return false;
#endif
}

bool HasTimestampCounter() {
    CpuidRegisters regs{};
    return Cpuid(1, regs) && (regs.edx & (1u << 4)) != 0;
}

uint64_t ReadTimestampCounter() {
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return 0;
#endif
}

void SerializeInstructions() {
    CpuidRegisters regs{};
    Cpuid(0, regs);
}

uint32_t GetProcessorCount() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure; the answer is then 1, so callers never see zero.
    return count > 0 ? static_cast<uint32_t>(count) : 1u;
}

namespace {
namespace FILE_LOCAL {
// Cuts at the first colon only, so "model name : A: B" gives "A: B". A line without a colon gives
// an empty value.
std::string ValueOf(const std::string& line) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return std::string();
    }
    size_t start = colon + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) {
        ++start;
    }
    return line.substr(start);
}

// Only blanks and tabs may stand between the key and the colon. That keeps "model" from matching
// "model name : X", where the 'n' ends the test.
bool KeyIs(const std::string& line, const char* key) {
    const size_t length = std::char_traits<char>::length(key);
    if (line.compare(0, length, key) != 0) {
        return false;
    }
    for (size_t i = length; i < line.size(); ++i) {
        if (line[i] == ':') {
            return true;
        }
        if (line[i] != ' ' && line[i] != '\t') {
            return false;
        }
    }
    return false;
}
}  // namespace FILE_LOCAL
}  // namespace

std::string ReadProcessorName(const char* cpuinfoPath) {
    using FILE_LOCAL::KeyIs;
    using FILE_LOCAL::ValueOf;
    std::ifstream in(cpuinfoPath);
    if (!in) {
        return std::string();
    }
    std::string model, family, modelNumber, stepping;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() && !model.empty()) {
            break;  // end of the first processor's block
        }
        if (KeyIs(line, "model name")) {
            model = ValueOf(line);
        } else if (KeyIs(line, "cpu family")) {
            family = ValueOf(line);
        } else if (KeyIs(line, "model")) {
            modelNumber = ValueOf(line);
        } else if (KeyIs(line, "stepping")) {
            stepping = ValueOf(line);
        }
    }
    // Only name and family are required; a missing model number or stepping just leaves a gap in
    // the text.
    if (model.empty() || family.empty()) {
        return "Unknown";
    }
#if defined(__x86_64__)
    const char* arch = "x86_64";
#else
    const char* arch = "x86";
#endif
    return model + " " + arch + " Family " + family + " Model " + modelNumber + " Stepping " +
           stepping;
}

// Each flag tells whether its value was really read, so a default is never restored as if it were
// the thread's own.
struct ScopedMeasurementPriority::Saved {
    bool haveAffinity = false;
    cpu_set_t affinity;
    bool havePolicy = false;
    int policy = SCHED_OTHER;
    sched_param param{};
    bool haveNice = false;
    int nice = 0;
};

ScopedMeasurementPriority::ScopedMeasurementPriority() : saved_(std::make_unique<Saved>()) {
    CPU_ZERO(&saved_->affinity);
    if (sched_getaffinity(0, sizeof(cpu_set_t), &saved_->affinity) == 0) {
        saved_->haveAffinity = true;
        // Pins to the lowest allowed processor: a mask of 2 and 3 gives 2. If pinning fails, the
        // thread keeps its old mask.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved_->affinity)) {
                cpu_set_t first;
                CPU_ZERO(&first);
                CPU_SET(cpu, &first);
                sched_setaffinity(0, sizeof(cpu_set_t), &first);
                break;
            }
        }
    }
    saved_->policy = sched_getscheduler(0);
    if (saved_->policy >= 0 && sched_getparam(0, &saved_->param) == 0) {
        saved_->havePolicy = true;
        sched_param realtime{};
        realtime.sched_priority = sched_get_priority_max(SCHED_FIFO);
        if (sched_setscheduler(0, SCHED_FIFO, &realtime) != 0) {
            // Not allowed: the highest ordinary priority we may take.
            errno = 0;
            // -1 is also a valid nice value, so only errno, cleared just before, tells a failure
            // from a result.
            const int nice = getpriority(PRIO_PROCESS, 0);
            if (errno == 0) {
                saved_->haveNice = true;
                saved_->nice = nice;
                setpriority(PRIO_PROCESS, 0, -20);
            }
        }
    }
}

// The id 0 in these calls means the calling thread, so the scope must end on the thread that began
// it.
ScopedMeasurementPriority::~ScopedMeasurementPriority() {
    if (saved_->havePolicy) {
        sched_setscheduler(0, saved_->policy, &saved_->param);
    }
    if (saved_->haveNice) {
        setpriority(PRIO_PROCESS, 0, saved_->nice);
    }
    if (saved_->haveAffinity) {
        sched_setaffinity(0, sizeof(cpu_set_t), &saved_->affinity);
    }
}

}  // namespace platform::sysinfo
