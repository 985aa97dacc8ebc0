/*
 * Checks how a CBProducer orders its callbacks, sends messages through them and lets them go. The
 * tests attach Listener callbacks, send a message number and compare a log of "name:message"
 * entries, or read reference counts. An attached callback is held from two ends, the producer's
 * list and its owner; remove(), or the destruction of either end, cuts both links. A plain send
 * walks the live list by index, while sendCallbackEx() with true as its last argument walks a
 * snapshot, and the closing tests show how changes made by a callback affect the two.
 */
#include "EventTestSupport.h"

#include <corelib/RPostEvent.h>

#include <gtest/gtest.h>

#include <memory>

using eventtest::Listener;
using eventtest::Param;

namespace {

using Log = std::vector<std::string>;

// Ties depend on the sign: a negative priority goes in front of its equals, zero or more goes
// behind them. So minus5B, added after minus5A, runs before it, while zeroB runs after zeroA.
TEST(CBProducer, PriorityOrderAndTiesByAdditionOrder)
{
    Log log;
    CBProducer producer;
    Listener owner(&log);
    owner.attach(producer, "zeroA", 0);
    owner.attach(producer, "minus5A", -5);
    owner.attach(producer, "ten", 10);
    owner.attach(producer, "zeroB", 0);
    owner.attach(producer, "minus5B", -5);
    owner.attach(producer, "minus10", -10);
    int32_t result = 0;
    EXPECT_FALSE(producer.sendCallback(result, 1, nullptr));
    EXPECT_EQ(log, (Log{"minus10:1", "minus5B:1", "minus5A:1", "zeroA:1", "zeroB:1", "ten:1"}));
}

TEST(CBProducer, AttachedCallbackHasOneReferencePerEnd)
{
    CBProducer producer;
    Listener owner;
    RCallback* callback = owner.attach(producer, "a");
    // One reference belongs to the producer's list and one to the owner, so the raw pointer is
    // good as long as either link stands.
    EXPECT_EQ(callback->refCount(), 2);
    EXPECT_EQ(callback->getList(), producer.getList());
    EXPECT_EQ(callback->getOwner(), static_cast<Linkable*>(&owner));
}

TEST(CBProducer, HandledEventSkipsLaterCallbacksUnlessFlagged)
{
    Log log;
    CBProducer producer;
    Listener handler(&log), observer(&log);
    handler.handles = true;
    observer.attach(producer, "before", -1);
    handler.attach(producer, "handler", 0);
    observer.attach(producer, "skipped", 1);
    observer.attach(producer, "flagged", 2, RCallback::kCallAfterHandled);
    observer.attach(producer, "skipped2", 3);
    int32_t result = 0;
    // The handler returns true at priority 0, and from there on only flagged callbacks run. The
    // flagged one returns false, which does not undo the handled result.
    EXPECT_TRUE(producer.sendCallback(result, 9, nullptr));
    EXPECT_EQ(log, (Log{"before:9", "handler:9", "flagged:9"}));
}

TEST(CBProducer, DisabledCallbackIsNeverCalled)
{
    Log log;
    CBProducer producer;
    Listener owner(&log);
    // The last argument is the enabled word. Zero keeps the callback from running even though
    // kCallAfterHandled is set, in both kinds of send.
    RCallback* disabled = owner.attach(producer, "off", 0, RCallback::kCallAfterHandled, 0);
    owner.attach(producer, "on");
    int32_t result = 0;
    producer.sendCallback(result, 1, nullptr);
    producer.sendCallbackEx(result, 2, nullptr, true);
    EXPECT_EQ(log, (Log{"on:1", "on:2"}));
    disabled->setEnabled(1);
    producer.sendCallback(result, 3, nullptr);
    EXPECT_EQ(log.back(), "on:3");
    // A disabled callback keeps its place in the list: "off" was attached first at the same
    // priority, so once enabled it runs ahead of "on".
    EXPECT_EQ(log[log.size() - 2], "off:3");
}

TEST(CBProducer, ResultSlotIsPassedThrough)
{
    CBProducer producer;
    Listener owner;
    owner.onCall = [](int32_t& result, uint32_t, RBasic*, const char*) { result += 5; return false; };
    owner.attach(producer, "a");
    owner.attach(producer, "b");
    int32_t result = 1;
    producer.sendCallback(result, 1, nullptr);
    // Both callbacks add to the same slot, which the send neither resets nor copies between them:
    // 1 + 5 + 5 = 11.
    EXPECT_EQ(result, 11);
}

TEST(CBProducer, ParamWithoutHolderIsDeletedAfterTheSend)
{
    int deletions = 0;
    CBProducer producer;
    Listener owner;
    int32_t countDuringSend = 0;
    int deletionsDuringSend = -1;
    owner.onCall = [&](int32_t&, uint32_t, RBasic* param, const char*) {
        countDuringSend = param->refCount();
        deletionsDuringSend = deletions;
        return true;
    };
    owner.attach(producer, "a");
    int32_t result = 0;
    // The new Param arrives with no reference. The send takes one, seen as a count of 1 in the
    // callback, and dropping it afterwards deletes the object, so a caller who needs the parameter
    // later must hold it first.
    EXPECT_TRUE(producer.sendCallback(result, 1, new Param(&deletions)));
    EXPECT_EQ(countDuringSend, 1);
    EXPECT_EQ(deletionsDuringSend, 0);
    EXPECT_EQ(deletions, 1);

    PRBasic<Param> held(new Param(&deletions));
    producer.sendCallback(result, 1, held);
    // One reference from held and one from the send; after the send the count is back to 1 and the
    // object lives on.
    EXPECT_EQ(countDuringSend, 2);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(held->refCount(), 1);
}

TEST(CBProducer, CallbackWithoutObjectIsRefused)
{
    CBProducer producer;
    RCallback* orphan = RMemberCallback<Listener>::create(nullptr, &Listener::cb, 0, nullptr, 0, 0, -1);
    // Without this reference the refusal would delete the callback, and the checks below would
    // read freed memory.
    PRBasic<RCallback> held(orphan);
    producer.addCallback(orphan);
    EXPECT_EQ(producer.getList()->getCallbackCount(), 0);
    EXPECT_EQ(orphan->getList(), nullptr);
    EXPECT_EQ(orphan->refCount(), 1);
    int32_t result = 0;
    // With no object to call, a direct call reports the event as not handled.
    EXPECT_FALSE(orphan->call(result, 1, nullptr));

    // One that nobody holds is simply deleted (the sanitizer build sees a leak otherwise).
    producer.addCallback(RMemberCallback<Listener>::create(nullptr, &Listener::cb));
    EXPECT_EQ(producer.getList()->getCallbackCount(), 0);
}

TEST(CBProducer, RemoveAndReAddMovesBetweenProducers)
{
    Log log;
    CBProducer first, second;
    Listener owner(&log);
    RCallback* callback = owner.attach(first, "a");
    // remove() drops the references of both ends, so this one keeps the callback readable
    // afterwards.
    PRBasic<RCallback> held(callback);
    // A callback is in one list at a time, so adding it here takes it out of the first producer.
    // The count of 3 is made up of held, the second list and the owner.
    second.addCallback(callback);
    EXPECT_EQ(first.getList()->getCallbackCount(), 0);
    EXPECT_EQ(second.getList()->getCallbackCount(), 1);
    EXPECT_EQ(callback->refCount(), 3);
    callback->remove();
    EXPECT_EQ(callback->getList(), nullptr);
    EXPECT_EQ(callback->refCount(), 1);
    EXPECT_EQ(owner.getLinkCount(), 0);
    // Removing a callback that is already unlinked is allowed.
    callback->remove();
    int32_t result = 0;
    second.sendCallback(result, 1, nullptr);
    EXPECT_TRUE(log.empty());
}

// Every change of a list's callbacks moves its change count and calls its
// watcher once, and nothing else does: sends, refused callbacks and removing
// a stranger leave both.
TEST(CBProducer, ChangeCountMovesWithEveryAdditionAndRemoval)
{
    // The watches outlive the producers, which clear their lists at the end.
    struct Watch {
        const CBList* list = nullptr;
        uint64_t calls = 0;
        // Stored by the watcher to show when it runs: if it were called before the count moved,
        // this would hold the older number.
        uint64_t countAtLastCall = 0;
    } watchA, watchB;
    CBProducer first, second;
    const CBList& a = *first.getList();
    const CBList& b = *second.getList();
    watchA.list = &a;
    watchB.list = &b;
    Listener owner;
    uint64_t seenA = a.getChangeCount();
    uint64_t seenB = b.getChangeCount();
    // Captures nothing; the watch to update arrives through the context pointer given to
    // setChangeWatcher().
    const auto watcher = [](void* context) {
        auto* watch = static_cast<Watch*>(context);
        ++watch->calls;
        watch->countAtLastCall = watch->list->getChangeCount();
    };
    first.getList()->setChangeWatcher(watcher, &watchA);
    second.getList()->setChangeWatcher(watcher, &watchB);
    // Tells whether the list changed since the previous call for it and then moves seen forward.
    // This is why some calls below ignore the result: they take in the additions just made, so
    // that the next check covers a single action.
    const auto moved = [&](const CBList& list, uint64_t& seen) {
        const Watch& watch = &list == &a ? watchA : watchB;
        const bool changed = list.getChangeCount() != seen;
        // The totals can be compared directly because the watcher was set before the first change,
        // with the count still at 0.
        EXPECT_EQ(watch.calls, list.getChangeCount()) << "one call per move";
        if (changed) {
            EXPECT_EQ(watch.countAtLastCall, list.getChangeCount()) << "called after the move";
        }
        seen = list.getChangeCount();
        return changed;
    };
    RCallback* callback = owner.attach(first, "a");
    PRBasic<RCallback> held(callback);
    EXPECT_TRUE(moved(a, seenA)) << "added";
    int32_t result = 0;
    first.sendCallback(result, 1, nullptr);
    first.sendCallbackEx(result, 2, nullptr, true);
    EXPECT_FALSE(moved(a, seenA)) << "sent";
    // The callback is in the first list, so the second must leave it alone and not count a change.
    second.getList()->removeCallback(callback);
    first.addCallback(RMemberCallback<Listener>::create(nullptr, &Listener::cb));
    // When a has not moved, || goes on to evaluate the call for b, so both lists are checked.
    EXPECT_FALSE(moved(a, seenA) || moved(b, seenB)) << "a stranger removed, an orphan refused";
    // One call changes two lists: a removal from the first and an addition to the second.
    second.addCallback(callback);
    EXPECT_TRUE(moved(a, seenA)) << "moved away";
    EXPECT_TRUE(moved(b, seenB)) << "moved in";
    callback->remove();
    EXPECT_TRUE(moved(b, seenB)) << "removed";
    owner.attach(second, "b");
    owner.attach(second, "c");
    moved(b, seenB);
    owner.removeAllLinks();
    EXPECT_TRUE(moved(b, seenB)) << "the owner let them go";
    owner.attach(second, "d");
    moved(b, seenB);
    second.getList()->removeAllCallbacks();
    EXPECT_TRUE(moved(b, seenB)) << "all removed";
    second.getList()->setChangeWatcher(nullptr, nullptr);
    owner.attach(second, "e");
    // The addition of "e" moved the count without a call, which leaves the calls exactly one
    // behind.
    EXPECT_EQ(watchB.calls, b.getChangeCount() - 1) << "the watch ended";
}

TEST(CBProducer, DestroyedOwnerLeavesEveryProducer)
{
    Log log;
    CBProducer first, second;
    {
        // The end of this scope destroys the owner, which must take its callbacks out of both
        // lists; one left behind would be called on a dead object.
        Listener owner(&log);
        owner.attach(first, "a");
        owner.attach(second, "b");
        owner.attach(second, "c");
    }
    EXPECT_EQ(first.getList()->getCallbackCount(), 0);
    EXPECT_EQ(second.getList()->getCallbackCount(), 0);
    int32_t result = 0;
    first.sendCallback(result, 1, nullptr);
    second.sendCallback(result, 1, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST(CBProducer, DestroyedProducerSendsItsLastMessageAndCutsTheCallbacks)
{
    Log log;
    Listener owner(&log);
    {
        CBProducer producer;
        owner.attach(producer, "a");
        owner.attach(producer, "b");
        EXPECT_EQ(owner.getLinkCount(), 2);
    }
    // The test sends nothing itself: the producer's destructor sends message 184549376 while the
    // callbacks are still linked, and cuts the links after that.
    EXPECT_EQ(log, (Log{"a:184549376", "b:184549376"}));
    EXPECT_EQ(owner.getLinkCount(), 0);
}

TEST(CBProducer, CallbackDestroyingItsProducerEndsTheSend)
{
    Log log;
    auto producer = std::make_unique<CBProducer>();
    Listener killer(&log), after(&log);
    killer.onCall = [&](int32_t&, uint32_t message, RBasic*, const char*) {
        // Destroying the producer sends another message, which comes back into this lambda; the
        // test on the number limits the reset to the message sent by hand.
        if (message == 1)
            producer.reset();
        return false;
    };
    after.attach(*producer, "before", -1);
    killer.attach(*producer, "killer", 0);
    after.attach(*producer, "after", 1);
    int32_t result = 0;
    producer->sendCallback(result, 1, nullptr);
    EXPECT_EQ(producer, nullptr);
    // The destructor's message runs nested inside the call for message 1 and reaches all three
    // callbacks. Back in the outer send the producer is gone, so the send stops and "after:1"
    // never appears.
    EXPECT_EQ(log, (Log{"before:1", "killer:1", "before:184549376", "killer:184549376", "after:184549376"}));
    EXPECT_EQ(after.getLinkCount(), 0);
    EXPECT_EQ(killer.getLinkCount(), 0);
}

TEST(CBProducer, CallbackRemovingItselfDuringASnapshotSendStaysAliveAndOthersRun)
{
    Log log;
    CBProducer producer;
    Listener owner(&log);
    RCallback* self = nullptr;
    Listener remover(&log);
    remover.onCall = [&](int32_t&, uint32_t, RBasic*, const char*) {
        // The list, the owner and the snapshot hold one reference each. remove() drops the first
        // two, and the third keeps the callback alive until its call has returned.
        EXPECT_EQ(self->refCount(), 3);
        self->remove();
        EXPECT_EQ(self->refCount(), 1) << "only the snapshot holds it now";
        return false;
    };
    self = eventtest::attachAroundRemover(producer, owner, remover);
    int32_t result = 0;
    producer.sendCallbackEx(result, 4, nullptr, true);
    // "second" runs here because the snapshot does not shift; in a plain send it would move down
    // to the index just handled and be passed over.
    EXPECT_EQ(log, (Log{"first:4", "remover:4", "second:4", "third:4"}));
    EXPECT_EQ(producer.getList()->getCallbackCount(), 3);
}

TEST(CBProducer, ACallbackTakenOutDuringASnapshotSendIsNotCalled)
{
    Log log;
    CBProducer producer;
    Listener owner(&log);
    Listener remover(&log);
    RCallback* later = nullptr;
    remover.onCall = [&](int32_t&, uint32_t, RBasic*, const char*) {
        // The snapshot still holds "later", so being alive is not enough for a call: a callback
        // that has left the list by its turn is skipped, and the send goes on to "last".
        later->remove();
        return false;
    };
    remover.attach(producer, "remover", 0);
    later = owner.attach(producer, "later", 1);
    owner.attach(producer, "last", 2);
    int32_t result = 0;
    producer.sendCallbackEx(result, 4, nullptr, true);
    EXPECT_EQ(log, (Log{"remover:4", "last:4"}));
}

TEST(CBProducer, ChangesDuringAPlainSendTakeEffectAtTheIndexReached)
{
    Log log;
    CBProducer producer;
    Listener owner(&log), adder(&log);
    bool added = false;
    adder.onCall = [&](int32_t&, uint32_t, RBasic*, const char*) {
        // The adder is reached twice in this send. Without the flag it would insert another
        // "early" each time, push itself one index further and be called again without end.
        if (!added) {
            added = true;
            // "late" lands behind the current index and is still called in this send, while
            // "early" lands in front of it and has to wait for the next one.
            owner.attach(producer, "late", 5);
            owner.attach(producer, "early", -5);
        }
        return false;
    };
    adder.attach(producer, "adder", 0);
    int32_t result = 0;
    producer.sendCallback(result, 1, nullptr);
    // "early" was inserted before the current index, shifting "adder" to
    // index 1, which the loop then reaches again.
    EXPECT_EQ(log, (Log{"adder:1", "adder:1", "late:1"}));
}

} // namespace
