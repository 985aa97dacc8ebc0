// Listeners and parameters shared by the callback and posted-event tests.
#pragma once

#include <corelib/CBProducer.h>

#include <functional>
#include <string>
#include <vector>

namespace eventtest {

// Counts its deletions, so tests see when a holder let it go.
struct Param : RBasic {
    explicit Param(int* deletions = nullptr, int value = 0) : deletions(deletions), value(value) {}
    ~Param() override { if (deletions) ++*deletions; }
    int* deletions;
    int value;
};

// An object owning callbacks; each call is logged as "name:message".
struct Listener : RBasic, Linkable {
    explicit Listener(std::vector<std::string>* log = nullptr) : log(log) {}

    bool cb(int32_t& result, uint32_t message, RBasic* param, void* user)
    {
        const char* name = static_cast<const char*>(user);
        if (log)
            log->push_back(std::string(name ? name : "?") + ":" + std::to_string(message));
        if (onCall)
            return onCall(result, message, param, name);
        return handles;
    }

    RCallback* attach(CBProducer& producer, const char* name, int32_t priority = 0, int32_t flags = 0,
                      int32_t enabled = -1)
    {
        RCallback* callback = RMemberCallback<Listener>::create(this, &Listener::cb, 0, const_cast<char*>(name),
                                                                priority, flags, enabled);
        producer.addCallback(callback);
        return callback;
    }

    std::vector<std::string>* log;
    bool handles = false;
    std::function<bool(int32_t&, uint32_t, RBasic*, const char*)> onCall;
};

// "first", then the remover's own "remover", then "second" and "third", in
// this order; answers the remover's callback.
inline RCallback* attachAroundRemover(CBProducer& producer, Listener& owner, Listener& remover)
{
    owner.attach(producer, "first", -1);
    RCallback* own = remover.attach(producer, "remover", 0);
    owner.attach(producer, "second", 1);
    owner.attach(producer, "third", 2);
    return own;
}

} // namespace eventtest
