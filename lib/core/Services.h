#pragma once
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

// The process-wide services, one object per class, kept in one place under
// one lifetime rule (a game engine's environment object):
//
// - Created in start-up order.  The program installs its services once, each
//   after the ones it uses:
//      1. NamePool                 every name points into it; made by the
//                                  first interning (often a static name) and,
//                                  alone of the services, never destroyed
//      2. MyMem                    the engine's memory; registered by its
//                                  owner, the newest one wins
//      3. LogDeviceManager         everything logs
//      4. Output, EngineLogFile    the developer trace log and the engine's
//                                  log file; registered by their owners
//                                  (SetInstance, Open)
//      5. CRandom                  the process's generator (CRandom::Global)
//      6. PlatformInfo             read by the crash and start-up reports
//      7. GameClock                read by timers, outfits and zone data
//      8. DataBaseManager          the asset database every loader reads
//      9. ClientSettings           the client's ini settings
//     10. SystemRequirements       the start-up gate, on 6 and 9
//     11. PropertiesManager        the object manager (records, then objects)
//     12. AwardPropertyManager     the award records
//     13. ZoneDataManager          zone data, which reads property records
//     14. EmpireIncentives         the empires' incentives over the zones
//     15. GroundCoverToGameObject  the ground cover's objects of each zone
//     16. EventManager             the game's events, read from the records
//     17. Avatar::RegistryChecks, GameObjectManager::ExperienceEventLink
//                                  the links InstallAvatarRegistryLinks sets
//     18. SquadManager, OutfitManager, ClientBattleplanManager (and its
//         LocalPlayer)             the client's registries of server data
//     19. ChatFilter, DroppodLandingGrid, ClientMissionDataManager
//                                  the chat, drop pod and mission tables,
//                                  read through the database
//     20. CPConnectionCallback     the transport handler of every server
//                                  connection
//     21. SoundSystem, MusicManager, VehicleSoundManager
//                                  the sound, then what plays through it
//   A service a test or tool reads before anybody installed it is made on
//   first use (Obtain), and is then destroyed with the rest.
// - Destroyed in reverse.  ShutDown destroys the services the hub owns, the
//   last installed first, and empties their slots.
// - Replaced in tests.  ScopedService puts a test's own object into a slot
//   for a scope and gives the previous one back afterwards.  No static
//   initialiser fills a slot: slots start empty.
//
// A registry that its owner constructs (a squad manager, say) puts itself
// into its slot while it lives (Register / Unregister) instead of being
// installed; its class's Instance() or GetInstance() reads the slot here.
class Services {
public:
    // The service of the class; null when there is none.
    template <class T>
    static T* Get() {
        return Slot<T>();
    }
    // The service of the class, made (and owned) on first use.
    template <class T>
    static T* Obtain() {
        if (Slot<T>() == nullptr) {
            Install(std::make_unique<T>());
        }
        return Slot<T>();
    }
    // Owns the service and puts it into its slot; the slot's previous object
    // is destroyed when the hub owned it.  Gives the service back.
    template <class T>
    static T* Install(std::unique_ptr<T> service) {
        T* raw = service.get();
        if (raw == nullptr) {
            Destroy<T>();
            return nullptr;
        }
        if (Exited()) {
            // Used by a static destructor after the hub itself went: the
            // process is ending, so the service is left to it.
            Slot<T>() = service.release();
            return raw;
        }
        Destroy<T>();
        Owned().push_back(std::make_unique<Holder<T>>(std::move(service)));
        Slot<T>() = raw;
        return raw;
    }
    // Destroys the hub's object of the class (nothing for a registered one)
    // and empties the slot.
    template <class T>
    static void Destroy() {
        if (Exited()) {
            Slot<T>() = nullptr;
            return;
        }
        auto& owned = Owned();
        for (auto it = owned.begin(); it != owned.end(); ++it) {
            if ((*it)->Is(Slot<T>())) {
                std::unique_ptr<HolderBase> doomed = std::move(*it);
                owned.erase(it);
                Slot<T>() = nullptr;
                return;
            }
        }
        Slot<T>() = nullptr;
    }
    // A service its owner keeps: the first registered wins while it lives.
    template <class T>
    static void Register(T* service) {
        if (Slot<T>() == nullptr) {
            Slot<T>() = service;
        }
    }
    template <class T>
    static void Unregister(T* service) {
        if (Slot<T>() == service) {
            Slot<T>() = nullptr;
        }
    }
    // Puts an object into the slot (not owned) and gives the previous back.
    template <class T>
    static T* Exchange(T* service) {
        return std::exchange(Slot<T>(), service);
    }
    // Destroys every service the hub owns, the last installed first.
    static void ShutDown();
    // The classes of the services the hub owns, in installation order (the
    // start-up test compares it with the start-up order).
    static std::vector<const std::type_info*> InstalledTypes();

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual bool Is(const void* service) const = 0;
        virtual const std::type_info& Type() const = 0;
    };
    template <class T>
    struct Holder : HolderBase {
        explicit Holder(std::unique_ptr<T> owned) : service(std::move(owned)) {}
        // The slot is emptied before the service goes, so that its
        // destructor never finds itself through Get.
        ~Holder() override {
            if (Slot<T>() == service.get()) {
                Slot<T>() = nullptr;
            }
        }
        bool Is(const void* other) const override { return other == service.get(); }
        const std::type_info& Type() const override { return typeid(T); }
        std::unique_ptr<T> service;
    };

    template <class T>
    static T*& Slot() {
        static T* slot = nullptr;
        return slot;
    }
    // At exit, whatever is still owned goes the same way as in ShutDown.
    struct OwnedList {
        ~OwnedList();
        std::vector<std::unique_ptr<HolderBase>> items;
    };
    static std::vector<std::unique_ptr<HolderBase>>& Owned();
    static bool& Exited();
    // Each service leaves the list before it is destroyed, so that its
    // destructor may still use the hub.
    static void DestroyLastFirst(std::vector<std::unique_ptr<HolderBase>>& owned);
};

// A test's own service for the scope; the previous one comes back after.
template <class T>
class ScopedService {
public:
    explicit ScopedService(T* service) : mPrevious(Services::Exchange<T>(service)) {}
    ~ScopedService() { Services::Exchange<T>(mPrevious); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    T* mPrevious;
};
