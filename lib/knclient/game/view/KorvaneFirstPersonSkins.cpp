// The first-person arms and weapon dressed for the player's empire and
// armour.
#include <cctype>
#include <string>
#include <vector>

#include "core/FileLocal.h"
#include "knclient/game/view/KorvaneFirstPerson.h"
#include "knobjects/shared/properties/Properties.h"
#include "knobjects/shared/registry/EmpireNames.h"

namespace {
namespace FILE_LOCAL {

// ApplySkins joins these two lists into the twelve arm skin names it shows or hides. A letter that
// ArmorLetter can return must also stand in kSkinArmors, or its skin is never hidden again.
constexpr const char* kSkinEmpires[] = {"au", "ol", "zu"};
constexpr const char* kSkinArmors[] = {"l", "m", "d", "s"};
// The letter of the armour's word; heavy armour has no arm skin of its own.
const char* ArmorLetter(uint32_t armorType) {
    switch (armorType) {
        case 1:
            return "m";
        case 3:
            return "s";
        case 4:
            return "d";
        // Types 0 and 2 and unknown values all end here, so there is a letter for every input.
        default:
            return "l";
    }
}

}  // namespace FILE_LOCAL
}  // namespace

// Heavy arms swap a whole package and return first, black ops arms take one fixed skin, and the
// rest go through the variant search at the end. An empire outside 0..2 leaves the arms as they
// are.
void KorvaneFirstPerson::ApplySkins(const ArmSkins& skins) {
    if (skins.empire < 0 || skins.empire > 2) {
        return;
    }
    // Names are built in lower case; the interned names ignore case anyway.
    std::string code = EmpireCode(skins.empire);
    for (char& c : code) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (mHeavyArms) {
        mModels.SetSwapPackage(FirstPersonModels::kArms,
                               InternName((code + std::to_string(skins.skinVariant)).c_str()));
        return;
    }
    const std::string letter = FILE_LOCAL::ArmorLetter(skins.armorType);
    const StringRef armSkin = InternName((code + "_" + letter + "_skin").c_str());
    if (skins.blackOps) {
        mModels.SetSkinVisible(FirstPersonModels::kArms, armSkin, true);
        mModels.SetSkin(FirstPersonModels::kArms,
                        InternName(("fp_" + code + "_" + letter + "_2_skin_bo").c_str()));
        return;
    }
    // Goes through all the names, because the skin shown by an earlier call has to be hidden when
    // empire or armour changes.
    for (const char* empire : FILE_LOCAL::kSkinEmpires) {
        for (const char* armor : FILE_LOCAL::kSkinArmors) {
            const StringRef skin =
                InternName((std::string(empire) + "_" + armor + "_skin").c_str());
            mModels.SetSkinVisible(FirstPersonModels::kArms, skin, skin == armSkin);
        }
    }
    // Steps down to the nearest variant that is not missing: 3 becomes 1 if 3 and 2 are missing.
    // Variant 0 is taken without asking, and so is the given variant when no test is supplied.
    // Code "au", armour type 1 and variant 1 make "fp_au_m_1_skin".
    int32_t variant = skins.skinVariant;
    while (variant > 0 && skins.variantMissing && skins.variantMissing(variant)) {
        --variant;
    }
    mModels.SetSkin(
        FirstPersonModels::kArms,
        InternName(
            ("fp_" + code + "_" + letter + "_" + std::to_string(variant) + "_skin").c_str()));
}

void KorvaneFirstPerson::ApplyWeaponSkins(const Properties& weapon, int32_t empire) {
    if (!mModels.HasModel(FirstPersonModels::kWeapon)) {
        return;
    }
    // Cleared first, so swaps from an earlier weapon or empire do not stay on the model.
    mModels.RemoveMaterials(FirstPersonModels::kWeapon);
    const std::string base =
        std::string("gen") + (empire >= 0 && empire <= 2 ? EmpireCode(empire) : "");
    std::vector<StringRef> names;
    // The numbering has to run from 1 without a gap: with skin1, skin2 and skin4 set, the loop
    // ends at 3 and skin4 is not read.
    for (int32_t n = 1;; ++n) {
        names.clear();
        if (!weapon.GetStringRefVector(InternName((base + "skin" + std::to_string(n)).c_str()),
                                       names)) {
            break;
        }
        // Only a pair names a swap; other lists are someone else's.
        if (names.size() == 2) {
            mModels.SwapMaterial(FirstPersonModels::kWeapon, names[0], names[1]);
        }
    }
}
