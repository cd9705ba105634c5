// The game modes' windows: the score list, the rabbit game and the power
// outage progress.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "knclient/hud/HUD.h"
#include "knclient/hud/status/HUDPowerOutageProgress.h"
#include "knclient/hud/status/HUDScores.h"
#include "knclient/hud/windows/HUDRabbit.h"

namespace {
namespace FILE_LOCAL {

// The variable numbers as they arrive from the caller. The type name is text; the other three
// carry a number written as text.
enum PowerOutageVariable : uint32_t {
    kCompletedSteps = 1,
    kStepProgress = 2,
    kStepGoal = 3,
    kStepTypeName = 4,
};

// A 32-bit value written signed or unsigned; false for anything else.
bool ParseValue(const std::string& text, int32_t& value) {
    // Needed because strtoll reads an empty text as 0 and stops at its terminator, which would
    // pass the test below.
    if (text.empty()) {
        return false;
    }
    // strtoll reports overflow through errno but doesn't reset it, so an older error would
    // otherwise make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up: "12a" stops at the letter and fails.
    if (errno != 0 || end == nullptr || *end != '\0' || parsed < INT32_MIN ||
        parsed > static_cast<long long>(UINT32_MAX)) {
        return false;
    }
    // Values above INT32_MAX keep their 32 bits, so "4294967295" and "-1" both give -1.
    value = static_cast<int32_t>(static_cast<uint32_t>(parsed));
    return true;
}

}  // namespace FILE_LOCAL
}  // namespace

// True says only that a window with a widget took the message, whatever the message holds.
bool HUDGameModes::ShowScores(const GameScoreUpdateMessage& message) {
    auto* scores = mWindows.As<HUDScores>(HUDRole::kScores);
    if (scores == nullptr || scores->GetWidget() == nullptr) {
        return false;
    }
    scores->SetScores(message);
    return true;
}

void HUDGameModes::UpdateRabbitStatus(const RabbitUpdateMessage& message) {
    if (auto* rabbit = mWindows.As<HUDRabbit>(HUDRole::kRabbitStatus);
        rabbit != nullptr && rabbit->GetWidget() != nullptr) {
        rabbit->OnRabbitUpdate(message);
    }
}

// Belongs to the HUD itself, so it finds the window through the HUD's own lookup rather than
// through the window set.
void HUD::HideRabbitStatus() {
    if (auto* rabbit = GetWindowAs<HUDRabbit>(HUDRole::kRabbitStatus)) {
        rabbit->Hide();
    }
}

bool HUDGameModes::SetPowerOutageVariable(uint32_t variable, uint32_t empire,
                                          const std::string& value) {
    using namespace FILE_LOCAL;
    auto* window = mWindows.As<HUDPowerOutageProgress>(HUDRole::kPowerOutageProgress);
    if (window == nullptr) {
        return false;
    }
    const auto index = static_cast<int32_t>(empire);
    // Handled before parsing, since a type name isn't a number and would be refused there.
    if (variable == kStepTypeName) {
        return window->SetStepTypeName(index, value);
    }
    int32_t number = 0;
    if (!ParseValue(value, number)) {
        return false;
    }
    // The window's own answer is returned, so false can also mean that it refused the empire or
    // the value.
    switch (variable) {
        case kCompletedSteps:
            return window->SetCompletedSteps(index, number);
        case kStepProgress:
            return window->SetStepProgress(index, number);
        case kStepGoal:
            return window->SetStepGoal(index, number);
        default:
            return false;
    }
}
