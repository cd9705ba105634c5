// Factories of the catalogue's messages declared in ConnectToWorldRequestMessage.h to HitMessage.h.
#include <memory>

#include "knclient/messages/ConnectToWorldRequestMessage.h"
#include "knclient/messages/DamageMessage.h"
#include "knclient/messages/EmpireBenefitsMessage.h"
#include "knclient/messages/HitMessage.h"
#include "knclient/net/NetMessageFactory.h"

namespace netcatalogue_detail {

// T appears in no parameter, so it cannot be deduced and a caller has to name it, as in
// MakeMessage<HitMessage>(). Because the body stays in this source file, such a caller needs no
// more than a declaration of the class, not the message headers included above.
template <class T>
std::unique_ptr<NetMessage> MakeMessage() {
    // The object is value-initialised, so a class without a constructor of its own would have its
    // plain members zeroed first. NetMessage's member initialisers start it neither packed nor
    // malformed, unless T's constructor changes that. A failed allocation throws std::bad_alloc;
    // null is not returned.
    return std::make_unique<T>();
}

// C++ allows one explicit instantiation of a given factory in the whole program and does not
// require a second to be reported. Moving a class to another share therefore means deleting its
// line here as well as adding one there.
template std::unique_ptr<NetMessage> MakeMessage<ConnectToWorldRequestMessage>();
template std::unique_ptr<NetMessage> MakeMessage<HitMessage>();
template std::unique_ptr<NetMessage> MakeMessage<HitHint>();
template std::unique_ptr<NetMessage> MakeMessage<DamageMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DestroyMessage>();
template std::unique_ptr<NetMessage> MakeMessage<CharacterNoRecordMessage>();
template std::unique_ptr<NetMessage> MakeMessage<CharacterInfoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<BindPlayerMessage>();
template std::unique_ptr<NetMessage> MakeMessage<CharacterCreateRequestMessage>();
template std::unique_ptr<NetMessage> MakeMessage<CharacterRequestMessage>();
template std::unique_ptr<NetMessage> MakeMessage<LoadMapMessage>();
template std::unique_ptr<NetMessage> MakeMessage<GenericCollisionMsg>();
template std::unique_ptr<NetMessage> MakeMessage<QuantityUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ArmorChangedMessage>();
template std::unique_ptr<NetMessage> MakeMessage<BeginZoningMessage>();
template std::unique_ptr<NetMessage> MakeMessage<SpawnRequestMessage>();
template std::unique_ptr<NetMessage> MakeMessage<RepairMessage>();
template std::unique_ptr<NetMessage> MakeMessage<LashMessage>();
template std::unique_ptr<NetMessage> MakeMessage<HackMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AIDamage>();
template std::unique_ptr<NetMessage> MakeMessage<SplashHitMessage>();
template std::unique_ptr<NetMessage> MakeMessage<AggravatedDamageMessage>();
template std::unique_ptr<NetMessage> MakeMessage<TriggerEnvironmentalDamageMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DamageFeedbackMessage>();
template std::unique_ptr<NetMessage> MakeMessage<TriggerBotAction>();
template std::unique_ptr<NetMessage> MakeMessage<EmpireIncentivesMessage>();
template std::unique_ptr<NetMessage> MakeMessage<InvalidTerrainMessage>();
template std::unique_ptr<NetMessage> MakeMessage<DamageWithPositionMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ReleaseAvatarRequestMessage>();
// Independent of the line for QuantityUpdateMessage: instantiating one class emits nothing for
// another, however close the names.
template std::unique_ptr<NetMessage> MakeMessage<QuantityDeltaUpdateMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ChainLashMessage>();
template std::unique_ptr<NetMessage> MakeMessage<LongRangeProjectileInfoMessage>();
template std::unique_ptr<NetMessage> MakeMessage<EmpireChangeTimeMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ActOfGodMessage>();
template std::unique_ptr<NetMessage> MakeMessage<ComponentDamageMessage>();
template std::unique_ptr<NetMessage> MakeMessage<EmpireBenefitsMessage>();
// SetEmpireMessage, by contrast, is instantiated in NetMessageFactoriesActionToClock.cpp.
template std::unique_ptr<NetMessage> MakeMessage<ForceEmpireMessage>();

}  // namespace netcatalogue_detail
