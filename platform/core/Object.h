// Object is the base of everything a Ref can point to (scene objects and components).
// Ref<T> is the weak handle to one: a slot and a generation, checked on every use, so a
// handle to a destroyed object reads as empty instead of dangling.
#pragma once

#include <cstdint>
#include <type_traits>

namespace platform {

struct ObjectHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names a live object
    friend bool operator==(ObjectHandle, ObjectHandle) = default;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle Handle() const { return handle_; }

    // The live object behind a handle, or null once it was destroyed.
    static Object* Lookup(ObjectHandle handle);

protected:
    Object();
    virtual ~Object();

private:
    ObjectHandle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? object->Handle() : ObjectHandle{}) {}
    Ref(T& object) : handle_(object.Handle()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or null when it was destroyed (or never set).
    T* Get() const { return static_cast<T*>(Object::Lookup(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectHandle Handle() const { return handle_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    ObjectHandle handle_;
};

}  // namespace platform
