/*
 * Binds a behaviour to one, two or three objects through their callback producers and passes those
 * producers' messages to virtual handlers. relink makes and breaks the object links: it moves a
 * link's pair of callbacks, runs the change hook and keeps one reference to the behaviour per
 * bound link, so a behaviour lives as long as it is bound. The end of one bound producer unbinds
 * the other object links too. A behaviour with an external side sends to its external target, or
 * through its chain when it has one.
 */
#include <mediacore/Behaviour.h>

#include <mediacore/BehaviourChain.h>

namespace {

constexpr int32_t kPriorityA = -10;
constexpr int32_t kPriorityB = 10;

template <class T>
PRBasic<RCallback> callbackOf(T* owner, typename RMemberCallback<T>::Member member, int32_t priority)
{
    return PRBasic<RCallback>(RMemberCallback<T>::create(owner, member, 0, nullptr, priority, 0, -1));
}

} // namespace

BehaviourBase::BehaviourBase()
{
    link1.a = callbackOf<BehaviourBase>(this, &BehaviourBase::wrapA, kPriorityA);
    link1.b = callbackOf<BehaviourBase>(this, &BehaviourBase::wrapB, kPriorityB);
}

BehaviourBase::~BehaviourBase()
{
    linkable.removeAllLinks();
}

// Returns early when producer and object are both unchanged, so clearing an empty link does
// nothing and the handlers below may clear a link twice. The reference count changes only between
// bound and unbound: null to P adds one, P to Q leaves it, Q to null releases one. The hook
// already sees the link in its new state.
void BehaviourBase::relink(ObjectLink& link, CBProducer* producer, RBasic* object, void (BehaviourBase::*changed)())
{
    if (producer == link.producer && object == link.object)
        return;
    const bool had = link.producer != nullptr;
    if (had) {
        link.a->remove();
        link.b->remove();
    }
    link.producer = producer;
    link.object = object;
    if (producer) {
        producer->addCallback(link.a);
        producer->addCallback(link.b);
    }
    (this->*changed)();
    // Comes last because release may drop the last reference and delete this object, so no member
    // may be touched after it. A caller that goes on using the object holds a reference of its
    // own, as wrapA does.
    if (!had && producer)
        addRef();
    else if (had && !producer)
        release();
}

bool BehaviourBase::send(const ObjectLink& link, int32_t& result, uint32_t id, RBasic* param)
{
    // An unbound link still disposes of the parameter: the temporary reference frees a record that
    // was made for this call and that nobody else holds, so callers need not test the link first.
    if (!link.producer) {
        PRBasic<RBasic> drop(param);
        return false;
    }
    return link.producer->sendCallback(result, id, param);
}

void BehaviourBase::post(const ObjectLink& link, uint32_t id, RBasic* param)
{
    if (link.producer)
        link.producer->postCallback(id, param);
    else
        PRBasic<RBasic> drop(param);
}

void BehaviourBase::setBehaviourObject(CBProducer* producer, RBasic* object)
{
    relink(link1, producer, object, &BehaviourBase::behaviourObjectChanged);
}

bool BehaviourBase::sendObjectCallback(int32_t& result, uint32_t id, RBasic* param)
{
    return send(link1, result, id, param);
}

void BehaviourBase::postObjectCallback(uint32_t id, RBasic* param)
{
    post(link1, id, param);
}

