// The first-person arms and weapon: one table of animations with their
// priorities decides what may interrupt what.
#include "knclient/game/view/KorvaneFirstPerson.h"

#include <cmath>
#include <iterator>

#include "knobjects/shared/weapons/Weapon.h"

namespace {

// Runs one animation entry at a time on the arms and, when a weapon model shows, on the weapon
// too. PlayAnimation weighs a request against the current entry's priority, cancels the old end
// event, plays the new entry and, for entries that end by themselves, has Schedule queue a timed
// event whose type is the entry number. OnTimedEvent receives that event, frees the priority and
// starts whatever follows, such as a rebuild after a holster. The current entry, its priority and
// the pending event belong together, so they are reset through DropCurrent and CancelPending.
struct Row {
    const char* name;
    // A request is refused only when its priority is below the running entry's; an equal one
    // replaces it. So fire1 (2) cannot break into reload (4), while reload can cut off equip (4).
    int32_t priority;
};

// Index = entry.  Some names repeat under another priority (the special
// hold's idle, the scheduled fire end).
constexpr Row kRows[KorvaneFirstPerson::kEntryCount] = {
    {"lockingdown", 2},
    {"changefiremode1", 3},
    {"changefiremode2", 3},
    {"changefiremode3", 3},
    {"equip", 4},
    {"fire1", 2},
    {"fire2", 2},
    {"fire3", 2},
    {"fire4", 2},
    {"fire1_end", 4},
    {"fire1_idle", 4},
    {"fire1_start", 4},
    {"fire2_end", 4},
    {"fire2_idle", 4},
    {"fire2_start", 4},
    {"fire3_end", 4},
    {"fire3_idle", 4},
    {"fire3_start", 4},
    {"holster", 4},
    {"holster_chmbropen", 4},
    {"idle", 0},
    {"idle_chmbropen", 0},
    {"jog", 0},
    {"flipswitch", 4},
    {"reload", 4},
    {"reload2", 4},
    {"reload3", 4},
    {"run", 0},
    {"run_chmbropen", 0},
    {"holster", 4},
    {"fire1_end", 4},
    {"fire1_idle", 2},
    {"fire1_start", 4},
    {"lockingup", 2},
    {"use", 4},
    {"use_other", 4},
    {"deploy", 4},
    {"bow", 1},
    {"cabbagepatch", 1},
    {"charge", 1},
    {"cheer", 1},
    {"chestthump", 1},
    {"choking", 1},
    {"dunno", 1},
    {"fistupyeah", 1},
    {"followme", 1},
    {"halt", 1},
    {"help", 1},
    {"laugh", 1},
    {"move", 1},
    {"no", 1},
    {"nod", 1},
    {"roundup", 1},
    {"ol_salute", 1},
    {"au_salute", 1},
    {"zu_salute", 1},
    {"sorry", 1},
    {"spreadout", 1},
    {"stinky", 1},
    {"thanks", 1},
    {"thumbs_down", 1},
    {"wave", 1},
    {"yes", 1},
};

// Emote id to entry; -1 for the empire's salute.
constexpr int32_t kEmotes[] = {39, 46, 51, 58, 61, 37, 38, 40, 41, 42, 43, 44,
                               45, 47, 48, 49, 50, 52, -1, 56, 57, 60, 62};
// Indexed by empire: 0 gives entry 54 (au_salute), 1 gives 53 (ol_salute), 2 gives 55 (zu_salute).
// The order differs from the table's.
constexpr int32_t kSalutes[] = {54, 53, 55};

bool IsFire(int32_t entry) {
    return entry >= KorvaneFirstPerson::kFire1 && entry <= KorvaneFirstPerson::kFire4;
}

bool IsEmote(int32_t entry) {
    return entry >= KorvaneFirstPerson::kFirstEmote && entry <= KorvaneFirstPerson::kLastEmote;
}

// Entries that play and then end through their timed event.
bool IsScheduled(int32_t entry) {
    // Looping entries such as idle, run, use and the fire idles are left out: they have no end of
    // their own and last until another entry replaces them or they are dropped.
    switch (entry) {
        case 0:
        case 4:
        case 9:
        case 11:
        case 12:
        case 14:
        case 15:
        case 17:
        case 18:
        case 19:
        case 23:
        case 24:
        case 25:
        case 26:
        case 29:
        case 30:
        case 32:
        case 33:
        case 36:
            return true;
        default:
            return IsFire(entry) || IsEmote(entry);
    }
}

}  // namespace

