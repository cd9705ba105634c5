// The facade's render control: the device and its reset, the scene, camera,
// projection, viewport, view tests, render states, gamma, the performance
// monitor, the engine flags and engine script lines.  None takes a handle.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/FileLocal.h"
#include "core/engine3d/CommandParser.h"
#include "game_engine/Engine3d.h"
#include "game_engine/Engine3dGlobals.h"
#include "game_engine/Engine3dLog.h"
#include "game_engine/MyThunk.h"
#include "game_engine/PerformanceMonitor.h"
#include "game_engine/materials/MaterialFactory.h"
#include "game_engine/mesh/MeshRender.h"
#include "game_engine/render/GammaFader.h"
#include "game_engine/render/RenderCore.h"
#include "game_engine/render/RenderFacadeState.h"
#include "game_engine/world/Universe.h"

namespace engine3d {

namespace {
namespace FILE_LOCAL {

// The render-state values the facade's pushes fill in when not given.
constexpr uint32_t kDefaultFactor = 0xFFFFFFFFu;
// The defaults below matter even for pushes that do not ask for fog or a factor, because
// PushRenderState takes the full set of values each time.
constexpr float kDefaultFar = 1024.0f;
constexpr float kDefaultFogStart = 0.1f, kDefaultFogEnd = 0.9f;
constexpr uint32_t kDefaultFogColour = 0xFFFFFFFFu;
constexpr int32_t kSourceAlpha = 5, kInverseSourceAlpha = 6;
// Render-core debug bit the facade's switch drives.
constexpr uint32_t kRenderDebugFlag = 0x1000;
// The brightness target is the facade's value in these units.
constexpr float kBrightnessScale = 64.0f;
// The longest engine line: one byte of the line buffer holds the terminator.
constexpr size_t kLongestLine = CommandParser::kScriptLineSize - 1;

// One engine line, lower-cased by the parser and never used as a format.
void RunEngineLine(CommandParser* parser, std::string_view line) {
    // The limit itself still passes: a line of exactly kLongestLine characters fits with its
    // terminator, and one more is refused whole.
    if (line.size() > kLongestLine) {
        // Cutting it could run a different command.
        Engine3dLog("Engine3d::ExecuteCommands: a line of %zu characters refused (limit %zu)\n",
                    line.size(), kLongestLine);
        return;
    }
    // Without a global parser the line is dropped silently, though an overlong one has already
    // been logged above.
    if (parser != nullptr) {
        (void)parser->ExecuteText(line);
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Makes the state on first use, so callers get a reference and need no null test.
// PopPerformanceMessage keeps its text here.
RenderFacadeState& Engine3d::Facade() {
    if (facade_ == nullptr) {
        facade_ = std::make_unique<RenderFacadeState>();
    }
    return *facade_;
}

void Engine3d::SetWindow(void* window) {
    core_->SetWindow(window);
}

void* Engine3d::GetWindow() const {
    return core_->GetWindow();
}

void Engine3d::SetDevice(platform::device::Device* device) {
    core_->SetDevice(device);
}

platform::device::Device* Engine3d::GetDevice() const {
    return core_->GetDevice();
}

void Engine3d::SetScreenWidth(float width) {
    core_->SetScreenWidth(width);
}

void Engine3d::SetScreenHeight(float height) {
    core_->SetScreenHeight(height);
}

float Engine3d::GetScreenWidth() const {
    return core_->GetScreenWidth();
}

float Engine3d::GetScreenHeight() const {
    return core_->GetScreenHeight();
}

// First half of a device reset for index buffers: they are saved here and brought back by
// RestoreDeviceObjects.
void Engine3d::InvalidateDeviceObjects() {
    core_->GetIndexBufferFactory().SaveAllForReset();
}

int Engine3d::ReleaseDeviceResources() {
    return core_->ReleaseDeviceObjects();
}

void Engine3d::RestoreDeviceObjects() {
    // Index buffers come back before the wrapper is told, so whatever it does on the news finds
    // them restored.
    core_->RestoreIndexBuffers();
    wrapper_.OnDeviceRestored();
}

int Engine3d::ResumeScene() {
    return core_->ResumeScene();
}

bool Engine3d::BeginScene() {
    return core_->BeginScene();
}

void Engine3d::ClearDepth() {
    // Without a device there is nothing to clear, and the call does nothing. Depth is cleared to
    // 1.0, the far end of the range, and the colour target is left alone.
    if (platform::device::Device* device = core_->GetDevice()) {
        device->Clear(0, nullptr, platform::device::clear::kZBuffer, 0, 1.0f, 0);
    }
}

void Engine3d::ClearTarget() {
    if (platform::device::Device* device = core_->GetDevice()) {
        // Reads the colour at the time of the call, so a SetClearColor shows from the next
        // ClearTarget on. Depth is not touched, because only the target flag is passed.
        device->Clear(0, nullptr, platform::device::clear::kTarget, core_->GetClearColour(), 1.0f,
                      0);
    }
}

// Gives back the colour just set, not the former one, so it cannot be used to save and restore.
uint32_t Engine3d::SetClearColor(uint32_t argb) {
    core_->SetClearColour(argb);
    return argb;
}

void Engine3d::FlushMeshQueues() {
    meshRender_->FlushMeshQueues();
}

void Engine3d::FlushLateMeshQueue() {
    meshRender_->FlushLateMeshQueue();
}

// These are the render core's debug flags: the bit driven by SetRenderDebugFlag shows up here, as
// does the run-time commands bit while ExecuteCommands runs.
uint32_t Engine3d::GetRenderFlags() const {
    return core_->GetDebugFlags();
}

void Engine3d::SetRenderDebugFlag(bool on) {
    on ? core_->SetDebugFlags(FILE_LOCAL::kRenderDebugFlag)
       : core_->ClearDebugFlags(FILE_LOCAL::kRenderDebugFlag);
}

void Engine3d::SetWorldTransform(const Matrix* world, bool force) {
    core_->SetWorldTransform(world, force);
}

void Engine3d::SetProjection(float fov, float aspect, float nearZ, float farZ) {
    core_->SetProjection(fov, aspect, nearZ, farZ);
}

void Engine3d::GetProjection(float& fov, float& aspect, float& nearZ, float& farZ) const {
    core_->GetProjection(fov, aspect, nearZ, farZ);
}

// Returns the new setting, not the previous one.
bool Engine3d::SetAdaptiveLOD(bool on) {
    core_->SetAdaptiveLod(on);
    return on;
}

void Engine3d::SetCamera(const Vector3d& eye, const Vector3d& target, const Vector3d& up) {
    core_->SetCamera(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}

void Engine3d::GetCameraTarget(Vector3d& out) const {
    out = core_->GetTarget();
}

void Engine3d::GetCameraUp(Vector3d& out) const {
    out = core_->GetUp();
}

// The result has two meanings. With a device it is the device's result code as an int. Without one
// it is the left edge read back from the core, so a core that keeps the values gives 10 for a
// viewport starting at x 10. Callers must know whether a device is set before they read it as a
// code.
int Engine3d::SetViewport(int left, int top, int right, int bottom) {
    const platform::device::HResult result = core_->SetViewport(left, top, right, bottom);
    if (core_->GetDevice() == nullptr) {
        int l = 0, t = 0, r = 0, b = 0;
        core_->GetViewport(l, t, r, b);
        return l;
    }
    return static_cast<int>(result);
}

void Engine3d::GetViewport(int& left, int& top, int& right, int& bottom) const {
    core_->GetViewport(left, top, right, bottom);
}

bool Engine3d::SetCameraShake(const char* name) {
    return core_->LoadCameraShake(name);
}

bool Engine3d::ApplyCameraShake(float value, const Vector3d&, Vector3d& offset, int32_t angles[3]) {
    return core_->GetCameraShake(value, offset, angles);
}

int Engine3d::HandleKey(int character) {
    return core_->HandleKey(character);
}

// Null arguments are answered here with -1 and a false flag, and the screen point is left
// unwritten; the core is reached only with valid references. The next two methods keep the same
// rule around other core projections.
float Engine3d::WorldToScreen(const Vector3d* position, ScreenPoint* out, bool& onScreen) const {
    if (position == nullptr || out == nullptr) {
        onScreen = false;
        return -1.0f;
    }
    return core_->WorldToScreen(*position, *out, onScreen);
}

float Engine3d::WorldToScreenWithMargin(const Vector3d* position, ScreenPoint* out,
                                        bool& onScreen) const {
    if (position == nullptr || out == nullptr) {
        onScreen = false;
        return -1.0f;
    }
    return core_->WorldToScreenWithMargin(*position, *out, onScreen);
}

// Unlike the two above, the flag tells whether the point is in front of the viewer, not whether it
// is on the screen.
float Engine3d::WorldToScreenAny(const Vector3d* position, ScreenPoint* out, bool& inFront) const {
    if (position == nullptr || out == nullptr) {
        inFront = false;
        return -1.0f;
    }
    return core_->WorldToScreenUnclipped(*position, *out, inFront);
}

int Engine3d::TestBoxVisibility(const Vector3d& low, const Vector3d& high) const {
    // Low corner in elements 0 to 2, high corner in 3 to 5; the corners are passed on unsorted.
    const float box[6] = {low.x, low.y, low.z, high.x, high.y, high.z};
    return core_->GetFrustum().ClassifyBox(box);
}

int Engine3d::TestSphereVisibility(const Vector3d& centre, float radius) const {
    // An eye inside the sphere always crosses the view.
    const Vector3d d = core_->GetEye() - centre;
    // Compares squares to avoid a root. An eye 3 units from the centre of a sphere of radius 5
    // gives 25 > 9, so the result is 2 without a frustum test. An eye exactly on the surface goes
    // on to the frustum.
    if (radius * radius > d.Dot(d)) {
        return 2;
    }
    return core_->GetFrustum().TestSphere(centre, radius);
}

// The plain push: the caller picks the bits and defaults fill in the rest. Like the three variants
// below, it adds to a stack, so each push needs its own PopRenderState.
int Engine3d::PushRenderState(uint32_t enable, uint32_t disable) {
    using namespace FILE_LOCAL;
    return core_->PushRenderState(enable, disable, kDefaultFactor, kDefaultFar, 0, kDefaultFogStart,
                                  kDefaultFogEnd, kDefaultFogColour, 0, kSourceAlpha,
                                  kInverseSourceAlpha);
}

int Engine3d::PushFogRenderState(uint32_t enable, float farDistance, float fogStart, float fogEnd,
                                 uint32_t fogColour) {
    using namespace FILE_LOCAL;
    // The bits 0x810 are added to the caller's, so enable 0x1 is pushed as 0x811. The disable mask
    // is 0, which means this variant switches nothing off by request.
    return core_->PushRenderState(enable | 0x810, 0, kDefaultFactor, farDistance, 0, fogStart,
                                  fogEnd, fogColour, 0, kSourceAlpha, kInverseSourceAlpha);
}

int Engine3d::PushFactorRenderState(uint32_t enable, uint32_t disable, uint32_t factor) {
    using namespace FILE_LOCAL;
    // Adding 0x4000 here lets callers pass a factor without setting the bit themselves; far
    // distance and fog keep their defaults.
    return core_->PushRenderState(enable | 0x4000, disable, factor, kDefaultFar, 0,
                                  kDefaultFogStart, kDefaultFogEnd, kDefaultFogColour, 0,
                                  kSourceAlpha, kInverseSourceAlpha);
}

int Engine3d::PushFactorFarRenderState(uint32_t enable, uint32_t disable, uint32_t factor,
                                       float farDistance) {
    using namespace FILE_LOCAL;
    // 0x4800 is the 0x4000 of PushFactorRenderState together with 0x800, a bit that
    // PushFogRenderState also adds along with its far distance.
    return core_->PushRenderState(enable | 0x4800, disable, factor, farDistance, 0,
                                  kDefaultFogStart, kDefaultFogEnd, kDefaultFogColour, 0,
                                  kSourceAlpha, kInverseSourceAlpha);
}

int Engine3d::PopRenderState() {
    return core_->PopRenderState();
}

void Engine3d::ResetRenderStateCache() {
    core_->ResetRenderStates();
}

// Stays in force until EndMipBias resets it; the two calls are meant to enclose the draws that
// need the sharper bias.
void Engine3d::BeginMipBias() {
    core_->SetSharpMipBias();
}

void Engine3d::EndMipBias() {
    core_->ResetMipBias();
}

// The gamma control's "gamma" is the fader's brightness and its
// "brightness" the fader's offset.
void Engine3d::SetGamma(float gamma) {
    gamma_->SetBrightness(gamma);
}

void Engine3d::SetBrightness(float brightness) {
    // A brightness of 0.5 becomes an offset of 32, and 0 gives no offset.
    gamma_->SetOffset(brightness * FILE_LOCAL::kBrightnessScale);
}

void Engine3d::SetColorLevels(float red, float green, float blue) {
    gamma_->SetColour(red, green, blue);
}

void Engine3d::UpdateGamma(float frameTime) {
    gamma_->Update(frameTime);
}

void Engine3d::LogPerformanceEvent(const char* format, ...) {
    char text[kEngineLogBufferSize];
    va_list args;
    va_start(args, format);
    // Writes at most the buffer's size with its terminator, so a longer message is cut, not
    // overrun.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes in as an argument, not as the format, so a percent sign in it is not
    // expanded a second time. The line feed is added here.
    monitor_->LogEvent(false, "%s\n", text);
}

void Engine3d::EnableRenderLayer(uint32_t bits) {
    monitor_->EnableLayer(bits);
}

void Engine3d::DisableRenderLayer(uint32_t bits) {
    monitor_->DisableLayer(bits);
}

bool Engine3d::IsRenderLayerEnabled(uint32_t bits) const {
    return monitor_->IsLayerEnabled(bits);
}

void Engine3d::SetCpuClock(float cyclesPerSecond) {
    monitor_->SetCpuClock(cyclesPerSecond);
}

bool Engine3d::ExecutePerformanceLine(const char* text) {
    return monitor_->ExecuteLine(text);
}

// Takes one message off the monitor's queue, or gives null when there is none. The text lives in
// the facade state, so the pointer holds only until the next call; callers that keep the message
// must copy it.
const char* Engine3d::PopPerformanceMessage() {
    std::string& slot = Facade().message;
    if (!monitor_->PopMessage(slot)) {
        return nullptr;
    }
    return slot.c_str();
}

void Engine3d::StartTimer(int id) {
    monitor_->StartCounter(id);
}

void Engine3d::StopTimer(int id) {
    monitor_->StopCounter(id);
}

// Asks the engine instance, not this object, and gives false while there is no engine or its
// options are not made yet. It can thus be called at any time, whereas the setters below need the
// options to exist.
bool Engine3d::IsEngineFlagSet(uint32_t bits) {
    const Engine3d* engine = Instance();
    return engine != nullptr && engine->options_ != nullptr && engine->options_->IsFlagSet(bits);
}

void Engine3d::SetEngineFlags(uint32_t bits) {
    options_->SetFlags(bits);
}

void Engine3d::ClearEngineFlags(uint32_t bits) {
    options_->ClearFlags(bits);
}

bool Engine3d::WriteOptionsFile() const {
    return options_->WriteOptionsFile();
}

// Runs text line by line through the global parser. "a\nb" runs a, then b; "a\n" runs a, then an
// empty line; null text counts as empty. The result is true whatever the lines did, so it tells
// nothing about their success.
bool Engine3d::ExecuteCommands(const char* text) {
    // While set, a material definition run here takes effect at once.
    core_->SetDebugFlags(dbgflag::kRunTimeCommands);
    CommandParser* parser = CommandParser::GetGlobal();
    std::string_view rest = text != nullptr ? std::string_view(text) : std::string_view();
    // Searches again from the start of what is left, which remove_prefix shortens by the line and
    // its line feed each time, so the loop ends when no line feed remains.
    for (size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        FILE_LOCAL::RunEngineLine(parser, rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    // The text after the last line feed runs too, also when it is empty.
    FILE_LOCAL::RunEngineLine(parser, rest);
    // Cleared only after the last line has run, so the final piece is covered by the flag too.
    core_->ClearDebugFlags(dbgflag::kRunTimeCommands);
    return true;
}

bool Engine3d::GetMapName(StringRef& out) const {
    out = InternName(universe_->GetMapName().c_str());
    return true;
}

// MyThunk operations of this family: the hot-path twins skip every check.
void MyThunk::GetCameraPosition(Vector3d& out) {
    out = engine_.GetRenderCore().GetEye();
}

// Goes straight to the render core. Taking references leaves no null case to answer, unlike
// Engine3d::WorldToScreen, so callers must have a real position and output point.
float MyThunk::FastWorldToScreen(const Vector3d& position, ScreenPoint& out, bool& onScreen) {
    return engine_.GetRenderCore().WorldToScreen(position, out, onScreen);
}

bool MyThunk::IsOnScreen(const Vector3d& position) {
    return engine_.GetRenderCore().IsOnScreen(position);
}

}  // namespace engine3d
