/*
 * Declares the messages for saving, deleting and listing favourite loadouts. The request has
 * public members apart from its name, which goes through a setter that limits its length. The two
 * messages from the server keep their members private and are filled either by a read or in one
 * call that stores all values together.
 */
#pragma once

// Favourite loadouts: saving or deleting one and the lists the server sends.

#include <cstdint>
#include <string>
#include <vector>

#include "knclient/net/NetMessage.h"

class FavoritesRequest : public NetMessageOf<94, kStartsValid> {
public:
    static constexpr uint32_t kActionAdd = 1;
    static constexpr uint32_t kActionDelete = 2;
    // Applied by SetName only; a name that arrives through TransferFields is not cut.
    static constexpr size_t kNameKept = 36;

    // Keeps the first 36 characters.
    void SetName(const std::u16string& name);
    const std::u16string& GetName() const { return mName; }

    void TransferFields(NetMessageFields& fields) override;

    uint16_t mGuid = 0;
    // Travels in 2 bits, as mAction does, while mIndex has 4 and so ranges from 0 to 15.
    uint32_t mList = 0;
    uint32_t mAction = 0;
    uint32_t mIndex = 0;

private:
    std::u16string mName;
};

class FavoritesResponse : public NetMessageOf<95, kValidWhenRead> {
public:
    uint32_t GetAvatarGuid() const { return mAvatarGuid; }
    uint32_t GetFavoriteType() const { return mFavoriteType; }
    uint32_t GetAction() const { return mAction; }
    uint32_t GetResult() const { return mResult; }
    void SetResponse(uint32_t guid, uint32_t type, uint32_t action, uint32_t result) {
        // Members and values are paired by position. They are all uint32_t, so a swapped pair
        // would still compile and store the wrong values.
        Store(std::tie(mAvatarGuid, mFavoriteType, mAction, mResult), guid, type, action, result);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    // Held in 32 bits, but only 16 travel.
    uint32_t mAvatarGuid = 0;
    uint32_t mFavoriteType = 3;
    uint32_t mAction = 3;
    uint32_t mResult = 2;
};

// One favourite loadout line.
class FavoritesMessage : public NetMessageOf<96, kValidWhenRead> {
public:
    // The type decides the optional field of a line: armor for kInventory, frame type for
    // kBattleFrame, none for kVehicle.
    enum Type : uint32_t { kInventory = 0, kVehicle = 1, kBattleFrame = 2 };

    uint32_t GetFavoriteType() const { return mFavoriteType; }
    uint32_t GetAvatarGuid() const { return mAvatarGuid; }
    uint32_t GetLine() const { return mLine; }
    const std::u16string& GetName() const { return mName; }
    uint32_t GetArmor() const { return mArmor; }
    uint32_t GetFrameType() const { return mFrameType; }
    void SetLine(uint32_t type, uint32_t guid, uint32_t line, const std::u16string& name,
                 uint32_t armor, uint32_t frameType) {
        // Stores both armor and frameType whatever the type is; TransferFields later sends at most
        // one of them.
        Store(std::tie(mFavoriteType, mAvatarGuid, mLine, mName, mArmor, mFrameType), type, guid,
              line, name, armor, frameType);
    }

    void TransferFields(NetMessageFields& fields) override;

private:
    uint32_t mFavoriteType = 0;
    uint32_t mAvatarGuid = 0;
    uint32_t mLine = 0;
    std::u16string mName;
    uint32_t mArmor = 0;
    uint32_t mFrameType = 0;
};
