/*
 * Watches the player's avatar and plays a help record when something new to him happens. Start
 * puts one helper in a file-wide slot; SetAvatar works out once which event bits are still open
 * and registers for the notices those bits need. Notices enter through NotifyObjectChanged, which
 * passes them to a check for armour, held object or vehicle, and an open bit that matches ends in
 * Fire, which closes it. The helper can delete itself from within SetAvatar, so a caller must ask
 * the slot before using it again.
 */
#include "knclient/hud/windows/TimedHelper.h"

#include "core/FileLocal.h"
#include "knclient/game/links/GameMapLoadCompleteMessage.h"
#include "knclient/game/objects/ObjectKind.h"
#include "knclient/game/session/KorvaneGameHost.h"
#include "knclient/game/session/SessionFace.h"
#include "knclient/hud/HUDSession.h"
#include "knclient/hud/windows/TimedHelpManager.h"
#include "knclient/messages/TriggerEffectMessage.h"
#include "knclient/options/Settings.h"
#include "knobjects/shared/avatar/Avatar.h"
#include "knobjects/shared/avatar/AvatarMessages.h"
#include "knobjects/shared/registry/GameObjectManager.h"
#include "knobjects/shared/registry/GameObjectMessage.h"
#include "knobjects/shared/registry/GameObjectMessageCode.h"
#include "knobjects/shared/registry/ObjectClassId.h"
#include "knobjects/shared/vehicles/Vehicle.h"
#include "knobjects/shared/vehicles/VehicleProperties.h"
#include "knobjects/shared/weapons/Weapon.h"

namespace {
namespace FILE_LOCAL {

struct FirstTimeEvent {
    const char* event;
    const char* help;
};
// By bit number.
constexpr FirstTimeEvent kEvents[TimedHelper::kEventCount] = {
    {"xpe_th_nonsanc", "first_nonsanc_zone"},
    {"xpe_th_cloak", "first_infil_suit"},
    {"xpe_th_max", "first_max_common"},
    {"xpe_th_firemodes", "first_equip_multiple_fire_modes"},
    {"xpe_th_ammo", "first_equip_multiple_ammo_types"},
    {"xpe_th_ground", "first_drive_land_vehicle"},
    {"xpe_th_air", "first_drive_air_vehicle"},
    {"xpe_th_afterburner", "first_drive_air_vehicle_afterburners"},
    {"xpe_th_hover", "first_drive_hover_vehicle"},
    {"xpe_th_ground_p", "first_ground_passenger"},
    {"xpe_th_air_p", "first_air_passenger"},
    {"xpe_th_bfm", "first_drive_bfm"},
    {"xpe_th_ams", "first_ams"},
    {"xpe_th_ant", "first_ant"},
    {"xpe_th_flail", "first_flail"},
    {"xpe_th_router", "first_router"},
    {"xpe_th_switchblade", "first_switchblade"},
};
// The heavy armour's help of each empire.
constexpr const char* kMaxHelpByEmpire[] = {"first_max_au", "first_max_ol", "first_max_zu"};

// These index kEvents and the pending set, so the values must keep step with the table's rows.
// Bits 12 to 16 have no name here and come from kSpecialKinds.
enum Bit : int32_t {
    kNonSanctuary = 0,
    kCloak = 1,
    kMax = 2,
    kFireModes = 3,
    kAmmo = 4,
    kGround = 5,
    kAir = 6,
    kAfterburner = 7,
    kHover = 8,
    kGroundPassenger = 9,
    kAirPassenger = 10,
    kBattleFrame = 11,
};
// Armour types: stealth and heavy.
constexpr int32_t kStealthArmour = 3;
constexpr int32_t kHeavyArmour = 2;
// Vehicle kinds that are no vehicle to learn; the special ones by kind.
constexpr int32_t kIgnoredKinds[] = {3, 12, 23};
// Each row maps a vehicle kind to its event bit: kind 24 gives bit 14, whose help is first_flail.
constexpr struct {
    int32_t kind;
    int32_t bit;
} kSpecialKinds[] = {{0, 12}, {1, 13}, {24, 14}, {25, 15}, {26, 16}};

std::unique_ptr<TimedHelper>& Slot() {
    static std::unique_ptr<TimedHelper> helper;
    return helper;
}

void PlayHelp(const char* record) {
    (void)TimedHelpManager::Instance().PlayHelp(InternName(record), false);
}

}  // namespace FILE_LOCAL
}  // namespace

