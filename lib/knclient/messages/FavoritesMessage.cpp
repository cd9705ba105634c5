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

void FavoritesResponse::SetResponse(uint32_t guid, uint32_t type, uint32_t action,
                                    uint32_t result) {
    mAvatarGuid = guid;
    mFavoriteType = type;
    mAction = action;
    mResult = result;
    ClearPacked();
}

void FavoritesResponse::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("favoriteType", mFavoriteType, 2);
    fields.Unsigned("action", mAction, 2);
    fields.Unsigned("result", mResult, 2);
}

void FavoritesMessage::SetLine(uint32_t type, uint32_t guid, uint32_t line,
                               const std::u16string& name, uint32_t armor, uint32_t frameType) {
    mFavoriteType = type;
    mAvatarGuid = guid;
    mLine = line;
    mName = name;
    mArmor = armor;
    mFrameType = frameType;
    ClearPacked();
}

void FavoritesMessage::TransferFields(NetMessageFields& fields) {
    fields.Unsigned("favoriteType", mFavoriteType, 2);
    fields.Unsigned("avatarGuid", mAvatarGuid, 16);
    fields.Unsigned("line", mLine, 4);
    fields.WideString("name", mName);
    const uint32_t type = mFavoriteType & 3;
    if (type == kInventory) {
        fields.Unsigned("armor", mArmor, 3);
    } else if (type == kBattleFrame) {
        fields.Unsigned("frameType", mFrameType, 4);
    }
}
