#pragma once
#include <set>
#include <vector>

#include "knclient/missions/MissionWatchers.h"

// Triggers on what the player does with weapons, held items and usable
// objects; all follow the player's object.

// "weapon_reload": every reload the avatar asks for (158).
class MissionTriggerWeaponReload : public MissionTriggerPlayerObserver {
public:
    explicit MissionTriggerWeaponReload(Mission* mission);

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
};

// "weapon_fire_mode": the weapon held at activation reaches the wanted fire
// mode (at activation too).  Activated with nothing held it watches nothing
// until the runner switches it on again; the watched weapon is never
// replaced while it is on.
class MissionTriggerWeaponFireMode : public MissionTriggerPlayerObserver {
public:
    MissionTriggerWeaponFireMode(Mission* mission, uint32_t mode);
    ~MissionTriggerWeaponFireMode() override;
    void Activate() override;
    void Deactivate() override;
    bool DescribeArgs(std::string& text) const override;

    const uint32_t mMode;
    GameObject* mWeapon = nullptr;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
    void OnOtherMessage(GameObjectMessage& message) override;

private:
    void FireIfInMode();
    void ForgetWeapon();
};

// "equip" (an object of one of the classes drawn, also at activation) and
// "holster" (the hands emptied; never at activation).
class MissionTriggerObjectEquipped : public MissionTriggerPlayerObserver {
public:
    MissionTriggerObjectEquipped(Mission* mission, std::set<StringRef> classes, bool holster);
    void Activate() override;
    bool DescribeArgs(std::string& text) const override;

    const std::set<StringRef> mClasses;
    const bool mHolster;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;

private:
    bool IsWanted(const GameObject* held) const;
};

// "use_object": the avatar used an object of one of the classes (170).
class MissionTriggerUseObject : public MissionTriggerPlayerObserver {
public:
    MissionTriggerUseObject(Mission* mission, std::set<StringRef> classes);
    bool DescribeArgs(std::string& text) const override;

    const std::set<StringRef> mClasses;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
};

// "weapon_change_ammo": the avatar changed ammunition (87), with any
// ammunition when no names are given, else when the held weapon's loaded
// ammunition is of one of the classes.
class MissionTriggerWeaponChangeAmmo : public MissionTriggerPlayerObserver {
public:
    MissionTriggerWeaponChangeAmmo(Mission* mission, std::set<StringRef> ammunition);
    bool DescribeArgs(std::string& text) const override;

    const std::set<StringRef> mAmmunition;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
};

// "add_child": an object of one of the classes comes into the player's
// slots (34).
class MissionTriggerChildAdded : public MissionTriggerPlayerObserver {
public:
    MissionTriggerChildAdded(Mission* mission, std::set<StringRef> classes);
    bool DescribeArgs(std::string& text) const override;

    const std::set<StringRef> mClasses;

protected:
    void OnWatchedMessage(GameObjectMessage& message) override;
};