bool BehaviourBase::cbBehaviourA(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

bool BehaviourBase::cbBehaviourB(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

bool BehaviourBase::wrapA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // Unlinking may drop the last reference; the handler still runs.
    PRBasic<BehaviourBase> self(this);
    // The link is emptied first, so cbBehaviourA gets the end message with the first object
    // already gone; sendObjectCallback from there returns false.
    if (id == kMsgProducerDestroyed)
        setBehaviourObject(nullptr, nullptr);
    return cbBehaviourA(result, id, param, user);
}

bool BehaviourBase::wrapB(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    return cbBehaviourB(result, id, param, user);
}

BehaviourBaseEx::BehaviourBaseEx()
{
    externalA = callbackOf<BehaviourBaseEx>(this, &BehaviourBaseEx::wrapExternalA, kPriorityA);
    externalB = callbackOf<BehaviourBaseEx>(this, &BehaviourBaseEx::wrapExternalB, kPriorityB);
    own.addCallback(externalA);
    own.addCallback(externalB);
}

BehaviourBaseEx::~BehaviourBaseEx()
{
    // The callbacks go before the own producer announces its end.
    getLinkable()->removeAllLinks();
}

// Moves the same two callbacks from the old target to the new one. Unlike relink it takes no
// reference to the behaviour, so being bound to an external object does not keep it alive. The new
// value is stored before externalTarget() is asked where the callbacks go.
void BehaviourBaseEx::setExternalObject(CBProducer* producer)
{
    if (producer == external)
        return;
    externalA->remove();
    externalB->remove();
    external = producer;
    externalTarget().addCallback(externalA);
    externalTarget().addCallback(externalB);
    externalObjectChanged();
}

bool BehaviourBaseEx::sendExternalCallback(int32_t& result, uint32_t id, RBasic* param)
{
    return externalTarget().sendCallback(result, id, param);
}

void BehaviourBaseEx::postExternalCallback(uint32_t id, RBasic* param)
{
    externalTarget().postCallback(id, param);
}

// Inside a chain the flags choose which members see the message and whether it leaves the chain;
// without a chain they are ignored and the message goes straight to the external target. The
// parameter is held for the whole send.
bool BehaviourBaseEx::sendChainCallback(int32_t& result, uint32_t id, PRBasic<RBasic> param, int32_t flags)
{
    if (chain)
        return chain->processSendCallback(flags, this, result, id, param);
    return sendExternalCallback(result, id, param);
}

void BehaviourBaseEx::postChainCallback(uint32_t id, PRBasic<RBasic> param, int32_t flags)
{
    if (chain)
        chain->processPostCallback(flags, this, id, param);
    else
        postExternalCallback(id, param);
}

// BehaviourChain calls this and cbExternalB directly on its members, past the wrappers, so an
// override serves chain sends as well as messages of the external producer. True means handled.
bool BehaviourBaseEx::cbExternalA(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

bool BehaviourBaseEx::cbExternalB(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

bool BehaviourBaseEx::wrapExternalA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // The end message stops here and is not passed to cbExternalA; a behaviour learns of the loss
    // through externalObjectChanged, which setExternalObject runs.
    if (id == kMsgProducerDestroyed) {
        setExternalObject(nullptr);
        return false;
    }
    return cbExternalA(result, id, param, user);
}

bool BehaviourBaseEx::wrapExternalB(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    return cbExternalB(result, id, param, user);
}

BehaviourLink::BehaviourLink()
{
    link2.a = callbackOf<BehaviourLink>(this, &BehaviourLink::wrap2A, kPriorityA);
    link2.b = callbackOf<BehaviourLink>(this, &BehaviourLink::wrap2B, kPriorityB);
}

void BehaviourLink::setBehaviourObject2(CBProducer* producer, RBasic* object)
{
    // The cast to a base member pointer is valid because relink calls the hook on this same
    // object, which is a BehaviourLink.
    relink(link2, producer, object, static_cast<void (BehaviourBase::*)()>(&BehaviourLink::behaviourObject2Changed));
}

bool BehaviourLink::sendObject2Callback(int32_t& result, uint32_t id, RBasic* param)
{
    return send(link2, result, id, param);
}

void BehaviourLink::postObject2Callback(uint32_t id, RBasic* param)
{
    post(link2, id, param);
}

// The end of the first object unbinds the second too; otherwise link2 would keep its reference and
// the behaviour would live on half bound. wrapA has cleared link1 by now and holds the object
// meanwhile. An override must pass the message on for this to happen.
bool BehaviourLink::cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    if (id == kMsgProducerDestroyed)
        setBehaviourObject2(nullptr, nullptr);
    return BehaviourBase::cbBehaviourA(result, id, param, user);
}

bool BehaviourLink::cbBehaviour2A(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

bool BehaviourLink::cbBehaviour2B(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

bool BehaviourLink::wrap2A(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    // Both links may give up a reference below, and the second may be the last one; self keeps the
    // object until cbBehaviour2A has run.
    PRBasic<BehaviourBase> self(this);
    if (id == kMsgProducerDestroyed) {
        setBehaviourObject2(nullptr, nullptr);
        setBehaviourObject(nullptr, nullptr);
    }
    return cbBehaviour2A(result, id, param, user);
}

bool BehaviourLink::wrap2B(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    return cbBehaviour2B(result, id, param, user);
}

BehaviourLink2::BehaviourLink2()
{
    link3.a = callbackOf<BehaviourLink2>(this, &BehaviourLink2::wrap3A, kPriorityA);
    link3.b = callbackOf<BehaviourLink2>(this, &BehaviourLink2::wrap3B, kPriorityB);
}

void BehaviourLink2::setBehaviourObject3(CBProducer* producer, RBasic* object)
{
    relink(link3, producer, object, static_cast<void (BehaviourBase::*)()>(&BehaviourLink2::behaviourObject3Changed));
}

bool BehaviourLink2::sendObject3Callback(int32_t& result, uint32_t id, RBasic* param)
{
    return send(link3, result, id, param);
}

void BehaviourLink2::postObject3Callback(uint32_t id, RBasic* param)
{
    post(link3, id, param);
}

// Whichever of the three objects ends first, all three links are cleared. For the first object,
// wrapA clears link1, this method link3 and the base call link2, which releases up to three
// references.
bool BehaviourLink2::cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    if (id == kMsgProducerDestroyed)
        setBehaviourObject3(nullptr, nullptr);
    return BehaviourLink::cbBehaviourA(result, id, param, user);
}

bool BehaviourLink2::cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    if (id == kMsgProducerDestroyed)
        setBehaviourObject3(nullptr, nullptr);
    return BehaviourLink::cbBehaviour2A(result, id, param, user);
}

bool BehaviourLink2::cbBehaviour3A(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

bool BehaviourLink2::cbBehaviour3B(int32_t&, uint32_t, RBasic*, void*)
{
    return false;
}

bool BehaviourLink2::wrap3A(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    PRBasic<BehaviourBase> self(this);
    if (id == kMsgProducerDestroyed) {
        setBehaviourObject3(nullptr, nullptr);
        setBehaviourObject2(nullptr, nullptr);
        setBehaviourObject(nullptr, nullptr);
    }
    return cbBehaviour3A(result, id, param, user);
}

bool BehaviourLink2::wrap3B(int32_t& result, uint32_t id, RBasic* param, void* user)
{
    return cbBehaviour3B(result, id, param, user);
}
