// Behaviours add conduct to objects they do not own by hooking two callbacks
// on each object's producer: A before the object's own handlers (priority
// -10), B after them (+10). BehaviourBase links one object, BehaviourBaseEx
// adds a producer of its own, an external producer its external callbacks
// hang on, and membership in a BehaviourChain; BehaviourLink links a second
// object and BehaviourLink2 a third. While a link holds a producer the
// behaviour holds a reference on itself for that link; the destruction of
// any linked producer detaches every link. Behaviours are made by the host
// and belong to the thread that owns the producers they hook.
#pragma once

#include <corelib/CBProducer.h>
#include <corelib/Link.h>
#include <corelib/RBasic.h>
#include <corelib/RCallback.h>

#include <cstdint>

class BehaviourChain;

class BehaviourBase : public RBasic {
public:
    BehaviourBase();
    ~BehaviourBase() override;

    int32_t getCID() const override { return 4193; }
    Linkable* getLinkable() { return &linkable; }

    // Links (or with null, null unlinks) the behaviour object.
    void setBehaviourObject(CBProducer* producer, RBasic* object);
    CBProducer* getBehaviourProducer() const { return link1.producer; }
    RBasic* getBehaviourObject() const { return link1.object; }

    bool sendObjectCallback(int32_t& result, uint32_t id, RBasic* param);
    void postObjectCallback(uint32_t id, RBasic* param);

    // The handlers; the defaults answer false and leave the result alone.
    virtual bool cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user);
    virtual bool cbBehaviourB(int32_t& result, uint32_t id, RBasic* param, void* user);
    virtual void behaviourObjectChanged() {}

protected:
    // One linked object: its producer, the object, and the two callbacks.
    struct ObjectLink {
        CBProducer* producer = nullptr;
        RBasic* object = nullptr;
        PRBasic<RCallback> a;
        PRBasic<RCallback> b;
    };

    // Moves the link's callbacks to the new producer, tells `changed`, and
    // takes or drops the link's self-reference (dropping it last: it may
    // delete the behaviour).
    void relink(ObjectLink& link, CBProducer* producer, RBasic* object, void (BehaviourBase::*changed)());
    static bool send(const ObjectLink& link, int32_t& result, uint32_t id, RBasic* param);
    static void post(const ObjectLink& link, uint32_t id, RBasic* param);

private:
    bool wrapA(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool wrapB(int32_t& result, uint32_t id, RBasic* param, void* user);

    Linkable linkable;
    ObjectLink link1;
};

class BehaviourBaseEx : public BehaviourBase {
public:
    BehaviourBaseEx();
    ~BehaviourBaseEx() override;

    int32_t getCID() const override { return 4194; }

    // The producer the external callbacks hang on; null puts them on the
    // behaviour's own producer.
    void setExternalObject(CBProducer* producer);
    CBProducer* getExternalObject() const { return external; }
    void setBehaviourChain(BehaviourChain* value) { chain = value; }
    BehaviourChain* getBehaviourChain() const { return chain; }
    CBProducer& getOwnProducer() { return own; }

    bool sendExternalCallback(int32_t& result, uint32_t id, RBasic* param);
    void postExternalCallback(uint32_t id, RBasic* param);
    // Along the chain by its flags, or to the external object outside one.
    bool sendChainCallback(int32_t& result, uint32_t id, PRBasic<RBasic> param, int32_t flags);
    void postChainCallback(uint32_t id, PRBasic<RBasic> param, int32_t flags);

    virtual bool cbExternalA(int32_t& result, uint32_t id, RBasic* param, void* user);
    virtual bool cbExternalB(int32_t& result, uint32_t id, RBasic* param, void* user);
    virtual void externalObjectChanged() {}

private:
    bool wrapExternalA(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool wrapExternalB(int32_t& result, uint32_t id, RBasic* param, void* user);
    CBProducer& externalTarget() { return external ? *external : own; }

    CBProducer own;
    CBProducer* external = nullptr;
    PRBasic<RCallback> externalA;
    PRBasic<RCallback> externalB;
    BehaviourChain* chain = nullptr;
};

class BehaviourLink : public BehaviourBaseEx {
public:
    BehaviourLink();

    int32_t getCID() const override { return 4195; }

    void setBehaviourObject2(CBProducer* producer, RBasic* object);
    CBProducer* getBehaviourProducer2() const { return link2.producer; }
    RBasic* getBehaviourObject2() const { return link2.object; }
    bool sendObject2Callback(int32_t& result, uint32_t id, RBasic* param);
    void postObject2Callback(uint32_t id, RBasic* param);

    // On the producer's end, object 2 is unlinked too.
    bool cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    virtual bool cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user);
    virtual bool cbBehaviour2B(int32_t& result, uint32_t id, RBasic* param, void* user);
    virtual void behaviourObject2Changed() {}

private:
    bool wrap2A(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool wrap2B(int32_t& result, uint32_t id, RBasic* param, void* user);

    ObjectLink link2;
};

class BehaviourLink2 : public BehaviourLink {
public:
    BehaviourLink2();

    int32_t getCID() const override { return 4196; }

    void setBehaviourObject3(CBProducer* producer, RBasic* object);
    CBProducer* getBehaviourProducer3() const { return link3.producer; }
    RBasic* getBehaviourObject3() const { return link3.object; }
    bool sendObject3Callback(int32_t& result, uint32_t id, RBasic* param);
    void postObject3Callback(uint32_t id, RBasic* param);

    // On a producer's end, object 3 is unlinked first.
    bool cbBehaviourA(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    bool cbBehaviour2A(int32_t& result, uint32_t id, RBasic* param, void* user) override;
    virtual bool cbBehaviour3A(int32_t& result, uint32_t id, RBasic* param, void* user);
    virtual bool cbBehaviour3B(int32_t& result, uint32_t id, RBasic* param, void* user);
    virtual void behaviourObject3Changed() {}

private:
    bool wrap3A(int32_t& result, uint32_t id, RBasic* param, void* user);
    bool wrap3B(int32_t& result, uint32_t id, RBasic* param, void* user);

    ObjectLink link3;
};
