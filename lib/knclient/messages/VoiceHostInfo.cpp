/*
 * Gives the field order and bit widths of the two voice-host messages that have a body; one list
 * serves both reading and writing.
 */
#include "knclient/messages/VoiceHostInfo.h"

void VoiceHostRequest::TransferFields(NetMessageFields& fields) {
    fields.Flag("flag", mFlag);
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("value", mValue, 8);
    fields.ByteVector("data", mData);
}

void VoiceHostInfo::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("host", mHost, 16);
    fields.Text("address", mAddress);
    fields.Unsigned("port", mPort, 16);
    fields.Unsigned("setting", mSetting, 8);
}
