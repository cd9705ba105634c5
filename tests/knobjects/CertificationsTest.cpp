/*
 * Checks which certifications a character holds, may learn or loses, using rules kept in tables
 * outside the individual set. Prerequisites, implications and conflicts are added to those shared
 * tables first, and Grant, Revoke and CanLearn then consult them. The fixture therefore resets the
 * tables around each test and installs a clock whose wall time the tests move by hand.
 * Certifications are addressed by name or by number, and the numbers are also the bit positions in
 * a CertificationSet and in its wire form.
 */
#include "knobjects/shared/avatar/Certifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/BitStream.h"
#include "core/GameClock.h"

namespace {

class CertificationsTest : public ::testing::Test {
protected:
    // The tables and the clock are global, so both are put in a known state here; a rule left by
    // an earlier test would change what can be granted.
    void SetUp() override {
        ResetCertificationTables();
        GameClock::ReplaceInstance(
            std::make_unique<GameClock>(GameClockCounter{}, int64_t{1000000}, false));
        // A fixed wall time makes the timer results exact: a 600 second timer set now ends at
        // 1600.
        GameClock::Get()->wallSeconds = 1000;
    }
    void TearDown() override {
        ResetCertificationTables();
        GameClock::DestroyInstance();
    }

    static std::vector<StringRef> Held(const Certifications& certifications) {
        std::vector<StringRef> names;
        certifications.GetNames(names);
        return names;
    }
};

TEST_F(CertificationsTest, ANewSetHoldsTheDefaultCertifications) {
    Certifications certifications;
    // The two defaults are numbers 0 and 26, which later checks use directly.
    EXPECT_EQ(Held(certifications),
              (std::vector<StringRef>{InternName("standard_assault"), InternName("empire_issue")}));
    EXPECT_TRUE(certifications.HasCertification(26, false));
    // 46 and -1 lie just outside the valid range of 0 to 45; both answer false instead of reading
    // past the table.
    EXPECT_FALSE(certifications.HasCertification(46, true));
    EXPECT_FALSE(certifications.HasCertification(-1, false));
    // "None" counts as held, so something that asks for no certification passes, while an unknown
    // name does not.
    EXPECT_TRUE(certifications.HasCertificationByName(InternName("None"), false));
    EXPECT_FALSE(certifications.HasCertificationByName(InternName("no_such_cert"), true));
    // A default cannot be revoked: the call reports failure and the certification stays.
    EXPECT_FALSE(certifications.Revoke(InternName("standard_assault")));
    EXPECT_TRUE(certifications.HasCertification(0, false));
    EXPECT_FALSE(certifications.RequiresPurchase(InternName("empire_issue")));
    EXPECT_TRUE(certifications.RequiresPurchase(InternName("Medical")));
    // An unknown name is reported as needing purchase, so a misspelt name is not taken for a free
    // one.
    EXPECT_TRUE(certifications.RequiresPurchase(InternName("no_such_cert")));
    EXPECT_TRUE(certifications.HasCertificationInCategory("armor"));
    EXPECT_FALSE(certifications.HasCertificationInCategory("vehicles"));
    EXPECT_FALSE(certifications.HasCertificationInCategory("hats"));
}

TEST_F(CertificationsTest, GrantingTwiceOrUnknownFails) {
    Certifications certifications;
    EXPECT_TRUE(certifications.Grant(InternName("Sniper")));
    // Names match without regard to case, so this is a duplicate of the grant above and is
    // refused.
    EXPECT_FALSE(certifications.Grant(InternName("sniper")));
    EXPECT_FALSE(certifications.Grant(InternName("no_such_cert")));
    EXPECT_FALSE(certifications.Revoke(InternName("no_such_cert")));
    CertificationSet set;
    // For an empty set, "any of" is false and "all of" is true. Callers with an empty requirement
    // list get opposite answers from the two methods.
    EXPECT_FALSE(certifications.HoldsAnyOf(set));
    EXPECT_TRUE(certifications.HoldsAllOf(set));
    // Number 5 is the Sniper certification just granted and 0 is a default, so both are held.
    // Adding 7, which is not held, fails "all of" but leaves "any of" true.
    set.set(5);
    set.set(0);
    EXPECT_TRUE(certifications.HoldsAllOf(set));
    set.set(7);
    EXPECT_FALSE(certifications.HoldsAllOf(set));
    EXPECT_TRUE(certifications.HoldsAnyOf(set));
}

TEST_F(CertificationsTest, RevokingAPrerequisiteRevokesItsDependents) {
    // The first name needs the second, which makes a chain: Repair needs advanced_medical, which
    // needs Medical.
    AddCertificationPrerequisite(InternName("advanced_medical"), InternName("Medical"));
    AddCertificationPrerequisite(InternName("Repair"), InternName("advanced_medical"));
    Certifications certifications;
    ASSERT_TRUE(certifications.Grant(InternName("Medical")));
    ASSERT_TRUE(certifications.Grant(InternName("advanced_medical")));
    ASSERT_TRUE(certifications.Grant(InternName("Repair")));
    std::vector<StringRef> dependents;
    // Only direct dependents are listed; Repair, two links away, is absent.
    certifications.GetDependents(dependents, InternName("Medical"));
    EXPECT_EQ(dependents, std::vector<StringRef>{InternName("advanced_medical")});

    // Revoking does follow the whole chain: losing Medical takes advanced_medical, and that in
    // turn takes Repair, leaving the defaults.
    EXPECT_TRUE(certifications.Revoke(InternName("Medical")));
    EXPECT_EQ(Held(certifications),
              (std::vector<StringRef>{InternName("standard_assault"), InternName("empire_issue")}));
    std::vector<StringRef> missing;
    certifications.GetMissingPrerequisites(missing, InternName("advanced_medical"));
    EXPECT_EQ(missing, std::vector<StringRef>{InternName("Medical")});
    EXPECT_FALSE(certifications.CanLearn(InternName("advanced_medical")));
    EXPECT_TRUE(certifications.CanLearn(InternName("None")));
}

TEST_F(CertificationsTest, ImpliedCertificationsCountForPrerequisites) {
    // Holding the first name implies the second, without the second being granted.
    AddCertificationImplication(InternName("advanced_medical"), InternName("Medical"));
    AddCertificationPrerequisite(InternName("Repair"), InternName("Medical"));
    Certifications certifications;
    EXPECT_FALSE(certifications.CanLearn(InternName("Repair")));
    ASSERT_TRUE(certifications.Grant(InternName("advanced_medical")));
    EXPECT_TRUE(certifications.CanLearn(InternName("Repair")));
    // 34 is Medical. The second argument decides whether implied certifications count; the
    // effective set includes them as well.
    EXPECT_TRUE(certifications.HasCertification(34, true));
    EXPECT_FALSE(certifications.HasCertification(34, false));
    EXPECT_TRUE(certifications.GetEffectiveSet().test(34));
    EXPECT_FALSE(certifications.IsMissingPrerequisite(InternName("Repair")));
}

TEST_F(CertificationsTest, ConflictsClearTheOtherAndWhatThenMissesAPrerequisite) {
    // The rule has a direction: the first name cannot be granted while the second is held, but
    // granting the second removes the first.
    AddCertificationConflict(InternName("reinforced_armor"), InternName("agile_armor"));
    AddCertificationPrerequisite(InternName("max_all"), InternName("reinforced_armor"));
    Certifications certifications;
    ASSERT_TRUE(certifications.Grant(InternName("reinforced_armor")));
    ASSERT_TRUE(certifications.Grant(InternName("max_all")));
    EXPECT_FALSE(certifications.CanLearn(InternName("reinforced_armor")) &&
                 certifications.HasCertification(27, false));

    // Agile armor (27) pushes out the reinforced armor, and max_all then falls because its
    // prerequisite is gone.
    EXPECT_TRUE(certifications.Grant(InternName("agile_armor")));
    EXPECT_TRUE(certifications.HasCertification(27, false));
    EXPECT_FALSE(certifications.HasCertification(28, false));
    EXPECT_FALSE(certifications.HasCertification(33, false));

    // The other direction: a held conflict blocks the grant.
    EXPECT_FALSE(certifications.Grant(InternName("reinforced_armor")));

    AddCertificationConflict(InternName("Hacking"), InternName("agile_armor"));
    // Clears what conflicts with Hacking without granting Hacking itself.
    certifications.RevokeConflictsOf(InternName("Hacking"));
    EXPECT_FALSE(certifications.HasCertification(27, false));
}

TEST_F(CertificationsTest, TimerCountsWallSeconds) {
    Certifications certifications;
    EXPECT_EQ(certifications.GetTimeLeft(), 0u);
    certifications.SetTimer(600);
    EXPECT_EQ(certifications.GetTimeLeft(), 600u);
    GameClock::Get()->wallSeconds += 100;
    EXPECT_EQ(certifications.GetTimeLeft(), 500u);
    // The wall time is now 1700, 100 seconds past the end. The unsigned result stops at 0 and does
    // not wrap round.
    GameClock::Get()->wallSeconds += 600;
    EXPECT_EQ(certifications.GetTimeLeft(), 0u);
}

TEST_F(CertificationsTest, TableNumbersAndWireForm) {
    EXPECT_EQ(GetCertificationId(InternName("empire_issue")), 26);
    EXPECT_EQ(GetCertificationId(InternName("bfm_aa_gunnery")), 24);
    // 46 doubles as the "not found" number, one past the last entry, and has a null name.
    EXPECT_EQ(GetCertificationId(InternName("unknown_cert")), 46);
    EXPECT_TRUE(GetCertificationName(46).IsNull());

    CertificationSet set;
    set.set(0);
    BitStream stream(16);
    WriteCertificationSet(stream, set);
    // The set travels as one bit for each of the 46 certifications with no length in front. That
    // takes 6 bytes, and number 0 is the lowest bit of the first.
    EXPECT_EQ(stream.GetWritePosition(), 46);
    ASSERT_EQ(stream.GetBytesWritten(), 6u);
    EXPECT_EQ(stream.GetData()[0], 0x01);
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(stream.GetData()[i], 0x00);
    }
}

}  // namespace
