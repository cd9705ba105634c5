/*
 * Lays out bug reports and support messages on the wire, with one TransferFields per message for
 * both reading and writing. The order and bit widths of the fields are the format, so both sides
 * must agree on them.
 */
#include "knclient/messages/BugReportMessage.h"

void BugReportMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("value1", mValue1, 32);
    fields.Unsigned("value2", mValue2, 32);
    fields.ByteVector("text", mText);
    fields.Unsigned("category1", mCategories[0], 4);
    fields.Unsigned("category2", mCategories[1], 4);
    fields.Unsigned("category3", mCategories[2], 4);
    fields.Unsigned("value3", mValue3, 8);
    fields.Position("position", mPosition[0], mPosition[1], mPosition[2]);
    fields.WideString("summary", mSummary);
    fields.WideString("description", mDescription);
    // The cut waits until both strings are read whole, so it cannot shift the fields behind them.
    // A received summary of 200 units keeps its first 128; texts being written are not cut.
    if (fields.IsReading()) {
        if (mSummary.size() > kSummaryKept) {
            mSummary.resize(kSummaryKept);
        }
        if (mDescription.size() > kDescriptionKept) {
            mDescription.resize(kDescriptionKept);
        }
    }
}

void CSAssistMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("kind", mKind, 8);
    fields.Unsigned("id", mId, 32);
    fields.Flag("flag", mFlag);
    fields.WideString("text", mText);
    // The kind decides the tail: 5 has two 16-bit values, 1, 4 and 8 have one, and other kinds end
    // after the text.
    const uint32_t kind = mKind & 0xFF;
    if (kind == 5) {
        fields.Unsigned("value1", mValue1, 16);
        fields.Unsigned("value2", mValue2, 16);
    } else if (kind == 1 || kind == 4 || kind == 8) {
        fields.Unsigned("value", mValue, 16);
    }
}

void CSAssistCommentMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("id", mId, 32);
    fields.Unsigned("value", mValue, 32);
    fields.Flag("flag", mFlag);
    fields.WideString("text1", mText1);
    fields.WideString("text2", mText2);
}