void TimedHelper::Start(GameObjectManager* objects, GameObject* avatar) {
    if (!Settings::GetInstance().GetBool("game exclamationhelp")) {
        return;
    }
    auto helper = std::make_unique<TimedHelper>(objects);
    // After SetAvatar returns this may point at a deleted helper, so it is compared with the slot
    // before any further use.
    TimedHelper* made = helper.get();
    // The slot is filled before SetAvatar runs, because SetAvatar ends a helper with nothing to
    // teach only if the slot holds it. A former helper is destroyed here.
    FILE_LOCAL::Slot() = std::move(helper);
    made->SetAvatar(avatar);
    // SetAvatar may have found nothing to watch and stopped it.
    if (FILE_LOCAL::Slot().get() == made && objects != nullptr) {
        (void)objects->AddCodeObserver(made, Game_PlayerAvatarChanged);
    }
}

void TimedHelper::Stop() {
    FILE_LOCAL::Slot().reset();
}

TimedHelper* TimedHelper::Current() {
    return FILE_LOCAL::Slot().get();
}

const char* TimedHelper::EventName(int32_t bit) {
    return bit >= 0 && bit < kEventCount ? FILE_LOCAL::kEvents[bit].event : nullptr;
}

const char* TimedHelper::HelpRecord(int32_t bit) {
    return bit >= 0 && bit < kEventCount ? FILE_LOCAL::kEvents[bit].help : nullptr;
}

// The object manager is held by plain pointer and must outlive the helper, as the registrations
// are taken back through it here.
TimedHelper::~TimedHelper() {
    Observe(false);
    if (mObjects != nullptr) {
        mObjects->RemoveCodeObserver(this, Game_PlayerAvatarChanged);
        if (mWatchingZones) {
            mObjects->RemoveCodeObserver(this, Game_MapLoadComplete);
        }
    }
}

bool TimedHelper::AnyPending(int32_t first, int32_t last) const {
    for (int32_t bit = first; bit <= last; ++bit) {
        if (mPending[bit]) {
            return true;
        }
    }
    return false;
}

// The avatar's notices the pending events need.
void TimedHelper::Observe(bool on) {
    if (mObjects == nullptr || mAvatar == nullptr) {
        return;
    }
    // The ranges follow the bit numbers: 1 to 2 armour, 3 to 4 held weapon, 5 to 16 vehicles. The
    // deleting and rank notices are wanted whatever is pending, since one ends the watch and the
    // other can close bits.
    const struct {
        uint32_t code;
        bool wanted;
    } codes[] = {
        {GameObject_Deleting, true},
        {Avatar_BattleRankChanged, true},
        {Avatar_ArmorChanged, AnyPending(1, 2)},
        {Avatar_HeldObjectChanged, AnyPending(3, 4)},
        {GameObject_ParentChanged, AnyPending(5, 16)},
    };
    for (const auto& row : codes) {
        // Removal ignores wanted: a bit may have closed since its row was registered, and the test
        // would then leave that registration behind.
        if (!on) {
            mObjects->RemoveObjectObserver(this, mAvatar, row.code);
        } else if (row.wanted) {
            mObjects->AddObjectObserver(this, mAvatar, row.code);
        }
    }
}

