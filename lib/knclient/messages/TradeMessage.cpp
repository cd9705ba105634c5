/*
 * Reads or writes a trade as a 4-bit type followed by the fields that type calls for.
 */
#include "knclient/messages/TradeMessage.h"

void TradeMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("tradeType", mTradeType, 4);
    // Codes 10 to 15 collapse to 10 on reading, and nothing follows them.
    if (fields.IsReading() && mTradeType >= kLastType) {
        mTradeType = kLastType;
        return;
    }
    // The writer picks its fields by the low 4 bits the reader will get: 17 travels as 1, so three
    // guids follow.
    switch (mTradeType & 15u) {
        case 1:
        case 2:
        case 3:
            fields.Unsigned("guid1", mGuid1, 16);
            fields.Unsigned("guid2", mGuid2, 16);
            fields.Unsigned("guid3", mGuid3, 16);
            break;
        case 4:
        case 5:
        case 7:
            fields.Unsigned("guid2", mGuid2, 16);
            fields.Unsigned("value", mValue, 16);
            break;
        case 6:
        case 8:
            fields.Unsigned("guid2", mGuid2, 16);
            break;
        case 9:
            fields.Unsigned("state", mState, 4);
            break;
        default:
            break;
    }
}
