#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sysinfo/MemoryStatus.h"
#include "platform/sysinfo/OsInfo.h"

// What the platform report learns about the machine, one question per call.
// The defaults ask the system (/proc, /sys, the identification instruction);
// the rendering and sound layers replace the graphics, sound and input answers
// with their own once they exist, and tests script every answer.

struct ProcessorFeatures {
    uint32_t mmx = 0;
    uint32_t sse = 0;
    uint32_t sse2 = 0;
    uint32_t thermalMonitor = 0;
    uint32_t amd3DNow = 0;
    uint32_t amd3DNowExtensions = 0;
    uint32_t mmxPlus = 0;  // never detected
    uint32_t amdMmxExtensions = 0;
    uint32_t multiProcessorCapable = 0;
    uint32_t hyperThreading = 0;
    uint32_t temperatureSensor = 0;
    uint32_t frequencyControl = 0;
    uint32_t voltageControl = 0;
    int32_t logicalPerPackage = 1;
};

struct DisplayAdapterIdentifier {
    std::string driver;
    std::string description;
    // High and low 16 bits of the version's high word, then of its low word.
    uint16_t driverVersion[4] = {0, 0, 0, 0};
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
};

struct DisplayDeviceCaps {
    uint32_t vertexShaderMajor = 0;
    uint32_t vertexShaderMinor = 0;
    uint32_t pixelShaderMajor = 0;
    uint32_t pixelShaderMinor = 0;
};

struct DisplayAdapterInfo {
    DisplayAdapterIdentifier identifier;
    DisplayDeviceCaps caps;
};

struct SoundDeviceInfo {
    std::string description;
    std::string module;
};

class PlatformProbes {
public:
    virtual ~PlatformProbes() = default;

    virtual std::string GetProcessorName();
    // Identification-instruction leaves 1, 0x80000001 and 0x80000007 (the
    // extended leaves only when the processor offers them).
    virtual ProcessorFeatures GetProcessorFeatures();
    virtual uint32_t GetProcessorCount();
    // Processor clock in MHz measured over 1 ms; 0 when it can't be measured.
    virtual int32_t MeasureCpuMHz();
    virtual bool GetOsVersion(platform::sysinfo::OsVersion& out);
    virtual bool GetMemoryStatus(platform::sysinfo::MemoryStatus& out);
    // The processor frequency governor ("" when there is none).
    virtual std::string GetFrequencyGovernor();

    // False: the display adapters can't be listed.
    virtual bool GetDisplayAdapters(std::vector<DisplayAdapterInfo>& out);
    virtual uint64_t GetVideoMemory();
    // The graphics runtime's version; false while none is known.
    virtual bool GetGraphicsApiVersion(uint32_t& version, uint32_t& revision);
    virtual std::vector<SoundDeviceInfo> GetSoundDevices();
    // False: the input devices can't be listed.
    virtual bool GetInputDevices(std::vector<std::string>& names);
};