KorvaneFirstPerson::KorvaneFirstPerson(FirstPersonModels& models, TimedEventManager* timedEvents)
    : mModels(models), mTimedEvents(timedEvents) {
    // Table positions must match the entry numbers, because the same number serves as table index,
    // timed event type and Entry value.
    for (size_t i = 0; i < mTable.size(); ++i) {
        mTable[i].name = InternName(kRows[i].name);
        mTable[i].priority = kRows[i].priority;
    }
    // The engine's events of the models' animations (a fire start's beam,
    // the switch's scroll) come here.
    mModels.SetAnimationSink(this);
}

KorvaneFirstPerson::~KorvaneFirstPerson() {
    // The models may outlive the view (their owner made them first): the
    // view lets go of what it holds in them, and they must not call it any
    // more.
    mModels.SetAnimationSink(nullptr);
    // Comes after the sink is cleared, so nothing released here can report back. It also removes
    // the pending timed event, which names this object as its callback.
    ReleaseAll();
    StopWatching();
}

FirstPersonModels::Model KorvaneFirstPerson::GetActiveModel() const {
    return mBareHands || mHeavyArms ? FirstPersonModels::kArms : FirstPersonModels::kWeapon;
}

void KorvaneFirstPerson::ReleaseModels() {
    // The pending events end animations of the models that go now.
    CancelPending();
    CancelHoldEvent();
    // The effects hang on the models, so they go first, and with no fade, since nothing would be
    // left to carry them.
    for (FirstPersonModels::Effect effect :
         {FirstPersonModels::kChargeEffect, FirstPersonModels::kBeamEffect,
          FirstPersonModels::kHeadEffect, FirstPersonModels::kActiveEffect}) {
        mModels.ReleaseEffect(effect, 0.0f);
    }
    mModels.ReleaseModels();
    mFireLoopRunning = false;
    mChargeRunning = false;
    // Needed even after CancelPending, which resets the entry only if an event was pending; a
    // looping idle has none.
    DropCurrent();
}

void KorvaneFirstPerson::ReleaseAll() {
    ReleaseModels();
    mModels.ReleasePortal();
}

void KorvaneFirstPerson::DropCurrent() {
    mCurrent = kNoEntry;
    mPriority = 0;
    // The value lies far above kRefreshSeconds, so the idle is due at once instead of after
    // another 0.2 s.
    mRefreshTimer = kRefreshNow;
}

void KorvaneFirstPerson::CancelPending() {
    if (mPendingEvent != nullptr && mTimedEvents != nullptr) {
        // A holster's rebuild and a hold's end are cancelled with it.
        if (mPendingEvent->type == kHoldEnd) {
            // The hold normally closes when this event fires. As it will not fire now, the flag
            // has to be cleared here.
            mSpecialHold = false;
        }
        mRebuildPending = false;
        mTimedEvents->RemoveTimedEvent(mPendingEvent, this);
        mPendingEvent = nullptr;
        mPending = mPending > 0 ? mPending - 1 : 0;
        DropCurrent();
    }
}

void KorvaneFirstPerson::TriggerDrawnEffect(StringRef name) {
    if (mDrawn) {
        mModels.TriggerEffect(name);
    }
}

void KorvaneFirstPerson::FadeListedEffects(bool in) {
    if (mWeapon == nullptr) {
        return;
    }
    FirstPersonWeapon info;
    // The keep flag blocks only the fade in; fading out still happens for such weapons.
    if (!Describe(info) || (in && info.keepsListedEffects)) {
        return;
    }
    for (StringRef effect : info.effects) {
        mModels.FadeEffect(effect, in, info.fadeTime);
    }
}

bool KorvaneFirstPerson::PlayOn(int32_t entry, float rate, bool loop) {
    const StringRef name = mTable[static_cast<size_t>(entry)].name;
    FirstPersonModels::Model arms = FirstPersonModels::kArms;
    bool played = mModels.PlayAnimation(arms, name, rate, loop);
    if (!mHeavyArms && !mBareHands && mModels.HasModel(FirstPersonModels::kWeapon)) {
        // The call stands left of the "||" so that the weapon plays even when the arms already
        // did. The result is true if either model had the animation.
        played = mModels.PlayAnimation(FirstPersonModels::kWeapon, name, rate, loop) || played;
    }
    return played;
}

void KorvaneFirstPerson::Schedule(int32_t entry, float time) {
    if (mTimedEvents == nullptr) {
        return;
    }
    // A positive time wins over the arms' animation length. The delay is in milliseconds: 1.5 s
    // gives 1500, and a missing animation (length 0) gives 0.
    const float seconds = time > 0.0f
                              ? time
                              : mModels.GetAnimationLength(FirstPersonModels::kArms,
                                                           mTable[static_cast<size_t>(entry)].name);
    const auto delay = static_cast<uint32_t>(std::lround(std::fmax(seconds, 0.0f) * 1000.0f));
    // There is room for one pending event, so the caller must have cancelled the previous one
    // first, as PlayAnimation does.
    mPendingEvent = mTimedEvents->AddTimedEvent(entry, delay, 0, 0, 0, this);
    ++mPending;
}

