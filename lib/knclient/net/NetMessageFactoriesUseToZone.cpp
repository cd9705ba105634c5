// Factories of the catalogue's messages declared in UseItemMessage.h to ZoneInfoMessage.h.
#include <memory>

#include "knclient/messages/UseItemMessage.h"
#include "knclient/messages/VehicleStateMessage.h"
#include "knclient/messages/WarpgateRequest.h"
#include "knclient/messages/WeaponFireMessage.h"
#include "knclient/messages/ZoneInfoMessage.h"
#include "knclient/net/NetMessageFactory.h"

namespace netcatalogue_detail {

// The template parameter carries no constraint, so an unsuitable class is caught in the return
// statement and traced back to the line below that names it. One not derived from NetMessage has
// no pointer conversion, and one whose constructors all demand arguments cannot be made.
template <class T>
std::unique_ptr<NetMessage> MakeMessage() {
    // Each call allocates a new object. Two messages of one class share no stream of their own,
    // because NetMessage holds its KorvaneBitStream by value. If the constructor throws, the
    // memory is released and the exception passes to the caller.
    return std::make_unique<T>();
}

// Keeping the definition out of NetMessageFactory.h means these factories compile in this file and
// not in each file that creates a message. An edit to a message header included above rebuilds
// this share, and the other shares only if they reach the same header.
template std::unique_ptr<NetMessage> MakeMessage<ReloadMessage>();
// UnuseItemMessage is in NetMessageFactoriesKeepAliveToOutfit.cpp.
template std::unique_ptr<NetMessage> MakeMessage<UseItemMessage>();
template std::unique_ptr<NetMessage> MakeMessage<MoveItemMessage>();
template std::unique_ptr<NetMessage> MakeMessage<VehicleStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<FrameVehicleStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<GenericObjectStateMsg>();
template std::unique_ptr<NetMessage> MakeMessage<ChildObjectStateMessage>();
// ObjectAttachMessage is in the KeepAliveToOutfit share; the two are not neighbours although their
// names pair up.
template std::unique_ptr<NetMessage> MakeMessage<ObjectDetachMessage>();
template std::unique_ptr<NetMessage> MakeMessage<RequestDestroyMessage>();
template std::unique_ptr<NetMessage> MakeMessage<WeaponFireMessage>();
template std::unique_ptr<NetMessage> MakeMessage<PickupItemMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DropItemMessage>();
template std::unique_ptr<NetMessage> MakeMessage<InventoryStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ChangeFireStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ProjectileStateMessage>();
// ItemTransactionResultMessage is also in the KeepAliveToOutfit share.
template std::unique_ptr<NetMessage> MakeMessage<ItemTransactionMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ChangeFireModeMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ChangeAmmoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<TimeOfDayMessage>();
template std::unique_ptr<NetMessage> MakeMessage<WeaponDryFireMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarImplantMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DeployObjectMessage>();
template std::unique_ptr<NetMessage> MakeMessage<WeaponJammedMessage>();
template std::unique_ptr<NetMessage> MakeMessage<LootItemMessage>();
template std::unique_ptr<NetMessage> MakeMessage<VehicleSubStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<WeaponDelayFireMessage>();
template std::unique_ptr<NetMessage> MakeMessage<WeatherMessage>();
template std::unique_ptr<NetMessage> MakeMessage<HotSpotUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<BuildingInfoUpdateMessage>();
// Request and response are both in this share, unlike the favorites and droppod launch pairs,
// which are split between files.
template std::unique_ptr<NetMessage> MakeMessage<WarpgateRequest>();
template std::unique_ptr<NetMessage> MakeMessage<WarpgateResponse>();
template std::unique_ptr<NetMessage> MakeMessage<ContinentalLockUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AvatarGrenadeStateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ZonePopulationUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<MapObjectStateBlockMessage>();
// Not a variant produced by PlayerStateMessage's factory: that class is instantiated in
// NetMessageFactoriesPingToTrigger.cpp, and this one needs its own line to be creatable.
template std::unique_ptr<NetMessage> MakeMessage<PlayerStateMessageUpstream>();
template std::unique_ptr<NetMessage> MakeMessage<CaptureFlagUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ZureModuleUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<FacilityBenefitShieldChargeRequestMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ProximityTerminalUseMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ZoneInfoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<WeaponLazeTargetPositionMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ModuleLimitsMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DensityLevelUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<RespawnAMSInfoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<WarpgateLinkOverrideMessage>();
template std::unique_ptr<NetMessage> MakeMessage<BroadcastWarpgateUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ZoneLockInfoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ZoneForcedCavernConnectionsMessage>();
// A new class can go anywhere in this list, as long as it stays inside the namespace that the
// header declares the template in.
template std::unique_ptr<NetMessage> MakeMessage<OrderTerminalBugMessage>();

}  // namespace netcatalogue_detail
