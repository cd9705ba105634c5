/*
 * Moves effect, sound, help and game-mode messages between their members and the wire.
 * TransferFields serves both directions: it names the fields in wire order, and the field object
 * either fills the member or writes it out. Fields that depend on a flag, mask, kind or guid come
 * after it, because a reader must have that value before it can tell what follows. The setters
 * that assign members finish with ClearPacked(), as a changed message needs.
 */
#include "knclient/messages/TriggerEffectMessage.h"

#include <cstring>

// ---------------------------------------------------------------- TriggerEffectMessage

void TriggerEffectMessage::SetEffect(uint32_t objectGuid, const char* name) {
    mObjectGuid = objectGuid;
    // Zeroing the whole array first leaves no tail of a longer earlier name, and with at most 31
    // characters copied the 32nd byte stays the terminator. A null name gives an empty one.
    std::memset(mEffectName, 0, sizeof mEffectName);
    if (name != nullptr) {
        std::strncpy(mEffectName, name, sizeof mEffectName - 1);
    }
    ClearPacked();
}

void TriggerEffectMessage::SetFade(bool fadeIn, uint32_t milliseconds) {
    // Marks the fade as present, which is what lets fadeIn and fadeTime onto the wire; no setter
    // of this class turns it off again.
    mFade = 1;
    mFadeIn = fadeIn ? 1 : 0;
    mFadeTime = milliseconds;
    ClearPacked();
}

void TriggerEffectMessage::SetPlacement(float x, float y, float z, uint32_t a, uint32_t b,
                                        uint32_t c) {
    // Stored whatever the guid is, but sent only when the guid's low 16 bits are 0, so a placement
    // given along with object 25 stays behind.
    mPosition[0] = x;
    mPosition[1] = y;
    mPosition[2] = z;
    mOrientation[0] = a;
    mOrientation[1] = b;
    mOrientation[2] = c;
    ClearPacked();
}

void TriggerEffectMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.CharString("effectName", mEffectName, kEffectNameCapacity);
    fields.Flag("fade", mFade);
    // Without a fade the two members keep what they held, so a reader checks HasFade() before
    // using them.
    if (mFade == 1) {
        fields.Flag("fadeIn", mFadeIn);
        fields.Unsigned("fadeTime", mFadeTime, 32);
    }
    // The test uses the 16 bits that travel, so both sides agree: a guid of 0x10000 arrives as 0,
    // and its position follows.
    if ((mObjectGuid & 0xFFFF) == 0) {
        fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
        fields.Angle8("orientation1", mOrientation[0]);
        fields.Angle8("orientation2", mOrientation[1]);
        fields.Angle8("orientation3", mOrientation[2]);
    }
}

// ---------------------------------------------------------------- AvatarFirstTimeEventMessage

AvatarFirstTimeEventMessage::AvatarFirstTimeEventMessage(const std::string& event)
    : mEvents{event} {}

AvatarFirstTimeEventMessage::AvatarFirstTimeEventMessage(uint32_t avatarGuid,
                                                         const std::string& event,
                                                         uint32_t objectGuid)
    : mAvatarGuid(avatarGuid), mObjectGuid(objectGuid), mEvents{event} {}

void AvatarFirstTimeEventMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    const bool reading = fields.IsReading();
    // A message read a second time would otherwise keep the earlier names in front of the new
    // ones.
    if (reading) {
        mEvents.clear();
    }
    uint32_t count = static_cast<uint32_t>(mEvents.size());
    // Writing sends the size taken above; reading replaces it with the received number, which then
    // bounds the loop.
    fields.Count("eventCount", count, 32, 8);
    for (uint32_t i = 0; i < count; ++i) {
        std::string incoming;
        // While reading, mEvents has no element i yet, so the text goes into a local string and is
        // appended afterwards; while writing, the stored name is used in place.
        std::string& name = reading ? incoming : mEvents[i];
        fields.Text("name", name);
        if (reading) {
            // Only received names are cut: one of 300 characters is stored as its first 255.
            if (incoming.size() > kMaxNameLength) {
                incoming.resize(kMaxNameLength);
            }
            mEvents.push_back(std::move(incoming));
        }
    }
}

// ---------------------------------------------------------------- TriggerSoundMessage

const char* TriggerSoundMessage::SoundName(uint32_t index) {
    // The index is the number that travels, so the order of the names is part of the format, and a
    // new sound belongs at the end, along with a higher kSoundCount.
    static const char* const kSounds[kSoundCount] = {
        "respawn_use.wav",
        "equipment_rek_successful.wav",
        "equipment_jack_successful.wav",
        "facility_door_hacked.wav",
        "t_rek_succesful.wav",
        "facility_door_locked_feedback.wav",
        "emp_phase.wav",
        "llu_materialize.wav",
        "llu_deconstruct.wav",
        "llu_install.wav",
        "llu_pickup2.wav",
        "llu_drop.wav",
        "module_stabilized2.wav",
        "module_pickup.wav",
        "module_drop.wav",
        "module_alarm_beep.wav",
        "module_expiration.wav",
        "stasis_dissipate.wav",
        "stasis_pickup.wav",
        "stasis_equip.wav",
        "module_ff_intercept.wav",
    };
    // The 5-bit sound field can deliver 21 to 31, which have no name and give null.
    return index < kSoundCount ? kSounds[index] : nullptr;
}

void TriggerSoundMessage::SetSound(uint32_t sound, float x, float y, float z, uint32_t range,
                                   float volume) {
    mSound = sound;
    mPosition[0] = x;
    mPosition[1] = y;
    mPosition[2] = z;
    mRange = range;
    mVolume = volume;
    ClearPacked();
}

void TriggerSoundMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("sound", mSound, 5);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    // Nine bits hold a range of 0 to 511.
    fields.Unsigned("range", mRange, 9);
    // Volume x 255, truncated; read back as value / 255.
    uint32_t volume = 0;
    if (!fields.IsReading()) {
        const float scaled = mVolume * 255.0f;
        // Clamping comes before the cast, since converting a float that doesn't fit the integer
        // type is undefined. A volume of 0.5 gives 127.5, travels as 127 and is read back as about
        // 0.498; 1.5 is sent as 255.
        volume = scaled <= 0.0f ? 0u : (scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled));
    }
    fields.Unsigned("volume", volume, 8);
    if (fields.IsReading()) {
        mVolume = static_cast<float>(volume) / 255.0f;
    }
}

// ---------------------------------------------------------------- TrainingZoneMessage

void TrainingZoneMessage::TransferFields(NetMessageFields& fields) {
    // Both numbers are held in 32 bits but travel in 16, so values from 65536 up lose their high
    // part.
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
}

// ---------------------------------------------------------------- AudioSequenceMessage

void AudioSequenceMessage::AddStep(const AudioSequenceStep& step) {
    mSteps.push_back(step);
    ClearPacked();
}

void AudioSequenceMessage::TransferFields(NetMessageFields& fields) {
    // The count is 32 bits wide and AddStep sets no upper limit, unlike the help and score lists
    // with their 4-bit counts.
    fields.List("stepCount", mSteps, 32, 48, [&](AudioSequenceStep& step) {
        fields.Text("firstName", step.mFirstName);
        fields.Text("secondName", step.mSecondName);
        fields.Unsigned("value", step.mValue, 32);
    });
}

// ---------------------------------------------------------------- MissionActionMessage

void MissionActionMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 3);
    // The kind travels as 3 bits, so the writer tests what the reader will see.
    const uint32_t kind = mKind & 7;
    // Kinds 0 and 1 carry a name, 3 and 4 a float, 5 to 7 an integer, and 2 nothing more.
    if (kind == 0 || kind == 1) {
        fields.Text("name", mName);
    } else if (kind == 3 || kind == 4) {
        fields.Raw32("floatValue", mFloatValue);
    } else if (kind >= 5) {
        fields.Unsigned("intValue", mIntValue, 32);
    }
}

// ---------------------------------------------------------------- RabbitUpdateMessage

void RabbitUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("mask", mMask, 9);
    // Taken after the mask has been transferred, so that when reading it reflects the received
    // bits.
    const bool roundEnd = IsRoundEnd();
    static const char* const kValueNames[4] = {"value1", "value2", "value3", "value4"};
    for (int i = 0; i < 4; ++i) {
        // Bits 0 to 3 announce the four values, but a round end overrides them: mask 0x91 has bits
        // 0, 4 and 7 set, and only the empire follows.
        if (!roundEnd && Has(i)) {
            fields.Unsigned(kValueNames[i], mValues[i], 14);
        }
    }
    if (Has(4)) {
        fields.Unsigned("empire", mEmpire, 2);
    }
    if (roundEnd) {
        return;
    }
    if (Has(5)) {
        fields.WideString("name", mName);
    }
    if (Has(6)) {
        fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    }
    // Bit 7 is the round-end mark, so the last optional field uses bit 8, the top bit of the 9-bit
    // mask.
    if (Has(8)) {
        fields.Unsigned("value5", mValue5, 4);
    }
}

// ---------------------------------------------------------------- GameScoreUpdateMessage

void GameScoreUpdateMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("mode", mMode, 2);
    fields.Unsigned("time", mTime, 32);
    // Capped at 15, the most a 4-bit count can express; 16 would need a fifth bit.
    uint32_t count =
        static_cast<uint32_t>(mEntries.size() > kMaxEntries ? kMaxEntries : mEntries.size());
    fields.Count("entryCount", count, 4, 42);
    // Reading makes room for the announced entries here; writing drops those past the fifteenth
    // from the message itself.
    mEntries.resize(count);
    for (GameScoreEntry& entry : mEntries) {
        fields.WideString("name", entry.mName);
        fields.Unsigned("empire", entry.mEmpire, 2);
        fields.Unsigned("score", entry.mScore, 32);
    }
}

// ---------------------------------------------------------------- QueueTimedHelpMessage

bool QueueTimedHelpMessage::AddHelp(const std::string& name) {
    // The limit of 15 names is also the largest number the 4-bit helpCount can hold.
    return AppendBounded(mHelps, name, kMaxHelps);
}

void QueueTimedHelpMessage::SetAtFront(bool atFront) {
    mAtFront = atFront ? 1 : 0;
    ClearPacked();
}

void QueueTimedHelpMessage::TransferFields(NetMessageFields& fields) {
    fields.List("helpCount", mHelps, 4, 8, [&](std::string& help) { fields.Text("name", help); });
    fields.Flag("atFront", mAtFront);
}

// ---------------------------------------------------------------- GameVarUpdate

void GameVarUpdate::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("target", mTarget, 32);
    fields.Unsigned("variable", mVariable, 32);
    fields.Unsigned("index", mIndex, 2);
    fields.Unsigned("valueMask", mValueMask, 5);
    // The values follow in bit order, lowest first. A mask of 5 (kInt and kText) sends the 32-bit
    // integer and then the text; members whose bits are off keep what they held.
    const uint32_t mask = mValueMask & 0x1F;
    if (mask & kInt) {
        fields.Unsigned("intValue", mIntValue, 32);
    }
    if (mask & kFloat) {
        fields.Raw32("floatValue", mFloatValue);
    }
    if (mask & kText) {
        fields.Text("text", mText);
    }
    if (mask & kWideText) {
        fields.WideString("wideText", mWideText);
    }
    if (mask & kPosition) {
        fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    }
}