bool KorvaneFirstPerson::PlayAnimation(int32_t entry, float time, bool rateFlag) {
    if (entry < 0 || entry >= kEntryCount) {
        return false;
    }
    const TableEntry& row = mTable[static_cast<size_t>(entry)];
    // Asking again for the idle, jog or run that already plays succeeds without restarting its
    // loop.
    if (mPriority == 0 && mCurrent == entry) {
        return true;
    }
    if (row.priority < mPriority) {
        return false;
    }
    // Placed after the refusals, so a refused request leaves the running entry and its end event
    // alone. It must also precede the two assignments below, because it may call DropCurrent,
    // which would wipe them.
    CancelPending();
    mCurrent = entry;
    mPriority = row.priority;
    const float length = mModels.GetAnimationLength(FirstPersonModels::kArms, row.name);
    // Stretches the animation to the wanted time: a 2 s reload asked to take 1 s plays at rate 2.
    // Without a time or a length the rate is 1.
    float rate = length > 0.0f && time > 0.0f ? length / time : 1.0f;
    if (IsFire(entry)) {
        rate = rateFlag ? time : (length > 0.0f ? time / length : 1.0f);
    }
    bool played = false;
    if (entry == kChangeFireMode1) {
        // A plain fire-mode change only brings the arms back to idle.
        played = false;
    } else if (IsEmote(entry)) {
        // Emotes come from the arms' own set; the model answers what it has.
        played = mModels.PlayAnimation(FirstPersonModels::kArms, row.name, rate, false);
    } else if (IsFire(entry)) {
        played = PlayOn(entry, rate, false);
        // The muzzle flash of the shot, unless a charge shows its own.
        if (played && !mChargeRunning) {
            TriggerDrawnEffect(row.name);
        }
    } else if (entry == kHolster || entry == kHolsterChamberOpen) {
        // Entry 29 is also named "holster" but takes the last branch: it skips this stop, and its
        // end event requests no rebuild.
        mModels.StopAnimations(FirstPersonModels::kArms);
        played = PlayOn(entry, rate, false);
        TriggerDrawnEffect(row.name);
    } else if (entry == kFire1End || entry == 12 || entry == 15) {
        // Start and end pieces keep their natural speed; a positive time only moves their end
        // event.
        played = PlayOn(entry, 1.0f, false);
        TriggerDrawnEffect(row.name);
        // The weapon's own effects come back once the loop ends.
        FadeListedEffects(true);
    } else if (entry == kFire1Start || entry == 14 || entry == kFire3Start) {
        played = PlayOn(entry, 1.0f, false);
        TriggerDrawnEffect(row.name);
    } else if (entry == kFire1Idle || entry == 13 || entry == 16) {
        played = PlayOn(entry, rate, true);
        TriggerDrawnEffect(row.name);
        FadeListedEffects(false);
        if (!played) {
            DropCurrent();
        }
        // Returns before the scheduling step: the loop keeps priority 4 until an entry of equal
        // priority, such as the fire end, replaces it.
        return played;
    } else {
        // Loops idle, jog, run, use and the hold's idle. The scheduled entries play once, and so
        // do changefiremode2 and 3, which lie below kIdle.
        played = PlayOn(entry, rate, !IsScheduled(entry) && entry >= kIdle);
        TriggerDrawnEffect(row.name);
    }
    // Gives back the priority claimed above and makes the idle refresh due. The plain fire-mode
    // change therefore reports false even when it was accepted.
    if (!played || entry == kChangeFireMode1) {
        DropCurrent();
        return false;
    }
    if (IsScheduled(entry)) {
        Schedule(entry, time);
    }
    return true;
}

bool KorvaneFirstPerson::PlayEmote(int32_t id, int32_t empire) {
    if (id < 0 || id >= static_cast<int32_t>(std::size(kEmotes))) {
        return false;
    }
    int32_t entry = kEmotes[id];
    // Only id 18 gets here. An empire outside 0 to 2 has no salute, so the emote is refused.
    if (entry < 0) {
        if (empire < 0 || empire > 2) {
            return false;
        }
        entry = kSalutes[empire];
    }
    return PlayAnimation(entry, 0.0f, false);
}

