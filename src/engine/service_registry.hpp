#pragma once
// The side services an engine carries for code that builds on it (web requests, the cloud
// services, the ad SDKs), found by their type. The engine knows none of them: a service is
// made on first use by the factory its caller gives, lives as long as the engine, and is
// destroyed in the reverse order of creation, so one made from another's factory (and so
// after it) ends first. The engine ends its services after its scenes are unloaded and
// before its own log, pollers and main-thread queue, which they may still use.

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace rr::platform {

class ServiceRegistry {
  public:
    ServiceRegistry() = default;
    ~ServiceRegistry() { clear(); }
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    // The service of type T, made by `make()` (returning std::unique_ptr<T>) when there is
    // none yet. The factory may ask for other services; asking for T itself throws.
    template <class T, class Make>
    T& get(Make&& make) {
        if (T* found = find<T>()) return *found;
        const std::type_index type(typeid(T));
        for (const std::type_index& t : making_)
            if (t == type)
                throw std::logic_error(std::string("service ") + typeid(T).name() +
                                       " asked for itself while being made");
        making_.push_back(type);
        std::unique_ptr<T> made;
        try {
            made = std::forward<Make>(make)();
        } catch (...) {
            making_.pop_back();
            throw;
        }
        making_.pop_back();
        if (!made) throw std::logic_error(std::string("service ") + typeid(T).name() + " not made");
        T& ref = *made;
        entries_.push_back({type, &ref, std::make_unique<Owned<T>>(std::move(made))});
        return ref;
    }

    // The service of type T if it has been made, else nullptr.
    template <class T>
    T* find() const {
        const std::type_index type(typeid(T));
        for (const Entry& e : entries_)
            if (e.type == type) return static_cast<T*>(e.object);
        return nullptr;
    }

    std::size_t size() const { return entries_.size(); }

    // Destroys every service, the last made first. A service's destructor may still find
    // the ones made before it.
    void clear() {
        while (!entries_.empty()) {
            std::unique_ptr<Slot> last = std::move(entries_.back().owner);
            entries_.pop_back();  // gone from the registry before it ends
            last.reset();
        }
    }

  private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Owned final : Slot {
        explicit Owned(std::unique_ptr<T> p) : ptr(std::move(p)) {}
        std::unique_ptr<T> ptr;
    };
    struct Entry {
        std::type_index type;
        void* object;
        std::unique_ptr<Slot> owner;
    };

    std::vector<Entry> entries_;
    std::vector<std::type_index> making_;  // the factories running now, outermost first
};

}  // namespace rr::platform
