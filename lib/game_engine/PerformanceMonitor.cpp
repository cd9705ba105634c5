/*
 * Turns the processor's cycle counter into a frame clock and frame rate, collects timed work in
 * numbered counters, and writes slow stretches as comma-separated rows to a data file.
 * FrameHousekeeping leads to Update, which advances the clock, decides whether a burst is running,
 * writes the row and then clears the counters, so a row covers the work timed between two updates.
 * LogEvent feeds both the file and the message queue, which PopMessage drains. Layer switches
 * change a shared bit word, pass some changes on to the renderer and bring the next mean forward.
 */
#include "game_engine/PerformanceMonitor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdarg>
#include <vector>

#include "core/memory/MemoryLog.h"
#include "core/memory/MyMem.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderGlobals.h"
#include "platform/os/Clock.h"

namespace engine3d {

namespace {

// WriteWarning is a plain function with no object of its own, so it finds the monitor here. The
// newest monitor takes the place, and its destructor clears it.
PerformanceMonitor* g_monitor = nullptr;

// The text goes in as an argument and not as the format, so a percent sign in a warning is printed
// as it stands.
void WriteWarning(int, const char* text) {
    if (g_monitor != nullptr) {
        g_monitor->LogEvent(false, "%s", text);
    }
}

// One column of the data file: a counter's value (and its call count when
// countName is set), or one of the two figures that are no counter.
constexpr int kTriCount = -1, kEffTotal = -2;
struct Column {
    int id;
    const char* name;
    const char* countName = nullptr;
};

constexpr Column kMainColumns[] = {
    {0, "EffectsCPU"},
    {1, "ShadowsCPU"},
    {2, "DecalsCPU"},
    {3, "RaytraceCPU"},
    {4, "SearchCPU"},
    {5, "DeformCPU", "DeformCount"},
    {6, "FastPhysicsCPU", "FastPhysicsCount"},
    {7, "GetTrisCPU", "GetTrisCount"},
    {8, "SphereRaytraceCPU"},
    {9, "SphereVisCPU"},
    {10, "TextureLoadCPU", "TextureLoadCount"},
    {16, "AnimCPU"},
    {17, "TransformCPU"},
    {18, "SkeletonCPU", "SkeletonCount"},
    {19, "RigidCPU"},
    {20, "AlpahCPU"},
    {21, "SpriteCPU", "SpriteCount"},
    {22, "ScreenCPU", "ScreenCount"},
    {23, "GameCPU"},
    {24, "ClockCPU"},
    {25, "RangeTestCPU"},
    {26, "UberRebuildCPU"},
    {27, "VBLockCPU"},
    {28, "KarmaCPU"},
    {29, "UI"},
    {30, "WeatherCPU"},
    {31, "WeatherRender"},
    {38, "RaytraceImmedidate"},
};
constexpr Column kEventColumns[] = {{40, "AnimationEvents"},    {41, "EffectPackageEvents"},
                                    {42, "CreateEffectEvents"}, {43, "PlayEvents"},
                                    {44, "RefPoseEvents"},      {45, "ReleaseEvents"}};
constexpr const char* kUiNames[] = {"FlushBeforeUI",
                                    "FlushAfterUI",
                                    "Hud",
                                    "Radar",
                                    "UI_Generic",
                                    "UI_Root",
                                    "UI_Hud",
                                    "UI_ActiveItems",
                                    "UI_Main",
                                    "UI_Control",
                                    "UI_InventoryPage",
                                    "UI_Slot2",
                                    "UI_WeaponIconPage",
                                    "UI_Slot1",
                                    "UI_ControlMap",
                                    "UI_SoldierStatus",
                                    "UI_ShortcutPage",
                                    "UI_SoldierManagement",
                                    "UI_RespawnMenu",
                                    "UI_Release",
                                    "UI_Radar",
                                    "UI_MapPage",
                                    "UI_Chat",
                                    "UI_VersionInfo"};
// The names above map to counters by position: index 2, "Hud", is counter 50, and the 24 names
// fill 48 to 71. A name inserted in the middle would move each later one to another counter.
constexpr int kFirstUiCounter = 48;
// Counter 88 is timed but had no name; it gets one of its own so that every
// value of a row sits under a header.
constexpr Column kGameObjectColumns[] = {
    {72, "GenericCPU"},         {73, "ProjectilesCPU"},    {75, "CertTerminalUI"},
    {76, "OrderTerminalUI"},    {80, "PlayerInterface"},   {81, "VehicleTerminalUI"},
    {82, "HudCrosshair"},       {83, "AvatarCPU"},         {84, "WeaponCPU"},
    {85, "VehicleCPU"},         {86, "FlightVehicleCPU"},  {87, "HoverVehicleCPU"},
    {89, "ImplantTerminalCPU"}, {90, "MannedTurretCPU"},   {91, "SpitfireTurretCPU"},
    {92, "BuildingCPU"},        {93, "WarpgateCPU"},       {94, "VehicleCreationPadCPU"},
    {95, "AnimatedBarrierCPU"}, {96, "MiscGameObjectCPU"}, {97, "OrbitalShuttlePadCPU"},
    {98, "MiscWeaponCPU"},      {99, "MineCPU"},           {88, "GameObject88CPU"}};
// These close the row whatever the option bits are. The two negative ids are figures that WriteRow
// fetches itself, and they must not be used as an index into the counter array.
constexpr Column kTailColumns[] = {
    {101, "Comm"},
    {102, "MeshSequenceRenderCPU", "MeshSeuqenceRenderCount"},
    {103, "PresentCPU"},
    {kTriCount, "TriCount"},
    {kEffTotal, "EffTotal"},
    {47, "CreateVertexBufferCPU", "CreateVertexBufferCount"},
    {116, "Facing1"},
    {117, "Facing2"},
    {118, "Facing3"},
    {119, "Facing4"},
    {120, "Facing5"},
    {121, "Facing6"},
    {122, "AnimLoadsCPU", "AnimLoadsCount"},
    {123, "AnimUnloadsCPU", "AnimUnloadsCount"},
};

// The columns of a row in order, by the profile bits of the option word.
std::vector<Column> Columns(uint32_t optionFlags) {
    // WriteHeader and WriteRow both walk this list, so headings and values line up as long as the
    // profile bits stay the same between them. A counter is written only if a table names it; ids
    // without an entry, such as 11 to 15, can still be timed.
    std::vector<Column> out(std::begin(kMainColumns), std::end(kMainColumns));
    if ((optionFlags & 0x20) != 0) {  // profile_events
        out.insert(out.end(), std::begin(kEventColumns), std::end(kEventColumns));
    }
    if ((optionFlags & 0x10) != 0) {  // profile_ui
        for (int i = 0; i < static_cast<int>(std::size(kUiNames)); ++i) {
            out.push_back({kFirstUiCounter + i, kUiNames[i]});
        }
    }
    if ((optionFlags & 0x40) != 0) {  // profile_clock_observer
        out.insert(out.end(), std::begin(kGameObjectColumns), std::end(kGameObjectColumns));
    }
    out.insert(out.end(), std::begin(kTailColumns), std::end(kTailColumns));
    return out;
}

// The render layers: messages when a layer is switched on and off.  For the
// debug views a set bit means the view is off, so their messages name the view.
struct Layer {
    // A single bit: PostLayer looks for an equal word, so a combination of bits finds no row.
    uint32_t bit;
    const char* on;
    const char* off;
};
constexpr Layer kLayers[] = {
    {0x1, "Sky: ON\n", "Sky: OFF\n"},
    {0x2, "Terrain: ON\n", "Terrain: OFF\n"},
    {0x4, "StaticObjects: ON\n", "StaticObjects: OFF\n"},
    {0x8, "DynamicObjects: ON\n", "DynamicObjects: OFF\n"},
    {0x10, "Effects: ON\n", "Effects: OFF\n"},
    {0x20, "Water: ON\n", "Water: OFF\n"},
    {0x40, "DetailWeb: ON\n", "DetailWeb: OFF\n"},
    {0x80, "DetailFlora: ON\n", "DetailFlora: OFF\n"},
    {0x100, "Decals: ON\n", "Decals: OFF\n"},
    {0x200, "Shadows: ON\n", "Shadows: OFF\n"},
    {0x400, "UI: ON\n", "UI: OFF\n"},
    {0x800, "3D: ON\n", "3D: OFF\n"},
    {0x1000, "MESH DEFORMATION: ON\n", "MESH DEFORMATION: OFF\n"},
    {0x2000, "RIGID BODY: ON\n", "RIGID BODY: OFF\n"},
    {0x4000, "ALPHA: ON\n", "ALPHA: OFF\n"},
    {0x8000, "TEXTURES: ON\n", "TEXTURES: OFF\n"},
    {0x10000, "ScreenDraw: ON\n", "ScreenDraw: OFF\n"},
    {0x20000, "PortalDebug: OFF\n", "PortalDebug: ON\n"},
    {0x40000, "QuadTreeDebug: OFF\n", "QuadTreeDebug: ON\n"},
    {0x80000, "WireFrame: OFF\n", "WireFrame: ON\n"},
    {0x100000, "DebugLighting: OFF (turns lighting on..)\n",
     "DebugLighting: ON (turns lighting off...)\n"},
    {0x200000, "DebugWireZbuffer: OFF\n", "DebugWireZbuffer: ON\n"},
};

// Formats into 8 KB, as every monitor text.
std::string Format(const char* format, va_list args) {
    // Longer output is cut to 8,191 characters and the closing zero. A negative result means the
    // formatting failed, and the text is then empty.
    char text[8192];
    if (std::vsnprintf(text, sizeof text, format, args) < 0) {
        return {};
    }
    return text;
}

}  // namespace

PerformanceMonitor::PerformanceMonitor(std::string writableFolder, Links links)
    : folder_(std::move(writableFolder)), links_(std::move(links)) {
    // Filled in before the first reading below, because calling an empty std::function throws.
    if (!links_.counter) {
        links_.counter = [] { return platform::os::QueryCounter(); };
    }
    if (clock_ == 0.0f) {
        clock_ = 0.01f;
    }
    cycleBase_ = links_.counter();
    AddToken("pf_mymem", kMemToken);
    AddToken("mem", kMemToken);
    AddToken("pf_event", kEventToken);
    AddToken("pf_threshold", kThresholdToken);
    // Set before the writer is installed, so that the first warning already finds its monitor.
    g_monitor = this;
    memory_log::InstallWarningWriter(&WriteWarning);
}

PerformanceMonitor::~PerformanceMonitor() {
    // If a newer monitor has taken over, its warning writer must stay installed. Otherwise the
    // writer is removed first and the pointer cleared after it.
    if (g_monitor == this) {
        memory_log::InstallWarningWriter(nullptr);
        g_monitor = nullptr;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

// Does nothing once the file is open, so each writing method calls it before it touches file_.
// Mode "wt" empties a file left by an earlier run.
bool PerformanceMonitor::OpenFile() {
    if (file_ != nullptr) {
        return true;
    }
    file_ = std::fopen(DataPath().c_str(), "wt");
    if (file_ == nullptr) {
        return false;  // tried again at the next write
    }
    state_ |= kFileOpened;
    std::fprintf(file_, "Running a RELEASE executable!\n");
    return true;
}

// The profiling bit doubles as the mark of the first frame. Start-up code that sets its own
// threshold or delay must also call Enable before this runs, or 60 and 1000 replace its values.
void PerformanceMonitor::FrameHousekeeping() {
    if ((state_ & kProfiling) == 0) {
        SetLogThreshold(60);
        SetLogDelay(1000);
        Enable();
    }
    Update();
}

// The bit is flipped first, so the message names the new state.
void PerformanceMonitor::ToggleLogging() {
    state_ ^= kLoggingOn;
    LogEvent(true, "%s\n",
             (state_ & kLoggingOn) != 0 ? "PerformanceMonitor: ON" : "PerformanceMonitor: OFF");
}

void PerformanceMonitor::WriteMemoryReport() {
    if (MyMem* mem = MyMem::Instance(); mem != nullptr) {
        mem->Report();
    }
}

void PerformanceMonitor::SetLogThreshold(int fps) {
    threshold_ = static_cast<float>(fps);
    if (OpenFile()) {
        std::fprintf(file_, "FRAME: %4d : PerformanceMonitor::SetLogThreshold(%d)\n", frameNumber_,
                     fps);
    }
}

// The delay is a frame number to be reached, not a span from now: 1000 set at frame 900 starts
// monitoring 100 frames later.
void PerformanceMonitor::SetLogDelay(int frame) {
    delay_ = frame;
    if (OpenFile()) {
        std::fprintf(file_, "FRAME: %4d : PerformanceMonitor::SetLogDelay(%d)\n", frameNumber_,
                     frame);
    }
}

// Meant to run once per frame. The order matters: the frame rate needs the clock, the burst
// decision needs the frame rate and the start delay, and the row needs the counters before they
// are cleared.
void PerformanceMonitor::Update() {
    frameNumber_ = static_cast<int32_t>(gRenderFrameCount);
    if (clock_ == 0.0f) {
        clock_ += 0.01f;
    } else {
        // Cycles since the last update. For example, 40,000,000 cycles at 2.0e9 a second add 0.02
        // s to the clock, which gives 50 frames a second.
        float cycles = static_cast<float>(static_cast<int64_t>(links_.counter() - cycleBase_));
        // A reading below zero or beyond 100 seconds' worth of cycles counts as 100 seconds, so
        // the clock never runs backwards and a jump of the counter has a limit.
        if (std::isnan(cycles) || cycles < 0.0f || cycles > 100.0f * clockRate_) {
            cycles = 100.0f * clockRate_;
        }
        frameCycles_ = cycles;
        clock_ += cycles * secondsPerCycle_;
    }
    cycleBase_ = links_.counter();

    // The floor of one millisecond keeps the division below finite even if the clock has not
    // moved, and limits the frame rate to 1000.
    frameTime_ = std::max(clock_ - lastReading_, 0.001f);
    lastReading_ = clock_;
    frameRate_ = 1.0f / frameTime_;
    ++windowCount_;
    windowSum_ += frameRate_;

    if (meanCountdown_ != 0) {
        --meanCountdown_;
    }
    // The mean is due after five seconds, or early after a layer switch: that sets the countdown
    // to 5, which reads 1 on the fourth update after it. It averages the rates themselves, so 20
    // and 60 give 40. At least one frame has been counted by now, so the divisor is not zero.
    if (clock_ - windowStart_ >= 5.0f || meanCountdown_ == 1) {
        windowStart_ = clock_;
        meanFrameRate_ = windowSum_ / static_cast<float>(windowCount_);
        windowCount_ = 0;
        windowSum_ = 0;
    }

    // Text may wait in the stream's buffer for about 100 frames. kUnflushed tells whether there is
    // anything to push out.
    if (frameNumber_ - lastFlushFrame_ > 100) {
        lastFlushFrame_ = frameNumber_;
        if ((state_ & kUnflushed) != 0 && file_ != nullptr) {
            std::fflush(file_);
            state_ &= ~kUnflushed;
        }
    }

    if ((state_ & kProfiling) != 0) {
        // Until the delay is reached no slow frame can start a burst. The note is written on the
        // exact frame only; a frame number that jumps past the delay starts monitoring without it.
        if (frameNumber_ < delay_) {
            state_ &= ~kMonitoringStarted;
        } else {
            if (frameNumber_ == delay_) {
                LogEvent(false, "Monitoring started.\n");
            }
            state_ |= kMonitoringStarted;
        }
    }

    const uint32_t logging = kMonitoringStarted | kLoggingOn;
    if (frameRate_ < threshold_ && (state_ & logging) == logging) {
        // The header is written while kBurst is still clear, so it stands once above the rows of a
        // burst. Further slow frames only set the countdown back to 8.
        if ((state_ & kBurst) == 0 && OpenFile()) {
            std::fprintf(file_, "\n");
            WriteHeader();
        }
        burstCountdown_ = kBurstFrames;
        state_ |= kBurst;
    } else if (burstCountdown_ != 0) {
        // The bit is cleared before the row below is written. One slow frame followed by fast ones
        // therefore gives 8 rows: its own and those of the next seven frames.
        if (--burstCountdown_ == 0) {
            state_ &= ~kBurst;
        }
    }
    if ((state_ & kBurst) != 0 && OpenFile()) {
        WriteRow();
    }

    // Cleared only after the row has read them. The start values stay, so a counter that runs
    // across this point puts its whole time into the frame in which it stops.
    for (Counter& c : counters_) {
        c.total = 0;
        c.count = 0;
    }
}

// The caller must have opened the file. A column with a call count takes two headings, just as
// WriteRow prints two values. Without render options the flags are 0 and the optional groups are
// left out.
void PerformanceMonitor::WriteHeader() {
    std::fprintf(file_, "FrameNo,FrameRate,");
    const uint32_t options = links_.options != nullptr ? links_.options->GetOptionFlags() : 0;
    for (const Column& c : Columns(options)) {
        std::fprintf(file_, "%s,", c.name);
        if (c.countName != nullptr) {
            std::fprintf(file_, "%s,", c.countName);
        }
    }
    std::fprintf(file_, "\n");
    state_ |= kUnflushed;
}

void PerformanceMonitor::WriteRow() {
    // Counter values are percentages of a frame at 60 per second, not of the measured frame. With
    // 33,333,334 cycles to a frame, a total of 3,333,333 prints as 10.000, and a slow frame can
    // show more than 100.
    rowScale_ = 1.0f / cyclesPerFrame_;
    std::fprintf(file_, "%d,%0.2f,", frameNumber_, static_cast<double>(frameRate_));
    const uint32_t options = links_.options != nullptr ? links_.options->GetOptionFlags() : 0;
    for (const Column& c : Columns(options)) {
        if (c.id == kTriCount) {
            // In units of 1,024 triangles, rounded down: 5,000 prints as 4.
            std::fprintf(file_, "%d,", static_cast<int>(gRenderTriangleCount[1] / 1024));
        } else if (c.id == kEffTotal) {
            std::fprintf(file_, "%d,", links_.liveEffects ? links_.liveEffects() : 0);
        } else {
            const Counter& counter = counters_[size_t(c.id)];
            std::fprintf(file_, "%0.3f,", static_cast<double>(counter.total * rowScale_ * 100.0f));
            if (c.countName != nullptr) {
                std::fprintf(file_, "%d,", counter.count);
            }
        }
    }
    std::fprintf(file_, "\n");
    state_ |= kUnflushed;
}

// Adds no line feed, so the caller's format must bring one. The file gets the text even while
// logging is switched off, since the logging bit governs only the bursts.
void PerformanceMonitor::LogEvent(bool echo, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    // A comma in the text would look like a column break in a comma-separated file.
    std::replace(text.begin(), text.end(), ',', '_');
    if (OpenFile()) {
        state_ |= kUnflushed;
        std::fprintf(file_, "FRAME: %4d : %s", frameNumber_, text.c_str());
    }
    // Up to frame 5 events reach the file alone. The move comes after the file write because it
    // gives the text away.
    if (frameNumber_ > 5 && echo) {
        messages_.push_back(std::move(text));
    }
}

// Goes straight to the queue: nothing is written to the file, commas stay, and there is no wait
// for the first frames to pass.
void PerformanceMonitor::AddMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    messages_.push_back(Format(format, args));
    va_end(args);
}

bool PerformanceMonitor::PopMessage(std::string& out) {
    if (messages_.empty()) {
        return false;
    }
    out = std::move(messages_.front());
    messages_.pop_front();
    // The line feed goes before the length is cut, so it does not use up a character of the limit.
    if (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    if (out.size() > kMessageLimit) {
        out.resize(kMessageLimit);
    }
    return true;
}

void PerformanceMonitor::PostLayer(uint32_t bits, bool on) {
    for (const Layer& layer : kLayers) {
        if (layer.bit == bits) {
            LogEvent(true, "%s", on ? layer.on : layer.off);
        }
    }
}

// Passes a switch on to the renderer. Bits 0x1 to 0x400 have no case here and live only in the
// layer word. A combination of bits matches no case either.
void PerformanceMonitor::ApplyLayerSideEffect(uint32_t bits, bool on) {
    RenderCore* core = links_.core;
    // A debug flag runs opposite to its layer bit: switching 0x80000 on clears kWireFrame, and
    // switching it off sets the flag.
    auto debug = [core, on](uint32_t flags) {
        if (core != nullptr) {
            on ? core->ClearDebugFlags(flags) : core->SetDebugFlags(flags);
        }
    };
    // These flags say what to leave out, so switching 0x4000 off sets kSkipAlpha.
    auto skip = [this, on](uint32_t flags) {
        if (links_.meshList != nullptr) {
            links_.meshList->SetSkipFlags(flags, !on);
        }
    };
    switch (bits) {
        case 0x800:
            debug(dbgflag::k3dOff);
            break;
        case 0x1000:
            skip(MeshRenderList::kSkipDeformation);
            break;
        case 0x2000:
            skip(MeshRenderList::kSkipRigid);
            break;
        case 0x4000:
            skip(MeshRenderList::kSkipAlpha);
            break;
        case 0x8000:
            debug(dbgflag::kNoTexture0 | dbgflag::kNoTexture1);
            break;
        case 0x10000:
            if (core != nullptr) {
                core->SetScreenDrawOff(!on);
            }
            break;
        case 0x20000:
            debug(dbgflag::kPortalDebug);
            break;
        case 0x40000:
            debug(dbgflag::kQuadTreeDebug);
            break;
        case 0x80000:
            debug(dbgflag::kWireFrame);
            break;
        case 0x100000:
            debug(dbgflag::kLightingOff);
            break;
        case 0x200000:
            debug(dbgflag::kWireZBuffer);
            break;
        default:
            break;
    }
}

// Expects one bit per call: if any of the given bits is already on, it returns and the others stay
// as they were.
void PerformanceMonitor::EnableLayer(uint32_t bits) {
    if ((layers_ & bits) != 0) {
        return;
    }
    PostLayer(bits, true);
    ApplyLayerSideEffect(bits, true);
    // Asks Update for an early mean. A countdown already running is not restarted, so switches
    // made close together share one mean.
    if (meanCountdown_ == 0) {
        meanCountdown_ = 5;
    }
    layers_ |= bits;
}

void PerformanceMonitor::DisableLayer(uint32_t bits) {
    if ((layers_ & bits) == 0) {
        return;
    }
    PostLayer(bits, false);
    ApplyLayerSideEffect(bits, false);
    if (meanCountdown_ == 0) {
        meanCountdown_ = 5;
    }
    layers_ &= ~bits;
}

// Sets three values that must agree. 3.0e9 gives 50,000,000 cycles for a frame at 60 per second
// and is logged as 3000.00Mhz and 50.00Mhz. The speed must be above zero, because its reciprocal
// is taken.
void PerformanceMonitor::SetCpuClock(float cyclesPerSecond) {
    clockRate_ = cyclesPerSecond;
    cyclesPerFrame_ = cyclesPerSecond / 60.0f;
    secondsPerCycle_ = 1.0f / cyclesPerSecond;
    LogEvent(false, "CPU CLOCK SPEED: %0.2fMhz Cycles at 60fps: %0.2fMhz\n",
             static_cast<double>(clockRate_) * 1e-6, static_cast<double>(cyclesPerFrame_) * 1e-6);
}

bool PerformanceMonitor::ExecuteLine(const char* text) {
    CommandParser* parser = CommandParser::GetGlobal();
    return parser != nullptr && text != nullptr && parser->ExecuteText(text);
}

void PerformanceMonitor::StartCounter(int id) {
    if ((state_ & kProfiling) == 0 || id < 0 || id >= kCounters) {
        return;
    }
    Counter& c = counters_[size_t(id)];
    c.flags |= 0x1;
    // Read last, so the bookkeeping above is not part of the measured time.
    c.start = links_.counter();
}

void PerformanceMonitor::StopCounter(int id) {
    if ((state_ & kProfiling) == 0 || id < 0 || id >= kCounters) {
        return;
    }
    Counter& c = counters_[size_t(id)];
    c.flags &= ~0x1u;
    // The signed difference lets the test below drop a span that is zero or runs backwards. Such a
    // span does not raise the call count either.
    const auto elapsed = static_cast<int64_t>(links_.counter() - c.start);
    if (elapsed > 0) {
        c.total += static_cast<float>(elapsed);
        c.count += 1;
    }
}

int32_t PerformanceMonitor::GetCounterCount(int id) const {
    return id >= 0 && id < kCounters ? counters_[size_t(id)].count : 0;
}

float PerformanceMonitor::GetCounterTotal(int id) const {
    return id >= 0 && id < kCounters ? counters_[size_t(id)].total : 0.0f;
}

void PerformanceMonitor::HandleToken(int id, int count, const char* const* tokens) {
    switch (id) {
        case kMemToken:
            if (MyMem* mem = MyMem::Instance(); mem != nullptr) {
                // Shown in millions of bytes: 12,000,000 in the arena and 3,000,000 on the heap
                // give a total of 15.00.
                const double own = static_cast<double>(mem->ArenaBytes());
                const double heap = static_cast<double>(mem->HeapBytes());
                AddMessage("MEMBUFF: %0.2f MB MYBUFF: %0.2f MALLOC: %0.2f TOTAL: %0.2f",
                           static_cast<double>(mem->ArenaSize()) * 1e-6, own * 1e-6, heap * 1e-6,
                           (own + heap) * 1e-6);
                mem->Report();
            }
            break;
        case kEventToken: {
            std::string text = "UserEvent: ";
            for (int i = 1; i < count; ++i) {
                text += tokens[i];
                text += ' ';
            }
            LogEvent(true, "%s\n", text.c_str());
            break;
        }
        case kThresholdToken:
            if (count == 2) {
                const float value = std::strtof(tokens[1], nullptr);
                // Text that is no number is read as 0 and fails this test, so the old threshold
                // stays. Unlike SetLogThreshold, this way accepts fractions such as 29.5.
                if (value >= 1.0f) {
                    threshold_ = value;
                    // Ends with a line feed so the data file's next line starts on its own.
                    LogEvent(true, "LogThreshold Changed To: %0.2f\n", static_cast<double>(value));
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace engine3d
