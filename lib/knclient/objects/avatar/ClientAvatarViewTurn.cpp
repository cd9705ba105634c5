// The soldier's timed view turn, the screen colour fade after the player's
// death and the seat's fade of the soldier.
#include <algorithm>
#include <array>
#include <cmath>

#include "game_engine/Engine3d.h"
#include "game_engine/render/GammaFader.h"
#include "game_engine/render/RenderCore.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/objects/avatar/ClientAvatar.h"
#include "knobjects/shared/avatar/Avatar.h"

namespace {
namespace FILE_LOCAL {

constexpr int32_t kTurn = 16384;
constexpr int32_t kHalfTurn = 8192;
constexpr uint32_t kFadeMs = 6000;
constexpr uint32_t kFadeStepMs = 11;
constexpr std::array<float, 3> kFadeStart{0.02f, 0.72f, 0.1f};
constexpr std::array<float, 3> kFadeEnd{-0.2f, -0.2f, 0.615f};

// The non-negative remainder 0..16383 of an angle.
int32_t Wrap(int32_t angle) {
    const int32_t r = angle % kTurn;
    return r < 0 ? r + kTurn : r;
}

// One colour of the fade after `elapsed` ms, stopped at its end.
float FadeValue(size_t i, uint32_t elapsed) {
    const float start = kFadeStart[i];
    const float end = kFadeEnd[i];
    const float value =
        start + static_cast<float>(elapsed) * (end - start) / static_cast<float>(kFadeMs);
    return end < start ? std::max(value, end) : std::min(value, end);
}

// The screen's colour factors (1.0 each neutral, 0 or less black) as the
// levels of the display's colour ramp, under the ramp's own brightness.
void WriteScreenColour(engine3d::Engine3d* engine, const std::array<float, 3>& factors) {
    if (engine == nullptr) {
        return;
    }
    const engine3d::GammaFader& gamma = engine->GetGammaControl();
    std::array<int, 3> levels{};
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i] = static_cast<int>(std::lround(255.0f * std::clamp(factors[i], 0.0f, 1.0f)));
    }
    engine->GetRenderCore().SetGammaRamp(gamma.GetBrightness(), static_cast<int>(gamma.GetOffset()),
                                         levels[0], levels[1], levels[2]);
}

}  // namespace FILE_LOCAL
}  // namespace

void ClientAvatar::StartViewTurn(int32_t rate, int32_t a1, int32_t a2, int32_t a3) {
    mViewTurnRate = std::abs(rate);
    if (rate == 0) {
        mStateBits.Clear(kBitViewTurn);
        return;
    }
    mStateBits.Set(kBitViewTurn);
    mViewTurnTarget = {a1 < 0 ? FILE_LOCAL::Wrap(a1) : a1, a2 < 0 ? FILE_LOCAL::Wrap(a2) : a2,
                       a3 < 0 ? FILE_LOCAL::Wrap(a3) : a3};
}

void ClientAvatar::UpdateViewTurn(float dt) {
    using namespace FILE_LOCAL;
    Avatar& avatar = *GetAvatar();
    const auto step = static_cast<int32_t>(std::lround(static_cast<float>(mViewTurnRate) * dt));
    std::array<int32_t, 3> angles = avatar.GetViewOrientation();
    bool arrived = true;
    for (size_t i = 0; i < angles.size(); ++i) {
        const int32_t current = angles[i];
        // The shorter way round: -8192..8191.
        int32_t delta = Wrap(mViewTurnTarget[i] - current);
        if (delta >= kHalfTurn) {
            delta -= kTurn;
        }
        delta = std::clamp(delta, -step, step);
        int32_t next = Wrap(current + delta);
        if (current < 0 && next != 0) {
            next -= kTurn;
        }
        angles[i] = next;
        arrived = arrived && Wrap(next) == Wrap(mViewTurnTarget[i]);
    }
    avatar.SetViewOrientation(angles[0], angles[1], angles[2]);
    if (arrived) {
        mViewTurnRate = 0;
        mStateBits.Clear(kBitViewTurn);
    }
}

void AvatarCondition::StartDeathFade() {
    const uint32_t now = mSoldier.NowMilliseconds();
    mSoldier.mDeathFade = std::make_unique<DeathFade>();
    mSoldier.mDeathFade->start = now;
    mSoldier.mDeathFade->last = now;
    mSoldier.ApplyColorGrading(mSoldier.mDeathFade->red, mSoldier.mDeathFade->green,
                               mSoldier.mDeathFade->blue);
}

void AvatarCondition::UpdateDeathFade() {
    if (mSoldier.mDeathFade == nullptr) {
        return;
    }
    const uint32_t now = mSoldier.NowMilliseconds();
    if (now - mSoldier.mDeathFade->last < FILE_LOCAL::kFadeStepMs) {
        return;
    }
    mSoldier.mDeathFade->last = now;
    const uint32_t elapsed = now - mSoldier.mDeathFade->start;
    std::array<float*, 3> colours{&mSoldier.mDeathFade->red, &mSoldier.mDeathFade->green,
                                  &mSoldier.mDeathFade->blue};
    bool changed = false;
    for (size_t i = 0; i < colours.size(); ++i) {
        const float value = FILE_LOCAL::FadeValue(i, elapsed);
        if (value != *colours[i]) {
            *colours[i] = value;
            changed = true;
        }
    }
    if (changed) {
        mSoldier.ApplyColorGrading(mSoldier.mDeathFade->red, mSoldier.mDeathFade->green,
                                   mSoldier.mDeathFade->blue);
    }
}

void AvatarCondition::ResetDeathFade() {
    const bool faded = mSoldier.mDeathFade != nullptr;
    mSoldier.mDeathFade.reset();
    if (!faded) {
        ResetColorGrading();
        return;
    }
    // Only the player's own death fades the screen, so a fade that ends
    // gives the screen its colour back even once he has respawned as
    // another soldier; else the new life would stay tinted.
    mSoldier.mColorGrading = {1.0f, 1.0f, 1.0f};
    FILE_LOCAL::WriteScreenColour(mSoldier.Engine(), mSoldier.mColorGrading);
}

bool AvatarCondition::OwnsScreenColour() const {
    if (mSoldier.IsLocalPlayer()) {
        return true;
    }
    SessionFace* game = mSoldier.Session();
    return game != nullptr && game->GetPlayerObject() == mSoldier.mGameObject;
}

void ClientAvatar::ApplyColorGrading(float red, float green, float blue) {
    mColorGrading = {red, green, blue};
    if (mCondition.OwnsScreenColour()) {
        FILE_LOCAL::WriteScreenColour(Engine(), mColorGrading);
    }
}

void AvatarCondition::ResetColorGrading() {
    mSoldier.mColorGrading = {1.0f, 1.0f, 1.0f};
    // Another soldier's revival leaves the player's screen alone.
    if (OwnsScreenColour()) {
        FILE_LOCAL::WriteScreenColour(mSoldier.Engine(), mSoldier.mColorGrading);
    }
}

void ClientAvatar::UpdateSeatFade(float dt) {
    if (mSeatFade == nullptr) {
        return;
    }
    SeatFade& fade = *mSeatFade;
    const float step = dt * fade.rate;
    bool done = false;
    if (fade.fadingOut) {
        fade.value = std::max(0.0f, fade.value - step);
    } else {
        fade.value += step;
        if (fade.value >= 1.0f) {
            fade.value = 1.0f;
            done = true;
        }
    }
    // The seat's fade is the object's second alpha factor.
    SetAlphaScale2(fade.value);
    if (done) {
        mSeatFade.reset();
    }
}
