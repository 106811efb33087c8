#pragma once
// Base of everything the scene owns, and the weak reference that reads empty once
// its target is gone.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace rr::platform {

struct LifeToken {
    bool alive = true;
};

class Object {
  public:
    Object() = default;
    virtual ~Object() { mark_dead(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool alive() const { return life_ ? life_->alive : !dead_; }
    // The token the references hold, made when the first one is: most objects of a scene
    // are never referred to, and cost no allocation for it.
    const std::shared_ptr<LifeToken>& life() const {
        if (!life_) {
            life_ = std::make_shared<LifeToken>();
            life_->alive = !dead_;
        }
        return life_;
    }

  protected:
    // Called when destruction has begun, so references read empty from then on.
    void mark_dead() {
        dead_ = true;
        if (life_) life_->alive = false;
    }

  private:
    mutable std::shared_ptr<LifeToken> life_;
    bool dead_ = false;
};

// Thrown when game code dereferences an empty reference; the runtime's callback
// guard logs it like any other failure.
class EmptyReference : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A weak reference to a scene object or component. Empty once the target has been
// destroyed; dereferencing an empty reference throws EmptyReference.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->life();
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return get() != nullptr; }
    // Set to an object that has since been destroyed (an unset reference is not expired).
    bool expired() const { return life_ && !life_->alive; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    T& deref() const {
        T* p = get();
        if (!p) throw EmptyReference("the referenced object has been destroyed or was never set");
        return *p;
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

}  // namespace rr::platform