// Moves the watch to another avatar; null or an object of another class just ends it. The old
// registrations go first, while mAvatar still names their avatar.
void TimedHelper::SetAvatar(GameObject* avatar) {
    Observe(false);
    mAvatar = avatar != nullptr && IsOfClass(avatar, ObjectClassId::Avatar)
                  ? static_cast<Avatar*>(avatar)
                  : nullptr;
    if (mAvatar == nullptr) {
        return;
    }
    // The open bits are worked out for the first avatar only; a later one goes on with what is
    // left.
    if (!mInitialised) {
        mInitialised = true;
        // Bits below the start stay false: rank 9 looks at bits 0 to 16, rank 10 at 11 to 16
        // alone.
        const int32_t first = mAvatar->GetBattleRank() >= kVeteranRank ? kFirstVeteranBit : 0;
        for (int32_t bit = first; bit < kEventCount; ++bit) {
            mPending[bit] = !mAvatar->HasFirstTimeEvent(InternName(FILE_LOCAL::kEvents[bit].event));
        }
        // Map loads are registered by code and not on the avatar, so Observe does not cover them
        // and this flag remembers the registration.
        if (mPending[FILE_LOCAL::kNonSanctuary] && mObjects != nullptr) {
            mWatchingZones = mObjects->AddCodeObserver(this, Game_MapLoadComplete);
        }
        if (mPending.none()) {
            // Nothing left to learn: the watcher goes (this object with it).
            mAvatar = nullptr;
            // A helper outside the slot has another owner and is left alone. Stop deletes this
            // object, so only the return may follow it.
            if (FILE_LOCAL::Slot().get() == this) {
                Stop();
            }
            return;
        }
    }
    // The avatar is watched only for what is still pending.
    Observe(true);
}

// Does not ask whether the bit is pending; FireIfPending does. Without a game host the report is
// skipped, but the avatar still gets the event and the help is still asked for.
void TimedHelper::Fire(int32_t bit) {
    if (mAvatar == nullptr || bit < 0 || bit >= kEventCount) {
        return;
    }
    const char* event = FILE_LOCAL::kEvents[bit].event;
    mAvatar->AddFirstTimeEvent(InternName(event));
    SessionFace* game = HUDSession();
    if (KorvaneGameHost* host = game != nullptr ? game->GetGameHost() : nullptr) {
        // The message names the avatar whose record gained the event; no
        // object caused it.
        AvatarFirstTimeEventMessage message(mAvatar->GetGuid(), std::string(event), 0);
        host->SendUpstream(message);
    }
    FILE_LOCAL::PlayHelp(FILE_LOCAL::kEvents[bit].help);
    mPending[bit] = false;
}

bool TimedHelper::FireIfPending(int32_t bit) {
    if (!IsPending(bit)) {
        return false;
    }
    Fire(bit);
    return true;
}

void TimedHelper::NotifyObjectChanged(GameObjectMessage* message) {
    if (message == nullptr) {
        return;
    }
    switch (message->mCode) {
        case Game_PlayerAvatarChanged:
            // The first avatar seen may leave nothing to teach and so delete the helper, hence the
            // return with no member touched afterwards.
            SetAvatar(message->mSubject);
            return;
        case Game_MapLoadComplete:
            // With no avatar, or in a sanctuary, the registration stays for the next map; after
            // firing it is taken back, so later maps do not repeat the help.
            if (mAvatar != nullptr &&
                !static_cast<GameMapLoadCompleteMessage*>(message)->mSanctuary) {
                Fire(FILE_LOCAL::kNonSanctuary);
                if (mObjects != nullptr && mWatchingZones) {
                    mObjects->RemoveCodeObserver(this, Game_MapLoadComplete);
                    mWatchingZones = false;
                }
            }
            return;
        default:
            break;
    }
    if (mAvatar == nullptr || message->mSubject != mAvatar) {
        return;
    }
    switch (message->mCode) {
        case GameObject_Deleting:
            SetAvatar(nullptr);
            break;
        case Avatar_ArmorChanged:
            OnArmour();
            break;
        case Avatar_BattleRankChanged:
            if (mAvatar->GetBattleRank() >= kVeteranRank) {
                // Reaching rank 10 closes bits 0 to 10 unplayed; the vehicle bits from 11 stay as
                // they were.
                for (int32_t bit = 0; bit < kFirstVeteranBit; ++bit) {
                    mPending[bit] = false;
                }
            }
            break;
        case Avatar_HeldObjectChanged:
            OnHeldObject(static_cast<AvatarHeldObjectChangedMessage*>(message)->GetFirst());
            break;
        case GameObject_ParentChanged:
            OnParent();
            break;
        default:
            break;
    }
}

