// StoreLock: keeps a second copy of the game off a store that one copy has open, so that the last
// one to write cannot set the other's progress back. It is an advisory lock on the file
// "STORE.lock" beside the store (created empty and kept), which the system drops with the process
// however it ends, so a killed run never leaves the store locked.
//
// The one place that knows how a platform locks: where there are no such locks (the browser,
// whose page has its store to itself) a lock is always held and holds nothing.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class StoreLock {
public:
    enum class State {
        Held,         // this process has the store to itself until the lock is gone
        InUse,        // another process holds it
        Unavailable,  // no lock could be had (the lock file cannot be made); see Reason()
    };

    static StoreLock Take(const std::filesystem::path& store);

    StoreLock() = default;
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    State GetState() const { return state_; }
    const std::string& Reason() const { return reason_; }

private:
    StoreLock(State state, int fd, std::string reason) : state_(state), fd_(fd), reason_(std::move(reason)) {}

    State state_ = State::Unavailable;
    int fd_ = -1;
    std::string reason_;
};

}  // namespace platform
