// Callback<void(Args...)> is a handler bound to an owner and one of its member functions (or a
// free function). Two callbacks are equal when owner and function are the same, so a listener can
// be removed with a freshly made callback for the same handler.
//
// Event<Args...> is a callback list (the "On..." lists): add, remove, invoke. Removal takes away
// the last equal registration; an invocation walks the list as it was when the invocation began,
// so handlers may add or remove handlers (themselves included) while it runs. Adding and removing
// copy the list; invoking allocates nothing.
#pragma once

#include <algorithm>
#include <cstring>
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
    Callback(Owner* owner, void (Owner::*method)(Args...)) : owner_(owner), invoke_(&InvokeMethod<Owner>) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_, &method, sizeof(method));
    }
    template <class Owner>
    Callback(const Owner* owner, void (Owner::*method)(Args...) const)
        : owner_(const_cast<Owner*>(owner)), invoke_(&InvokeConstMethod<Owner>) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        std::memcpy(method_, &method, sizeof(method));
    }
    explicit Callback(void (*function)(Args...)) : invoke_(&InvokeFunction) {
        std::memcpy(method_, &function, sizeof(function));
    }

    void operator()(Args... args) const { invoke_(*this, std::forward<Args>(args)...); }
    explicit operator bool() const { return invoke_ != nullptr; }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a.owner_ == b.owner_ && a.invoke_ == b.invoke_ &&
               std::memcmp(a.method_, b.method_, sizeof(method_)) == 0;
    }

private:
    using Invoker = void (*)(const Callback&, Args...);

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

    void Invoke(Args... args) const {
        if (!list_ || list_->empty()) return;
        const std::shared_ptr<const List> snapshot = list_;  // keeps this dispatch's list alive
        for (const Handler& handler : *snapshot) handler(args...);
    }

    bool Empty() const { return !list_ || list_->empty(); }
    std::size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> list_;
};

}  // namespace platform
