/*
 * Checks that the model name atoms match their texts in number and order, and that each atom is
 * one object shared by all source files.
 */
#include "knclient/properties/ModelNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The atom as a second source file sees it (ModelNamesOtherFile.cpp).
const StringRef* ApcAtomSeenByAnotherFile();

namespace {

TEST(ModelNamesTest, HundredAndTenAtomsInDeclarationOrder) {
    EXPECT_EQ(model_names::kCount, 110u);
    EXPECT_STREQ(model_names::gAtoms[0].c_str(), "ant_deployed");
    EXPECT_STREQ(model_names::gAtoms[2].c_str(), "apc");
    EXPECT_STREQ(model_names::gAtoms[109].c_str(), "portable_terminal");
    EXPECT_EQ(model_names::portble_manned_turret_destroyed,
              InternName("portble_manned_turret_destroyed"));
    // Two equal texts would intern to one atom and leave fewer than 110 in the set.
    std::set<StringRef> distinct(std::begin(model_names::gAtoms), std::end(model_names::gAtoms));
    EXPECT_EQ(distinct.size(), 110u);
    for (size_t i = 0; i < model_names::kCount; ++i) {
        EXPECT_EQ(model_names::gAtoms[i], InternName(model_names::gTexts[i])) << i;
    }
}

TEST(ModelNamesTest, InterningIgnoresCaseAndEveryFileSharesTheAtom) {
    EXPECT_EQ(InternName("APC"), model_names::apc);
    // EXPECT_EQ on two char pointers compares addresses, so both must share one stored text.
    EXPECT_EQ(model_names::apc.c_str(), InternName("apc").c_str());
    EXPECT_EQ(*ApcAtomSeenByAnotherFile(), model_names::apc);
    // This fails if each source file gets its own copy, even with equal values.
    EXPECT_EQ(ApcAtomSeenByAnotherFile(), &model_names::apc);
    EXPECT_EQ(model_names::cloaking_shield_barrier, InternName("Cloaking_Shield_Barrier"));
}

}  // namespace
