// Callback<void(Args...)> is a handler bound to an owner and one of its member functions (or a
// free function). Two callbacks are equal when owner and function are the same, so a listener can
// be removed with a freshly made callback for the same handler. When the owner is an engine object
// the callback also keeps its handle and does nothing once the owner is destroyed, so a
// subscriber that forgot to unsubscribe is never called after it was freed.
//
// Event<Args...> is a callback list (the "On..." lists): add, remove, invoke. Removal takes away
// the last equal registration; an invocation walks the list as it was when the invocation began,
// so handlers may add or remove handlers (themselves included) while it runs. A handler whose
// owner is gone is skipped, also when an earlier handler of the same invocation destroyed it, and
// dropped from the list afterwards. Adding, removing and dropping copy the list; invoking
// otherwise allocates nothing.
#pragma once

#include "platform/core/Object.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

template <class Signature>
class Callback;

template <class... Args>
class Callback<void(Args...)> {
public:
    Callback() = default;

    template <class Owner>
    Callback(Owner* owner, void (Owner::*method)(Args...))
        : owner_(owner), ownerHandle_(HandleOf(owner)), invoke_(&InvokeMethod<Owner>) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_, &method, sizeof(method));
    }
    template <class Owner>
    Callback(const Owner* owner, void (Owner::*method)(Args...) const)
        : owner_(const_cast<Owner*>(owner)), ownerHandle_(HandleOf(owner)), invoke_(&InvokeConstMethod<Owner>) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_, &method, sizeof(method));
    }
    explicit Callback(void (*function)(Args...)) : invoke_(&InvokeFunction) {
        std::memcpy(method_, &function, sizeof(function));
    }

    // Calls the handler unless its owner is an engine object that was destroyed; returns whether
    // it was called.
    bool TryInvoke(Args... args) const {
        if (!IsOwnerAlive()) return false;
        invoke_(*this, std::forward<Args>(args)...);
        return true;
    }
    void operator()(Args... args) const { TryInvoke(std::forward<Args>(args)...); }
    explicit operator bool() const { return invoke_ != nullptr; }

    // False once an owner that is an engine object was destroyed; other owners are taken as alive.
    bool IsOwnerAlive() const { return ownerHandle_.generation == 0 || Object::Lookup(ownerHandle_) != nullptr; }

    // The handle is part of the owner's identity: a stale callback never equals one made for a
    // new object that happens to live at the freed address.
    friend bool operator==(const Callback& a, const Callback& b) {
        return a.owner_ == b.owner_ && a.ownerHandle_ == b.ownerHandle_ && a.invoke_ == b.invoke_ &&
               std::memcmp(a.method_, b.method_, sizeof(method_)) == 0;
    }

private:
    using Invoker = void (*)(const Callback&, Args...);

    // Engine objects are tracked by handle; any other owner gets the empty handle, which never
    // names a live object and so marks the owner as untracked.
    template <class O>
    static ObjectHandle HandleOf(const O* owner) {
        if constexpr (std::is_base_of_v<Object, O>)
            return owner ? static_cast<const Object*>(owner)->Handle() : ObjectHandle{};
        else
            return {};
    }

    template <class O>
    static void InvokeMethod(const Callback& self, Args... args) {
        void (O::*method)(Args...);
        std::memcpy(&method, self.method_, sizeof(method));
        (static_cast<O*>(self.owner_)->*method)(std::forward<Args>(args)...);
    }
    template <class O>
    static void InvokeConstMethod(const Callback& self, Args... args) {
        void (O::*method)(Args...) const;
        std::memcpy(&method, self.method_, sizeof(method));
        (static_cast<const O*>(self.owner_)->*method)(std::forward<Args>(args)...);
    }
    static void InvokeFunction(const Callback& self, Args... args) {
        void (*function)(Args...);
        std::memcpy(&function, self.method_, sizeof(function));
        function(std::forward<Args>(args)...);
    }

    void* owner_ = nullptr;
    ObjectHandle ownerHandle_;
    Invoker invoke_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
};

template <class... Args>
class Event {
public:
    using Handler = Callback<void(Args...)>;

    void Add(const Handler& handler) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back(handler);
        list_ = std::move(next);
    }

    void Remove(const Handler& handler) {
        if (!list_) return;
        const auto found = std::find(list_->rbegin(), list_->rend(), handler);
        if (found == list_->rend()) return;
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + (std::distance(found, list_->rend()) - 1));
        list_ = std::move(next);
    }

    void Invoke(Args... args) {
        if (!list_ || list_->empty()) return;
        const std::shared_ptr<const List> snapshot = list_;  // keeps this dispatch's list alive
        bool skipped = false;
        for (const Handler& handler : *snapshot)
            if (!handler.TryInvoke(args...)) skipped = true;
        if (skipped) DropDeadHandlers();
    }

    // Registrations, counting those whose owner is gone until the next invocation drops them.
    bool Empty() const { return !list_ || list_->empty(); }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

private:
    using List = std::vector<Handler>;

    // Filters the current list, not the snapshot just walked: handlers may have been added or
    // removed during the invocation.
    void DropDeadHandlers() {
        if (!list_) return;  // a handler cleared the list
        auto next = std::make_shared<List>();
        next->reserve(list_->size());
        std::copy_if(list_->begin(), list_->end(), std::back_inserter(*next),
                     [](const Handler& handler) { return handler.IsOwnerAlive(); });
        list_ = std::move(next);
    }

    std::shared_ptr<const List> list_;
};

}  // namespace platform
