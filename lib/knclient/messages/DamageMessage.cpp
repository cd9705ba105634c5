/*
 * Lays out combat messages field by field. Each TransferFields override runs in both directions:
 * writing takes values from the members and reading stores into them, so call order and bit widths
 * are the wire format and have to match the other end. Where a flag selects a branch, it is
 * transferred ahead of that branch, so a reader already knows which fields follow. The long range
 * projectile message also checks its values after a read.
 */
#include "knclient/messages/DamageMessage.h"

#include "knclient/messages/MessageFieldCodecs.h"

void DamageMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("damage", mDamage, 8);
    fields.Unsigned("attackerGuid", mAttackerGuid, 16);
    fields.Flag("noDirection", mNoDirection);
}

void HackMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("resultValue", mResultValue, 2);
    fields.Unsigned("targetGuid", mTargetGuid, 16);
    fields.Unsigned("hackerGuid", mHackerGuid, 16);
    fields.Unsigned("progress", mProgress, 8);
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("action", mAction, 8);
    fields.Unsigned("value2", mValue2, 32);
}

// Kinds 0 and 2 share the lava effect. The kind travels in 2 bits, so among received kinds only 3
// reaches the default, and callers have to handle the null it gives.
const char* TriggerEnvironmentalDamageMessage::EffectName(uint32_t kind) {
    switch (kind) {
        case 0:
        case 2:
            return "lava_damage";
        case 1:
            return "water_damage";
        default:
            return nullptr;
    }
}

void TriggerEnvironmentalDamageMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 2);
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("value", mValue, 32);
}

void DamageFeedbackMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("template", mTemplate, 4);
    fields.Flag("sourceIsObject", mSourceIsObject);
    fields.Flag("sourceIsText", mSourceIsText);
    // The object flag wins: with both flags set, only the guid travels and the name is left out.
    // With neither set, the 11-bit class id stands for the source. A read leaves the members of
    // the other branches as they were, so look at the flags before using them.
    if (mSourceIsObject == 1) {
        fields.Unsigned("sourceGuid", mSourceGuid, 16);
    } else if (mSourceIsText == 1) {
        fields.WideString("sourceName", mSourceName);
    } else {
        fields.Unsigned("sourceClassId", mSourceClassId, 11);
    }
    fields.Flag("targetIsObject", mTargetIsObject);
    fields.Flag("targetIsText", mTargetIsText);
    if (mTargetIsObject == 1) {
        fields.Unsigned("targetGuid", mTargetGuid, 16);
    } else {
        if (mTargetIsText == 1) {
            fields.WideString("targetName", mTargetName);
        } else {
            fields.Unsigned("targetClassId", mTargetClassId, 11);
        }
        // Goes with a target given by name or class id. A target given by guid travels without it,
        // and mTargetEmpire then keeps the value it had.
        fields.Unsigned("targetEmpire", mTargetEmpire, 2);
    }
    fields.Unsigned("stat", mStat, 3);
    fields.Unsigned("amount", mAmount, 32);
    fields.Unsigned("action", mAction, 2);
}

void TriggerBotAction::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("action", mAction, 32);
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("value2", mValue2, 32);
}

InvalidTerrainMessage::InvalidTerrainMessage(uint16_t avatarGuid, uint16_t vehicleGuid,
                                             uint8_t onInvalidTerrain, const float position[3])
    : mAvatarGuid(avatarGuid), mVehicleGuid(vehicleGuid), mOnInvalidTerrain(onInvalidTerrain) {
    // The three floats are copied, so the caller's array need not outlive the message; position
    // must point to at least three.
    for (int i = 0; i < 3; ++i) {
        mPosition[i] = position[i];
    }
}

void InvalidTerrainMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("vehicleGuid", mVehicleGuid, 16);
    fields.Flag("onInvalidTerrain", mOnInvalidTerrain);
    fields.Raw32("positionX", mPosition[0]);
    fields.Raw32("positionY", mPosition[1]);
    fields.Raw32("positionZ", mPosition[2]);
}

void DamageWithPositionMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("damage", mDamage, 8);
    fields.Position("sourcePosition", mSourcePosition[0], mSourcePosition[1], mSourcePosition[2]);
}

void ChainLashMessage::TransferFields(NetMessageFields& fields) {
    fields.Flag("hasPosition", mHasPosition);
    // The source travels either as a point or as an object guid, never as both.
    if (mHasPosition == 1) {
        fields.Position("sourcePosition", mSourcePosition[0], mSourcePosition[1],
                        mSourcePosition[2]);
    } else {
        fields.Unsigned("sourceGuid", mSourceGuid, 16);
    }
    fields.Unsigned("classId", mClassId, 11);
    // The 16 next to the count width equals the size in bits of one entry, a single guid; change
    // it together with the width in the lambda.
    fields.List("targetCount", mTargets, 32, 16,
                [&](uint16_t& guid) { fields.Unsigned("target", guid, 16); });
}

LongRangeProjectileInfoMessage::LongRangeProjectileInfoMessage(uint16_t guid,
                                                               const float position[3],
                                                               const float velocity[3])
    : mProjectileGuid(guid) {
    for (int i = 0; i < 3; ++i) {
        mPosition[i] = position[i];
        mVelocity[i] = velocity[i];
    }
}

// The base read has to come first because the checks look at the members it fills. A message it
// already found invalid is left as it is.
void LongRangeProjectileInfoMessage::Read() {
    NetMessage::Read();
    if (!IsValid()) {
        return;
    }
    bool ok = mProjectileGuid != 0;
    for (int i = 0; i < 3; ++i) {
        // Once false, ok stays false. Zero passes, but a NaN fails the comparison as a negative
        // number does: a velocity of 10, 0, -1 is turned down at the third component.
        ok = ok && mPosition[i] >= 0.0f && mVelocity[i] >= 0.0f;
    }
    if (!ok) {
        // Passes the current opcode back, so that only the validity changes.
        SetOpcode(GetOpcode(), false);
    }
}

void LongRangeProjectileInfoMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("projectileGuid", mProjectileGuid, 16);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Velocity("velocity", mVelocity[0], mVelocity[1], mVelocity[2]);
}

int32_t ActOfGodMessage::GetMagnitudeInteger() const {
    // A double holds any float exactly, so the cast does not change the result: 6.9 gives 6 and
    // -6.9 gives -6.
    return MessageFieldCodecs::TruncateFinite(static_cast<double>(mMagnitude));
}

void ActOfGodMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 2);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.Unsigned("zoneId", mZoneId, 16);
    fields.Raw32("magnitude", mMagnitude);
    fields.Unsigned("duration", mDuration, 32);
}

void ComponentDamageMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("objectGuid", mObjectGuid, 16);
    fields.Unsigned("componentId", mComponentId, 32);
    fields.Flag("damaged", mDamaged);
    if (mDamaged == 1) {
        fields.Unsigned("damageKind", mDamageKind, 32);
        fields.Raw32("intensity", mIntensity);
        fields.Flag("flag", mFlag);
    } else if (fields.IsReading()) {
        mDamageKind = 0;
        mIntensity = 1.0f;
    }
}