// The heavy armour's bit brings two records: for empire 1, first_max_common from Fire and then
// first_max_ol. Once the bit is closed neither plays again.
void TimedHelper::OnArmour() {
    const int32_t armour = mAvatar->GetArmorType();
    if (armour == FILE_LOCAL::kStealthArmour) {
        (void)FireIfPending(FILE_LOCAL::kCloak);
    } else if (armour == FILE_LOCAL::kHeavyArmour && FireIfPending(FILE_LOCAL::kMax)) {
        // An empire without a row of its own gets the common help alone.
        const int32_t empire = mAvatar->GetEmpire();
        if (empire >= 0 && empire <= 2) {
            FILE_LOCAL::PlayHelp(FILE_LOCAL::kMaxHelpByEmpire[empire]);
        }
    }
}

void TimedHelper::OnHeldObject(GameObject* held) {
    if (held == nullptr || !IsOfClass(held, ObjectClassId::Weapon)) {
        return;
    }
    const auto* weapon = static_cast<const Weapon*>(held);
    if (IsPending(FILE_LOCAL::kFireModes)) {
        // The search starts at 1 because mode 0 alone is not a choice: a weapon with two modes
        // whose second is special does not fire the event.
        for (uint32_t mode = 1; mode < weapon->GetFireModeCount(); ++mode) {
            // A mode of its own, not a special one, makes several modes.
            if (!weapon->IsSpecialFireMode(static_cast<int32_t>(mode))) {
                Fire(FILE_LOCAL::kFireModes);
                break;
            }
        }
    }
    if (IsPending(FILE_LOCAL::kAmmo) && weapon->CanReload(0)) {
        Fire(FILE_LOCAL::kAmmo);
    }
}

void TimedHelper::OnParent() {
    GameObject* parent = mAvatar->GetParent();
    if (parent == nullptr || !IsOfClass(parent, ObjectClassId::Vehicle)) {
        return;
    }
    const auto* vehicle = static_cast<const Vehicle*>(parent);
    const int32_t kind = vehicle->GetVehicleType();
    for (int32_t ignored : FILE_LOCAL::kIgnoredKinds) {
        if (kind == ignored) {
            return;
        }
    }
    if (vehicle->IsTurret()) {
        return;
    }
    const bool driver = vehicle->IsChildInDriverSeat(mAvatar);
    const bool flight = IsOfClass(parent, ObjectClassId::FlightVehicle);
    const VehicleProperties* record = vehicle->GetVehicleProperties();
    // A vehicle without a property record counts as having none of the flags.
    auto flag = [record](uint32_t bit) {
        return record != nullptr && record->TestVehicleFlag(bit);
    };
    if (driver) {
        // At most one of these class branches runs, and the order matters: a frame vehicle tries
        // bit 11 and gets no air, hover or ground driver help, whatever other class it also
        // matches.
        if (IsOfClass(parent, ObjectClassId::FrameVehicle)) {
            (void)FireIfPending(kFirstVeteranBit);
        } else if (flight) {
            (void)FireIfPending(FILE_LOCAL::kAir);
            if (flag(VehicleProperties::kFlightHasAfterburners)) {
                (void)FireIfPending(FILE_LOCAL::kAfterburner);
            }
        } else if (IsOfClass(parent, ObjectClassId::HoverVehicle)) {
            (void)FireIfPending(FILE_LOCAL::kHover);
        } else {
            (void)FireIfPending(FILE_LOCAL::kGround);
        }
    }
    // The driver of a ground vehicle gets the passenger help too when its flags let him bail out;
    // without that flag he does not.
    if (flight) {
        (void)FireIfPending(FILE_LOCAL::kAirPassenger);
    } else if (!driver || flag(VehicleProperties::kDriverCanBailFromThisGroundVehicle)) {
        (void)FireIfPending(FILE_LOCAL::kGroundPassenger);
    }
    // These come on top of the class help, so taking one driver's seat can bring several records.
    if (driver) {
        for (const auto& row : FILE_LOCAL::kSpecialKinds) {
            if (kind == row.kind) {
                (void)FireIfPending(row.bit);
            }
        }
    }
}
