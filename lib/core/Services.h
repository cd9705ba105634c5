#pragma once
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

// The process-wide services, one object per class, kept in one place under
// one lifetime rule (a game engine's environment object):
//
// - Made by their owner at start-up, in the start-up order.  The program's
//   start-up makes and installs each service at its step (the client's table
//   is knclient/shell/StartupServices): the logs with the output log, the
//   platform record, the client settings and the requirement checker at the
//   check, the clock with the executor, the sound system and its music, the
//   generator with the tables, the asset database with the console, the
//   record tables with the game objects, then what the window shell and the
//   client UI use.  NamePool alone is made by the first interning (often a
//   static name) and is never destroyed.
// - Destroyed in reverse.  ShutDown destroys the services the hub owns, the
//   last installed first, and empties their slots.  InstalledTypes gives the
//   installation order, which the start-up test compares with its list.
// - Read through Require, which stops the program, naming the class, when
//   the service is missing.  Made on first use (Obtain, or Require where it
//   is allowed) only for tests and tools, which read a service nobody
//   installed; it is then destroyed with the rest.  The program allows none
//   (AllowMadeOnFirstUse).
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
    // The service of the class, which its owner installed at its step.  A
    // missing one is a fault of the start-up order, and the program stops
    // with a message naming the class; where tests and tools allow services
    // made on first use, one is made (`make` gives it) instead.
    template <class T, class Make>
    static T& Require(Make make) {
        if (T* service = Slot<T>()) {
            return *service;
        }
        if (!MadeOnFirstUseAllowed()) {
            Missing(typeid(T));
        }
        T* made = Install(make());
        NoteMadeOnFirstUse(typeid(T));
        return *made;
    }
    template <class T>
    static T& Require() {
        return Require<T>([] { return std::make_unique<T>(); });
    }
    // The service of the class, made (and owned) on first use: for tests
    // and tools only, which read a service nobody installed.  The program
    // allows none, and a missing service stops it as in Require.
    template <class T>
    static T* Obtain() {
        return &Require<T>();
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
    // Destroys every service the hub owns, the last installed first, and
    // forgets which were made on first use.
    static void ShutDown();
    // Whether a missing service may be made on first use.  Tests and tools
    // allow it (the default); the program turns it off before its start-up,
    // so that a service its table does not make stops it at the first use.
    static void AllowMadeOnFirstUse(bool allowed);
    static bool MadeOnFirstUseAllowed();
    // The classes made on first use since the last ShutDown, in order (the
    // start-up test expects none once the table has run).
    static std::vector<const std::type_info*> MadeOnFirstUseTypes();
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
    static void NoteMadeOnFirstUse(const std::type_info& type);
    // Prints which service is missing on standard error and aborts.
    [[noreturn]] static void Missing(const std::type_info& type);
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