bool KorvaneFirstPerson::Reload(int32_t fireMode, float time) {
    const int32_t top = fireMode < 0 ? 0 : (fireMode > 2 ? 2 : fireMode);
    // Relies on the three reload entries being consecutive. In mode 2, with arms that have only
    // "reload" and "reload2", it tries 26 and then plays 25. The first one found decides, even if
    // its priority gets it refused.
    for (int32_t index = top; index >= 0; --index) {
        const int32_t entry = kReload + index;
        if (mModels.HasAnimation(FirstPersonModels::kArms,
                                 mTable[static_cast<size_t>(entry)].name)) {
            return PlayAnimation(entry, time, false);
        }
    }
    return false;
}

void KorvaneFirstPerson::OnFireModeChanged(bool flipsSwitch, bool heavyWeapon) {
    // Tested first, so a heavy weapon that has a switch still plays the flip.
    if (flipsSwitch) {
        (void)PlayAnimation(kFlipSwitch, 0.0f, false);
    } else if (!heavyWeapon) {
        (void)PlayAnimation(kChangeFireMode1, 0.0f, false);
    }
}

uint8_t KorvaneFirstPerson::CloakedArmsAlpha(int32_t opacity) {
    // Compared without sign, so a negative opacity counts as very large.
    const auto sum = static_cast<uint32_t>(opacity + 25);
    // Opacity 0 gives 25, 100 gives 125, and 225 or more gives 255. Only -25 to -20 reach 0 here;
    // -30 wraps to a huge number and ends up as 255.
    if (sum <= 5) {
        return 0;
    }
    if (sum >= 250) {
        return 255;
    }
    return static_cast<uint8_t>(sum);
}

void KorvaneFirstPerson::ApplyTint(bool cloaked, int32_t opacity, bool trainingZone) {
    const FirstPersonModels::Model both[] = {FirstPersonModels::kArms, FirstPersonModels::kWeapon};
    if (trainingZone) {
        for (FirstPersonModels::Model model : both) {
            mModels.SetFirstPassState(model, 1);
            mModels.SetTextureFactor(model, kTrainingTextureFactor);
            mModels.SetSecondPassMaterial(model, InternName("vr_effect"));
        }
        mLastFirstPass = 1;
        return;
    }
    // Starts at -1, so the first call outside a training zone also sets the pass state; later
    // calls do so only after leaving one.
    if (mLastFirstPass != 0) {
        for (FirstPersonModels::Model model : both) {
            mModels.SetFirstPassState(model, 0);
        }
        mLastFirstPass = 0;
    }
    const int32_t alpha = cloaked ? CloakedArmsAlpha(opacity) : 255;
    if (alpha != mLastAlpha) {
        mModels.SetAlpha(FirstPersonModels::kArms, static_cast<uint8_t>(alpha));
        mLastAlpha = alpha;
    }
}

bool KorvaneFirstPerson::OnTimedEvent(uint32_t now, TimedEvent* event) {
    (void)now;
    // A fired event must be forgotten before anything else runs, or a later CancelPending would
    // try to remove it again.
    if (event == mPendingEvent) {
        mPendingEvent = nullptr;
    }
    const bool holdEvent = event == mHoldEvent;
    if (holdEvent) {
        mHoldEvent = nullptr;
    }
    // kShowAmmunition equals kEntryCount, so that event passes by without ending the animation
    // that is playing.
    if (event->type < kEntryCount) {
        mPending = mPending > 0 ? mPending - 1 : 0;
        DropCurrent();
    }
    // The special hold runs on: its start gives way to the hold, its end
    // to the hold's close.
    if (holdEvent && event->type == kHoldIdle && mDrawn) {
        SetAvatarHoldState(1);
    } else if (event->type == kHoldEnd) {
        CancelHoldEvent();
        mSpecialHold = false;
        if (mDrawn) {
            SetAvatarHoldState(3);
        }
    }
    if (event->type == kHolster || event->type == kHolsterChamberOpen) {
        // The bare arms are built at the next frame.
        mRebuildPending = true;
    }
    // The ammunition type is read when the event fires, not when it was queued, and the weapon may
    // be gone by then.
    if (event->type == kShowAmmunition && mWeapon != nullptr) {
        mModels.SetSwapPackage(FirstPersonModels::kWeapon, mWeapon->GetCurrentAmmoType());
    }
    if (event->type == kEquip) {
        // The next grenade is in hand.
        mGrenadeThrown = false;
    }
    // Must follow the decrement above. Later entries move the count to 1001 and back to 1000, so
    // it does not reach zero through them.
    if (event->type == kDeploy) {
        // The idle stays frozen until the next rebuild.
        mPending = 1000;
    }
    return true;
}
