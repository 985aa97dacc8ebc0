// A behaviour that holds an ordered list of behaviours and passes events
// among them by flag bits. Each member's external object is the chain's
// producer, so what a member sends to its external object reaches every
// member's external handlers and then the chain's own external object. The
// chain holds a reference on each member; members stay until the chain is
// destroyed. Belongs to the thread that owns the producers.
#pragma once

#include <mediacore/Behaviour.h>

#include <corelib/ZnArray.h>

constexpr uint32_t kMsgChainPost = 0x40106500;

// Flag bits of a walk along the chain.
constexpr int32_t kChainBackwards = 0x01;       // last member to first
constexpr int32_t kChainAll = 0x02;             // go on after a member handled it
constexpr int32_t kChainExternalUnhandled = 0x04;
constexpr int32_t kChainExternalAlways = 0x08;
constexpr int32_t kChainBefore = 0x10;          // members before the sender
constexpr int32_t kChainSender = 0x20;          // the sender itself
constexpr int32_t kChainAfter = 0x40;           // members after the sender
constexpr int32_t kChainOthers = kChainBefore | kChainAfter;

class BehaviourChain : public BehaviourBaseEx {
public:
    BehaviourChain();
    ~BehaviourChain() override;

    int32_t getCID() const override { return 4197; }

    void addBehaviour(BehaviourBaseEx* member);
    int32_t getBehaviourCount() { return members.getSize(); }
    CBProducer& getChainProducer() { return chainProducer; }

    bool processSendCallback(int32_t flags, BehaviourBaseEx* sender, int32_t& result, uint32_t id, RBasic* param);
    // Posts the walk for the next idle step; sender and parameter are held
    // until it runs.
    void processPostCallback(int32_t flags, BehaviourBaseEx* sender, uint32_t id, RBasic* param);

private:
    bool cbChain(int32_t& result, uint32_t id, RBasic* param, void* user);

    CBProducer chainProducer;
    ZnArray<BehaviourBaseEx> members;
};

// The record of a posted chain walk.
class ChainPostNotify : public RBasic {
public:
    ChainPostNotify(BehaviourChain* on, int32_t walkFlags, BehaviourBaseEx* from, uint32_t eventId, RBasic* eventParam)
        : chain(on), flags(walkFlags), sender(from), id(eventId), param(eventParam)
    {
    }
    BehaviourChain* chain = nullptr;
    int32_t flags = 0;
    PRBasic<BehaviourBaseEx> sender;
    uint32_t id = 0;
    PRBasic<RBasic> param;
};
