// The behaviour framework: links and their self-references, detaching when
// a producer ends, and the walks along a chain.
#include <mediacore/BehaviourChain.h>

#include <corelib/RPostEvent.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A chain member that logs the chain traffic it sees.
class Member : public BehaviourBaseEx {
public:
    // `handles` becomes the return value of cbExternalA, with which a member reports the event as
    // handled.
    Member(std::vector<std::string>* sink, std::string tag, bool handles = false)
        : log(sink), name(std::move(tag)), handlesA(handles)
    {
    }
    bool cbExternalA(int32_t&, uint32_t id, RBasic* param, void*) override
    {
        // Left out of the log, so that the expected lists hold only the events a test sends
        // itself.
        if (id == kMsgChainPost)
            return false;
        // Logged before onCall runs, so anything the hook sets off appears after this entry.
        log->push_back(name + "a");
        if (onCall)
            onCall();
        lastParam = param;
        return handlesA;
    }
    bool cbExternalB(int32_t&, uint32_t id, RBasic*, void*) override
    {
        if (id != kMsgChainPost)
            log->push_back(name + "b");
        return false;
    }
    std::vector<std::string>* log;
    std::string name;
    bool handlesA;
    std::function<void()> onCall;
    // Holds a reference to the last parameter; the test of posted walks relies on this to count
    // who still keeps it.
    PRBasic<RBasic> lastParam;
};

// Counts its living instances in an int owned by the test, which makes the moment of destruction
// visible.
class Tracked : public RBasic {
public:
    explicit Tracked(int* alive) : counter(alive) { ++*counter; }
    ~Tracked() override { --*counter; }
    int* counter;
};

TEST(Behaviour, EachLinkHoldsItsOwnSelfReference)
{
    PRBasic<BehaviourLink2> behaviour(new BehaviourLink2);
    CBProducer p1, p2, p3;
    RBasic object;
    EXPECT_EQ(behaviour->refCount(), 1);
    behaviour->setBehaviourObject(&p1, &object);
    // One reference belongs to the local pointer and one to the link. The producer gets two
    // callbacks for each link.
    EXPECT_EQ(behaviour->refCount(), 2);
    EXPECT_EQ(p1.getList()->getCallbackCount(), 2);
    // The same link again changes nothing.
    behaviour->setBehaviourObject(&p1, &object);
    EXPECT_EQ(behaviour->refCount(), 2);
    EXPECT_EQ(p1.getList()->getCallbackCount(), 2);
    behaviour->setBehaviourObject2(&p2, &object);
    behaviour->setBehaviourObject3(&p3, &object);
    // The local pointer plus three links.
    EXPECT_EQ(behaviour->refCount(), 4);
    // Moving a link to another producer keeps its reference.
    behaviour->setBehaviourObject2(&p3, &object);
    EXPECT_EQ(behaviour->refCount(), 4);
    EXPECT_EQ(p2.getList()->getCallbackCount(), 0);
    // The second and third links now both sit on p3, with two callbacks each.
    EXPECT_EQ(p3.getList()->getCallbackCount(), 4);
    behaviour->setBehaviourObject3(nullptr, nullptr);
    behaviour->setBehaviourObject2(nullptr, nullptr);
    behaviour->setBehaviourObject(nullptr, nullptr);
    EXPECT_EQ(behaviour->refCount(), 1);
    EXPECT_EQ(p3.getList()->getCallbackCount(), 0);
}

