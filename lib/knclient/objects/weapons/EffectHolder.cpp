/*
 * Drives at most one engine effect at a time through its handle. Both start methods end the
 * running effect before they ask the engine for another, and a null handle is the single sign that
 * nothing runs. The engine is fetched through mEngine for each call and skipped when it is gone,
 * so the methods can be called in any state. The three ending methods clear the handle even then,
 * which makes a second call do nothing.
 */
#include "knclient/objects/weapons/EffectHolder.h"

#include "game_engine/Engine3d.h"

EffectHolder::~EffectHolder() {
    Terminate();
}

bool EffectHolder::Start(StringRef name, const Vector3d& position,
                         const std::array<int32_t, 3>& angles, uint32_t flags) {
    Terminate();
    engine3d::Engine3d* engine = mEngine.Engine();
    // The old effect has already ended here, so a refused name leaves nothing running.
    if (engine == nullptr || name.IsNull() || name.IsEmpty()) {
        return false;
    }
    mEffect = engine->CreateEffect(name, &position, angles.data(), engine3d::E3DHandle(), 0, flags);
    mName = mEffect.IsNull() ? StringRef::NullName() : name;
    return !mEffect.IsNull();
}

bool EffectHolder::StartAttached(StringRef name, engine3d::E3DHandle sequence, int32_t bone,
                                 uint32_t flags) {
    Terminate();
    engine3d::Engine3d* engine = mEngine.Engine();
    // No position is passed below, so the sequence and bone alone place the effect and a null
    // sequence is refused.
    if (engine == nullptr || name.IsNull() || name.IsEmpty() || sequence.IsNull()) {
        return false;
    }
    mEffect = engine->CreateEffect(name, nullptr, nullptr, sequence, bone, flags);
    mName = mEffect.IsNull() ? StringRef::NullName() : name;
    return !mEffect.IsNull();
}

void EffectHolder::Hide() {
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine && IsRunning()) {
        (void)engine->HideEffect(mEffect);
    }
}

void EffectHolder::Show() {
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine && IsRunning()) {
        (void)engine->ShowEffect(mEffect);
    }
}

void EffectHolder::SetPosition(const Vector3d& position) {
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine && IsRunning()) {
        (void)engine->SetEffectPosition(mEffect, position);
    }
}

void EffectHolder::SetSpooledPosition(const Vector3d& position, const Vector3d& velocity) {
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine && IsRunning()) {
        (void)engine->SetEffectPosSpool(mEffect, position, velocity);
    }
}

void EffectHolder::SetOrientation(const std::array<int32_t, 3>& angles) {
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine && IsRunning()) {
        (void)engine->SetEffectOrientation(mEffect, angles.data());
    }
}

void EffectHolder::TerminateSpooled(const Vector3d& position, const Vector3d& velocity) {
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine && IsRunning()) {
        (void)engine->TerminateEffectDeSpool(mEffect, position, velocity);
    }
    // Later moves or a Terminate no longer touch the effect while its trail spools out.
    mEffect = engine3d::E3DHandle();
}

void EffectHolder::FadeOut(float seconds) {
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine && IsRunning()) {
        (void)engine->FadeOut(mEffect, seconds, true);
    }
    // Dropping the handle lets the fade play out; the destructor or the next start would otherwise
    // terminate it halfway.
    mEffect = engine3d::E3DHandle();
}

void EffectHolder::Terminate() {
    if (engine3d::Engine3d* engine = mEngine.Engine(); engine && IsRunning()) {
        (void)engine->TerminateEffect(mEffect);
    }
    mEffect = engine3d::E3DHandle();
}
