#pragma once

// The client's outfit records over the shared ones: the player's own outfit
// with his standing in it, its members with their online mark, and the
// light entries of the list of all outfits.

#include <cstdint>
#include <functional>
#include <string>

#include "knshare/social/Outfit.h"
#include "knshare/social/OutfitMember.h"

class ClientOutfit : public Outfit {
public:
    // Made to be handed to the manager (OutfitManager::AddOutfit), which
    // gives it its id.
    ClientOutfit() = default;

    uint32_t GetLocalMemberId() const { return mLocalMemberId; }
    int32_t GetLocalRank() const { return mLocalRank; }
    bool IsLocalAccepted() const { return mLocalAccepted; }
    void SetLocalStanding(uint32_t memberId, int32_t rank, bool accepted) {
        mLocalMemberId = memberId;
        mLocalRank = rank;
        mLocalAccepted = accepted;
    }
    // The member count the server reports (members the client holds may be
    // fewer).
    void SetMemberTotal(uint32_t total) { mMemberTotal = total; }
    uint32_t GetMemberTotal() const { return mMemberTotal; }

    // The texture name of an outfit logo: "oi_decalNN" (a flag's
    // "flag_decalNN"), with the empire's code ("_OL") when the engine has
    // that material; empty for logo 0 or when neither material exists.
    // Empire 3 has no logos of its own.
    static std::string GetDecalName(uint32_t logo, int32_t empire, bool isFlag,
                                    const std::function<bool(const std::string&)>& materialExists);

private:
    uint32_t mLocalMemberId = 0;
    int32_t mLocalRank = 0;
    bool mLocalAccepted = false;
    uint32_t mMemberTotal = 0;
};

class ClientOutfitMember : public OutfitMember {
public:
    ClientOutfitMember* AsClientMember() override { return this; }
    const ClientOutfitMember* AsClientMember() const override { return this; }
    // Made to be handed to its outfit (Outfit::AddMember, its first free
    // entry).
    ClientOutfitMember() = default;

    void SetAccepted(bool accepted) { mAccepted = accepted; }
    bool IsAccepted() const { return mAccepted; }
    // For a member only invited: who invited him.
    void SetInviterId(uint32_t id) { mInviterId = id; }
    uint32_t GetInviterId() const { return mInviterId; }

private:
    bool mAccepted = false;
    uint32_t mInviterId = 0;
};

// One entry of the list of all outfits.
struct ClientSimpleOutfit {
    uint32_t id = 0;
    // Its place in the manager's list; -1 once taken out.
    int32_t index = -1;
    std::u16string name;
    std::u16string leaderName;
    uint32_t memberCount = 0;
    uint32_t points = 0;
};
