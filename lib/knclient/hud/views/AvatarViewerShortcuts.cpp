// AvatarViewer: the shortcut bar's rows, one per filled entry of the current
// bank and the extra entry, each with the look that says whether what it
// names is at hand.
#include <cstdio>
#include <string>

#include "core/FileLocal.h"
#include "core/text/TextConversion.h"
#include "knclient/hud/views/AvatarViewer.h"
#include "knclient/ui/ColorManager.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/ImplantNameTable.h"
#include "knobjects/shared/avatar/Implants.h"
#include "knobjects/shared/registry/GameObject.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "ui/UIData.h"
#include "ui/UIDataSource.h"

namespace {
namespace FILE_LOCAL {

// Rebuilds the shortcut bar's data source from the avatar's entries. The source is emptied first,
// then the kind of each filled entry picks a helper that reads the avatar and gives back a label,
// an opacity and a colour. Small text helpers turn those values into the strings a row holds. No
// state is kept here between calls, so a change on the avatar shows after the next refresh. The
// kind numbers must match those held in the avatar's entries.
enum ShortcutKind : int32_t { kItemShortcut = 0, kMacroShortcut = 1, kImplantShortcut = 2 };
constexpr uint32_t kBarSlots = 8;
constexpr size_t kMacroLabel = 3;
// The implant colours: ready to start, starting, running, stopping.
constexpr int32_t kImplantReadyColour = 78;
// Indexed by the state less kStateActivating, so the order here must follow the order of the
// states.
constexpr int32_t kImplantStateColours[] = {79, 80, 81};

// The defaults (no label, full opacity, white) are also the look of an entry whose kind has no
// helper.
struct ShortcutLook {
    std::u16string label;
    float opacity = 1.0f;
    UIColor colour{255, 255, 255, 255};
};

// The longest pair is two 11-character numbers and a comma, 23 characters, so the buffer holds any
// input.
std::u16string ShortcutPair(int32_t a, int32_t b) {
    char buffer[48];
    (void)std::snprintf(buffer, sizeof(buffer), "%d,%d", a, b);
    return ToWideString(buffer);
}

// Writes six decimals, so the dimmed look becomes "0.500000".
std::u16string ShortcutOpacityText(float value) {
    char buffer[32];
    (void)std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    return ToWideString(buffer);
}

// Alpha is left out, as opacity travels in a property of its own. Red 255, green 128, blue 0 gives
// "#FF8000".
std::u16string ShortcutColourText(const UIColor& colour) {
    char buffer[16];
    (void)std::snprintf(buffer, sizeof(buffer), "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return ToWideString(buffer);
}

// How many of the avatar's children are of the named class; the whole slot
// table counts (hands and backpack too), the excluded object never.
int32_t CountCarried(const Avatar& avatar, const std::string& name, const GameObject* excluded) {
    int32_t count = 0;
    // The qualified call takes GameObject's own count, even if Avatar declares one of its own.
    const uint32_t end = avatar.GameObject::GetSlotCount();
    for (uint32_t slot = 0; slot < end; ++slot) {
        const GameObject* child = avatar.GetChildAt(slot);
        if (child == nullptr || child == excluded) {
            continue;
        }
        const StringRef className = child->GetClassName();
        // The null test must come first: comparing a std::string with a null pointer is undefined.
        if (!className.IsNull() && name == className.c_str()) {
            ++count;
        }
    }
    return count;
}

// The label counts objects, not the quantity inside them: two boxes of one class show "2" however
// full they are. With none left the label stays empty and the entry is dimmed.
ShortcutLook LookOfItem(const Avatar& avatar, const Shortcut& entry, const GameObject* excluded) {
    ShortcutLook look;
    const int32_t count = CountCarried(avatar, entry.name, excluded);
    if (count > 0) {
        look.label = ToWideString(std::to_string(count));
    } else {
        look.opacity = AvatarViewer::kDimmedOpacity;
    }
    return look;
}

ShortcutLook LookOfMacro(const Shortcut& entry) {
    ShortcutLook look;
    // Text shorter than the limit is taken whole, and empty text gives an empty label.
    look.label = entry.text.substr(0, kMacroLabel);
    // A wide character takes the room of two.
    for (const char16_t c : look.label) {
        // Codes up to 0xFF count as narrow, so an accented Latin letter such as 0xE9 does not
        // shorten the label.
        if (c > 0xFF) {
            look.label.resize(kMacroLabel - 1);
            // The loop has to end here, because the resize changes the string it is walking.
            break;
        }
    }
    return look;
}

// Starts dimmed and white; just a ready implant that can be started, or one in a running state,
// lifts that.
ShortcutLook LookOfImplant(const Avatar& avatar, const Shortcut& entry) {
    ShortcutLook look;
    look.opacity = AvatarViewer::kDimmedOpacity;
    const int type = ImplantTypeFromName(InternName(entry.name.c_str()));
    const Implants* implants = avatar.GetImplants();
    uint32_t slot = 0;
    // The order matters: FindImplant needs a valid type and sets the slot that IsAutomatic then
    // reads.
    if (type < 0 || implants == nullptr || !avatar.FindImplant(type, slot) ||
        implants->IsAutomatic(slot)) {
        return look;
    }
    const int32_t state = implants->GetState(slot);
    std::string reason;
    if (state == Implants::kStateReady) {
        // The reason is required by the call but not shown; a ready implant that is refused stays
        // dimmed.
        if (avatar.CanActivateImplant(slot, reason)) {
            look.opacity = 1.0f;
            look.colour = ColorManager::Instance().GetColor(kImplantReadyColour);
        }
    } else if (state >= Implants::kStateActivating && state <= Implants::kStateDeactivating) {
        look.opacity = 1.0f;
        // kStateActivating gives index 0 and colour 79, the next state index 1 and colour 80.
        look.colour = ColorManager::Instance().GetColor(
            kImplantStateColours[state - Implants::kStateActivating]);
    }
    return look;
}

}  // namespace FILE_LOCAL
}  // namespace

void AvatarViewer::RefreshShortcuts(const GameObject* excluded) {
    if (mShortcuts == nullptr) {
        return;
    }
    // Cleared before the avatar is tested, so a viewer without an avatar shows an empty bar, not
    // old rows.
    mShortcuts->Clear();
    // The class test is what makes the cast below valid.
    if (mAvatar == nullptr || !mAvatar->IsKindOf(ObjectClassId::Avatar)) {
        return;
    }
    const auto& avatar = static_cast<const Avatar&>(*mAvatar);
    // The bound is inclusive: 0 to 7 are the bar's entries and 8 is the extra one.
    for (uint32_t n = 0; n <= FILE_LOCAL::kBarSlots; ++n) {
        const Shortcut& entry =
            n < FILE_LOCAL::kBarSlots ? avatar.GetShortcut(n) : avatar.GetSpecialShortcut();
        // A kind of -1 marks an empty entry, which gets no row.
        if (entry.kind == -1) {
            continue;
        }
        FILE_LOCAL::ShortcutLook look;
        switch (entry.kind) {
            case FILE_LOCAL::kItemShortcut:
                look = FILE_LOCAL::LookOfItem(avatar, entry, excluded);
                break;
            case FILE_LOCAL::kMacroShortcut:
                look = FILE_LOCAL::LookOfMacro(entry);
                break;
            case FILE_LOCAL::kImplantShortcut:
                look = FILE_LOCAL::LookOfImplant(avatar, entry);
                break;
            default:
                break;
        }
        // Entry 3 lands at "3,0", the extra entry at "-2,0".
        const int32_t column =
            n < FILE_LOCAL::kBarSlots ? static_cast<int32_t>(n) : kExtraShortcutColumn;
        UIRef<UIData> row = MakeUIRef<UIData>();
        // The id is the entry's own position, while "guid" carries the loop's number, 8 for the
        // extra entry.
        row->SetId(entry.position);
        (void)row->SetProperty("L", FILE_LOCAL::ShortcutPair(column, 0));
        (void)row->SetProperty("E", u"1,1");
        (void)row->SetProperty("T", u"/Icons.shortcut");
        (void)row->SetProperty("guid", ToWideString(std::to_string(n)));
        (void)row->SetProperty("name", ToWideString(entry.name));
        (void)row->SetProperty("tooltip", ToWideString("@" + entry.name));
        (void)row->SetProperty("label", look.label);
        (void)row->SetProperty("opacity", FILE_LOCAL::ShortcutOpacityText(look.opacity));
        (void)row->SetProperty("imagecolor", FILE_LOCAL::ShortcutColourText(look.colour));
        (void)row->SetProperty("textcolor", entry.kind == FILE_LOCAL::kItemShortcut
                                                ? std::u16string(u"#000000")
                                                : std::u16string(u"#ffffff"));
        (void)mShortcuts->AddChild(row.Get());
    }
}
