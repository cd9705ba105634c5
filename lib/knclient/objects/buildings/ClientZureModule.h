#pragma once
#include <cstdint>
#include <string>

#include "core/text/StringRef.h"
#include "knclient/objects/buildings/ClientBall.h"
#include "knobjects/shared/registry/ObserverSmartPtr.h"

class ZureModule;

// A zure module: a ball that shows its module type (a swap package and a
// "module_" glow while it lies loose), bobs in the receptacle it is installed
// in, names itself by its type and charge, and in offline play announces who
// picks it up or drops it.
class ClientZureModule : public ClientBall {
public:
    // Module attributes and actions of the server.
    static constexpr uint32_t kAttributeModuleType = 63, kAttributeCharged = 76;
    static constexpr uint32_t kActionStartTimer = 33;
    static constexpr int32_t kStasisModule = 1;

    ClientZureModule(GameObject* object, ClientGameObjectProperties* properties);
    ~ClientZureModule() override;

    void Notify(GameObjectMessage* message) override;
    // "Charged Bind" or " Bind" (an uncharged module's name starts with a
    // blank), localized; returned by value so that two names asked in a row
    // both stay intact.
    std::string GetDisplayName() const override;
    std::string GetTypeDisplayName() const override { return GetDisplayName(); }
    bool SetAttribute(uint32_t id, int32_t value) override;
    bool HandleAction(uint32_t code) override;
    void Render(const ClientRenderContext& context) override;  // SyncMeshToGameObject

    void ApplySwapPackage();
    void UpdateModuleEffect();
    // The chat line and sound of a pick-up by (or a drop from) an avatar.
    void AnnouncePickupOrDrop(GameObject* carrier, bool dropped);
    // One frame's bob in the receptacle; false when the module is left as
    // it is (a neutral receptacle).
    bool Hover(float seconds);

    ZureModule* GetModule() const;
    float GetHoverPhase1() const { return mHoverPhase1; }
    float GetHoverRate1() const { return mHoverRate1; }
    float GetHoverPhase2() const { return mHoverPhase2; }
    float GetHoverRate2() const { return mHoverRate2; }
    const std::string& GetModuleEffect() const { return mModuleEffect; }

private:
    bool IsOffline() const;
    void WatchContainer(GameObject* container);

    float mHoverPhase1 = 0.0f;
    float mHoverRate1 = 0.0f;
    float mHoverPhase2 = 0.0f;
    float mHoverRate2 = 0.0f;
    std::string mModuleEffect;
    // The container whose destruction the module follows in offline play.
    ObserverSmartPtr<GameObject> mWatchedContainer;
};