TEST(Behaviour, TheEndOfAnyLinkedProducerDetachesEveryLink)
{
    // Ends the first, second and third producer in turn. Whichever goes, the other two links must
    // be dropped as well, leaving just the local pointer's reference.
    for (int dying = 1; dying <= 3; ++dying) {
        PRBasic<BehaviourLink2> behaviour(new BehaviourLink2);
        auto p1 = std::make_unique<CBProducer>();
        auto p2 = std::make_unique<CBProducer>();
        auto p3 = std::make_unique<CBProducer>();
        RBasic object;
        behaviour->setBehaviourObject(p1.get(), &object);
        behaviour->setBehaviourObject2(p2.get(), &object);
        behaviour->setBehaviourObject3(p3.get(), &object);
        (dying == 1 ? p1 : dying == 2 ? p2 : p3).reset();
        EXPECT_EQ(behaviour->getBehaviourProducer(), nullptr) << dying;
        EXPECT_EQ(behaviour->getBehaviourProducer2(), nullptr) << dying;
        EXPECT_EQ(behaviour->getBehaviourProducer3(), nullptr) << dying;
        EXPECT_EQ(behaviour->refCount(), 1) << dying;
    }

    // A behaviour held by its link alone goes with the producer; the end of
    // the external producer only moves the external callbacks home.
    int alive = 0;
    class Counted : public BehaviourBaseEx {
    public:
        explicit Counted(int* n) : tracked(new Tracked(n)) {}
        PRBasic<Tracked> tracked;
    };
    auto producer = std::make_unique<CBProducer>();
    auto external = std::make_unique<CBProducer>();
    RBasic object;
    // Deliberately a plain pointer: the link's self-reference is all that keeps the object alive,
    // so it must not be used after producer.reset().
    auto* counted = new Counted(&alive);
    counted->setBehaviourObject(producer.get(), &object);
    counted->setExternalObject(external.get());
    external.reset();
    EXPECT_EQ(counted->getExternalObject(), nullptr);
    // The link to `producer` still stands, so losing the external producer must not destroy the
    // object.
    EXPECT_EQ(alive, 1);
    producer.reset();
    EXPECT_EQ(alive, 0);
}

class ChainTest : public ::testing::Test {
protected:
    // Members are added in the order m0, m1, m2, which the expected lists depend on. The chain and
    // `members` refer to the same objects.
    void SetUp() override
    {
        chain = new BehaviourChain;
        for (const char* name : {"m0", "m1", "m2"}) {
            members.emplace_back(new Member(&log, name));
            chain->addBehaviour(members.back());
        }
    }
    // Clears the log first, so the result holds this walk alone.
    std::vector<std::string> walk(int32_t flags, BehaviourBaseEx* sender)
    {
        log.clear();
        int32_t result = 0;
        chain->processSendCallback(flags, sender, result, 0x1234, nullptr);
        return log;
    }
    using Lines = std::vector<std::string>;
    Lines log;
    PRBasic<BehaviourChain> chain;
    std::vector<PRBasic<Member>> members;
};

