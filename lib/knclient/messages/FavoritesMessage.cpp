/*
 * Transfers requests, responses and lines for favourite loadouts; the action or type sent earlier
 * in a message decides which optional field ends it.
 */
#include "knclient/messages/FavoritesMessage.h"

void FavoritesRequest::SetName(const std::u16string& name) {
    mName = name.substr(0, kNameKept);
    ClearPacked();
}

void FavoritesRequest::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("guid", mGuid, 16);
    fields.Unsigned("list", mList, 2);
    fields.Unsigned("action", mAction, 2);
    fields.Unsigned("index", mIndex, 4);
    if (mAction == kActionAdd) {
        fields.WideString("name", mName);
    }
}

void FavoritesResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("favoriteType", mFavoriteType, 2);
    fields.Unsigned("action", mAction, 2);
    fields.Unsigned("result", mResult, 2);
}

void FavoritesMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("favoriteType", mFavoriteType, 2);
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("line", mLine, 4);
    fields.WideString("name", mName);
    // Only the two bits that travel choose the last field, so both ends take the same branch: a
    // stored type of 6 gives 6 & 3 = 2 and is followed by the frame type. Types 1 and 3 add
    // nothing.
    const uint32_t type = mFavoriteType & 3;
    if (type == kInventory) {
        fields.Unsigned("armor", mArmor, 3);
    } else if (type == kBattleFrame) {
        fields.Unsigned("frameType", mFrameType, 4);
    }
}