TEST_F(ChainTest, FlagsChooseWhoIsCalledAndInWhichOrder)
{
    struct Case {
        int32_t flags;
        Lines expected;
    };
    // With m1 as the sender, 0x20 selects the sender itself, 0x10 the members met before it and
    // 0x40 those met after it. 0x01 walks from the other end, so before and after swap: 0x10
    // reaches m0, but 0x11 reaches m2.
    const Case cases[] = {
        {0x20, {"m1a", "m1b"}},
        {0x50, {"m0a", "m0b", "m2a", "m2b"}},
        {0x51, {"m2a", "m2b", "m0a", "m0b"}},
        {0x10, {"m0a", "m0b"}},
        {0x11, {"m2a", "m2b"}},
        {0x40, {"m2a", "m2b"}},
        {0x41, {"m0a", "m0b"}},
        {0x70, {"m0a", "m0b", "m1a", "m1b", "m2a", "m2b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(c.flags, members[1]), c.expected) << std::hex << c.flags;
    EXPECT_EQ(chain->getBehaviourCount(), 3);
    EXPECT_EQ(members[0]->getBehaviourChain(), chain);
}

TEST_F(ChainTest, AHandlerStopsTheWalkUnlessAllAreAsked)
{
    members[0]->handlesA = true;
    // The walk stops within the member: once m0's A handler returns true, its own B handler is not
    // called either.
    EXPECT_EQ(walk(0x50, members[1]), Lines{"m0a"});
    // 0x02 carries on after a handler returned true. The brackets around Lines are needed because
    // the macro would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ(walk(0x52, members[1]), (Lines{"m0a", "m0b", "m2a", "m2b"}));

    // The chain's external object: when nobody handled it, or always.
    int externalCalls = 0;
    class External : public BehaviourBaseEx {
    public:
        explicit External(int* n) : calls(n) {}
        bool cbBehaviourA(int32_t&, uint32_t id, RBasic*, void*) override
        {
            *calls += id == 0x1234;
            return true;
        }
        int* calls;
    };
    CBProducer outside;
    RBasic object;
    PRBasic<External> listener(new External(&externalCalls));
    listener->setBehaviourObject(&outside, &object);
    chain->setExternalObject(&outside);
    // 0x04 calls the external object only if nobody handled the event. m0 handles this one, so the
    // count stays 0; the next walk, with m0 declining, raises it to 1.
    walk(0x54, members[1]);
    EXPECT_EQ(externalCalls, 0);
    members[0]->handlesA = false;
    walk(0x54, members[1]);
    EXPECT_EQ(externalCalls, 1);
    members[0]->handlesA = true;
    // 0x08 calls the external object even though m0 handles the event again, so the count goes to
    // 2.
    walk(0x58, members[1]);
    EXPECT_EQ(externalCalls, 2);
    // Drops the link's self-reference while `object` and `outside` still exist; otherwise the
    // listener would outlive its local pointer.
    listener->setBehaviourObject(nullptr, nullptr);
}

TEST_F(ChainTest, AMemberAddedDuringAWalkIsReached)
{
    PRBasic<Member> late(new Member(&log, "late"));
    members[2]->onCall = [&] {
        members[2]->onCall = nullptr;
        chain->addBehaviour(late);
    };
    // The new member joins during the A call of m2, the last one in the chain, and still gets both
    // calls. The walk must therefore look up the next member as it goes and not work from a list
    // made at the start.
    EXPECT_EQ(walk(0x50, members[1]), (Lines{"m0a", "m0b", "m2a", "m2b", "latea", "lateb"}));
}

TEST_F(ChainTest, PostedWalksKeepSenderAndParameterAlive)
{
    int alive = 0;
    BehaviourBaseEx* sender = members[1];
    sender->postChainCallback(0x1234, new Tracked(&alive), 0x50);
    // No local pointer holds the parameter, so the posted event has to.
    EXPECT_EQ(alive, 1);
    const int32_t senderRefs = sender->refCount();
    // Gives up the fixture's reference to m1 while its event is still waiting. From here on
    // members[1] is m2.
    members.erase(members.begin() + 1);
    EXPECT_EQ(sender->refCount(), senderRefs - 1);
    log.clear();
    globalPostEvents.processAll();
    // 0x50 leaves out the sender, so only m0 and m2 were called and stored the parameter. Those
    // are the two references released below.
    EXPECT_EQ(log, (Lines{"m0a", "m0b", "m2a", "m2b"}));
    EXPECT_EQ(alive, 1);  // the members keep the last parameter
    members[0]->lastParam = nullptr;
    members[1]->lastParam = nullptr;
    EXPECT_EQ(alive, 0);

    // Sent to the external object, a member's event reaches every member's
    // external handlers (negative priorities file the newest first).
    log.clear();
    int32_t result = 0;
    members[0]->sendExternalCallback(result, 0x1234, nullptr);
    // m1 is still reached although `members` no longer holds it, because it is still in the chain.
    // The sender m0 gets its own event too. The A handlers run newest first, the B handlers oldest
    // first.
    EXPECT_EQ(log, (Lines{"m2a", "m1a", "m0a", "m0b", "m1b", "m2b"}));
}

} // namespace
