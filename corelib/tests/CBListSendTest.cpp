// What a send sees while callbacks change under it, for member callbacks and
// for callbacks of other kinds.
#include "EventTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using eventtest::Listener;

namespace {

using Log = std::vector<std::string>;

// A callback changes another one (or itself) during a plain send and during
// a snapshot send; the change counts at once, so a callback later in the
// list sees it in the same send and one already called sees it next time.
TEST(CBListSend, EnabledAndFlagsChangedMidSendCountAtOnce)
{
    enum Target { kEarlier, kSelf, kLater };
    struct Case {
        const char* what;
        Target target;
        int32_t enabledBefore, flagsBefore;
        bool handles;
        std::function<void(RCallback*)> change;
        Log first, second;
    };
    const auto disable = [](RCallback* c) { c->setEnabled(0); };
    const auto enable = [](RCallback* c) { c->setEnabled(1); };
    const auto flag = [](RCallback* c) { c->setFlags(RCallback::kCallAfterHandled); };
    const auto unflag = [](RCallback* c) { c->setFlags(0); };
    const Case cases[] = {
        {"a later one disabled", kLater, -1, 0, false, disable, {"earlier", "changer"}, {"earlier", "changer"}},
        {"a later one enabled", kLater, 0, 0, false, enable, {"earlier", "changer", "later"},
         {"earlier", "changer", "later"}},
        {"a later one flagged after the event was handled", kLater, -1, 0, true, flag, {"earlier", "changer", "later"},
         {"earlier", "changer", "later"}},
        {"a later one unflagged", kLater, -1, RCallback::kCallAfterHandled, true, unflag, {"earlier", "changer"},
         {"earlier", "changer"}},
        {"an earlier one disabled", kEarlier, -1, 0, false, disable, {"earlier", "changer", "later"},
         {"changer", "later"}},
        {"itself disabled", kSelf, -1, 0, false, disable, {"earlier", "changer", "later"}, {"earlier", "later"}},
    };
    for (const bool snapshot : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (snapshot ? ", snapshot send" : ", plain send"));
            Log log;
            CBProducer producer;
            Listener owner(&log);
            RCallback* earlier = owner.attach(producer, "earlier", -1);
            RCallback* changer = owner.attach(producer, "changer", 0);
            RCallback* later = owner.attach(producer, "later", 1);
            RCallback* target = c.target == kEarlier ? earlier : c.target == kSelf ? changer : later;
            target->setEnabled(c.enabledBefore);
            target->setFlags(c.flagsBefore);
            bool changed = false;
            owner.onCall = [&](int32_t&, uint32_t, RBasic*, const char* name) {
                const bool isChanger = std::string(name) == "changer";
                if (isChanger && !changed) {
                    changed = true;
                    c.change(target);
                }
                return isChanger && c.handles;
            };
            const auto send = [&] {
                log.clear();
                int32_t result = 0;
                producer.sendCallbackEx(result, 1, nullptr, snapshot);
                for (std::string& entry : log)
                    entry.resize(entry.find(':'));
                return log;
            };
            EXPECT_EQ(send(), c.first);
            EXPECT_EQ(send(), c.second);
        }
    }
}

// A callback taken out and put back during a send is filed anew with what it
// says then, and the send goes on from the index it reached.
TEST(CBListSend, RemovedAndReinsertedMidSend)
{
    struct Case {
        const char* what;
        bool self;
        bool disableBeforeReinsert;
        Log expected;
    };
    const Case cases[] = {
        // [first, mover, second]: the mover goes to the end of its
        // priority, so "second" moves to index 1, which the loop has passed.
        {"itself", true, false, {"first", "mover", "mover"}},
        {"itself, disabled meanwhile", true, true, {"first", "mover"}},
        // [first, mover, second]: "second" is put back behind itself.
        {"a later one", false, false, {"first", "mover", "second"}},
        {"a later one, disabled meanwhile", false, true, {"first", "mover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        CBProducer producer;
        Listener owner(&log);
        owner.attach(producer, "first", 0);
        RCallback* mover = owner.attach(producer, "mover", 0);
        RCallback* second = owner.attach(producer, "second", 0);
        RCallback* moved = c.self ? mover : second;
        bool done = false;
        owner.onCall = [&](int32_t&, uint32_t, RBasic*, const char* name) {
            if (!done && std::string(name) == "mover") {
                done = true;
                PRBasic<RCallback> hold(moved);
                moved->remove();
                if (c.disableBeforeReinsert)
                    moved->setEnabled(0);
                producer.addCallback(moved);
            }
            return false;
        };
        int32_t result = 0;
        producer.sendCallback(result, 1, nullptr);
        for (std::string& entry : log)
            entry.resize(entry.find(':'));
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(producer.getList()->getCallbackCount(), 3);
    }
}

// A callback whose call removes it, so that it is deleted, during a plain
// send: the send reads nothing of it afterwards (the sanitizer build checks)
// and goes on from the index reached, where the next callback now stands.
TEST(CBListSend, CallbackDeletedByItsOwnCallDuringAPlainSend)
{
    Log log;
    CBProducer producer;
    Listener owner(&log), remover(&log);
    RCallback* self = nullptr;
    int deletedAt = -1;
    remover.onCall = [&](int32_t&, uint32_t, RBasic*, const char*) {
        EXPECT_EQ(self->refCount(), 2);
        self->remove();
        deletedAt = static_cast<int>(log.size());
        return false;
    };
    self = eventtest::attachAroundRemover(producer, owner, remover);
    int32_t result = 0;
    producer.sendCallback(result, 7, nullptr);
    EXPECT_EQ(deletedAt, 2);
    EXPECT_EQ(log, (Log{"first:7", "remover:7", "third:7"}));
    EXPECT_EQ(remover.getLinkCount(), 0);
    log.clear();
    producer.sendCallback(result, 8, nullptr);
    EXPECT_EQ(log, (Log{"first:8", "second:8", "third:8"}));
}

// Callbacks other than members of an RBasic: a callback class of its own,
// and a member of an object that is no RBasic and names its Linkable. Both
// keep order, enabled word and flags like any other, and the member lands on
// the object moved by the adjustment.
struct Counted : RCallback {
    Counted(Linkable* owner, Log* log, const char* name, int32_t priority) : log(log), name(name)
    {
        setup(owner, nullptr, priority, 0, -1);
    }
    bool call(int32_t&, uint32_t message, RBasic*) override
    {
        log->push_back(std::string(name) + ":" + std::to_string(message));
        return false;
    }
    Log* log;
    const char* name;
};

struct Plain {
    bool cb(int32_t&, uint32_t message, RBasic*, void* user)
    {
        log->push_back(std::string(static_cast<const char*>(user)) + ":" + std::to_string(message) + "@" + tag);
        return handles;
    }
    Linkable* getLinkable() { return &links; }
    Log* log = nullptr;
    const char* tag = "";
    bool handles = false;
    Linkable links;
};

TEST(CBListSend, CallbacksCalledThroughCallBehaveAlike)
{
    Log log;
    CBProducer producer;
    Listener member(&log);
    Plain plain[2];
    plain[0].log = plain[1].log = &log;
    plain[0].tag = "first";
    plain[1].tag = "second";
    plain[0].handles = plain[1].handles = true;
    const auto offset = static_cast<int32_t>(reinterpret_cast<char*>(&plain[1]) - reinterpret_cast<char*>(&plain[0]));
    Linkable ownerOfCounted;
    RCallback* counted = new Counted(&ownerOfCounted, &log, "counted", 1);
    producer.addCallback(counted);
    producer.addCallback(RMemberCallback<Plain>::create(&plain[0], &Plain::cb, 0, const_cast<char*>("plain"), -1,
                                                        0, -1));
    RCallback* adjusted = RMemberCallback<Plain>::create(&plain[0], &Plain::cb, offset, const_cast<char*>("moved"),
                                                         2, RCallback::kCallAfterHandled, -1);
    producer.addCallback(adjusted);
    member.attach(producer, "member", 0);
    int32_t result = 0;
    EXPECT_TRUE(producer.sendCallback(result, 1, nullptr));
    EXPECT_EQ(log, (Log{"plain:1@first", "moved:1@second"})) << "handled first: only the flagged one follows";

    log.clear();
    plain[0].handles = false;
    counted->setFlags(RCallback::kCallAfterHandled);
    adjusted->setEnabled(0);
    EXPECT_FALSE(producer.sendCallback(result, 2, nullptr));
    EXPECT_EQ(log, (Log{"plain:2@first", "member:2", "counted:2"}));

    log.clear();
    EXPECT_TRUE(adjusted->call(result, 3, nullptr));
    EXPECT_EQ(log, (Log{"moved:3@second"})) << "called directly, the same object";
    EXPECT_EQ(plain[0].links.getLinkCount(), 2);
}

// A member of an RBasic, called by a send, reaches the object the adjustment
// names with the callback's user value, as call() does.
TEST(CBListSend, DirectMemberCallLandsOnTheAdjustedObject)
{
    Log first, second;
    struct Pair {
        Listener a, b;
    } pair{Listener(&first), Listener(&second)};
    pair.b.handles = true;
    const auto offset = static_cast<int32_t>(reinterpret_cast<char*>(&pair.b) - reinterpret_cast<char*>(&pair.a));
    CBProducer producer;
    RCallback* moved = RMemberCallback<Listener>::create(&pair.a, &Listener::cb, offset, const_cast<char*>("moved"),
                                                         0, 0, -1);
    producer.addCallback(moved);
    int32_t result = 0;
    producer.sendCallback(result, 5, nullptr);
    EXPECT_TRUE(moved->call(result, 6, nullptr));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (Log{"moved:5", "moved:6"}));
    EXPECT_EQ(pair.a.getLinkCount(), 1) << "owned by the object named, not the one reached";
}

// Random changes on two lists against a model of what each list holds: every
// send calls exactly the callbacks the model says, in its order. The lists
// grow well past a few entries and shrink again.
TEST(CBListSend, RandomChangesMatchAModelOfTheLists)
{
    struct Model {
        int id;
        int32_t priority, enabled, flags;
    };
    constexpr int kCallbacks = 48;
    std::mt19937 random(20270101);
    Log log;
    CBProducer producers[2];
    std::vector<Model> models[2];
    Listener owner(&log);
    std::vector<std::string> names;
    for (int i = 0; i < kCallbacks; ++i)
        names.push_back("c" + std::to_string(i));
    std::vector<bool> handles(kCallbacks);
    owner.onCall = [&](int32_t&, uint32_t, RBasic*, const char* name) { return bool(handles[std::stoul(name + 1)]); };
    std::vector<PRBasic<RCallback>> callbacks;
    std::vector<int> listOf(kCallbacks, -1);
    for (int i = 0; i < kCallbacks; ++i)
        callbacks.emplace_back(RMemberCallback<Listener>::create(&owner, &Listener::cb, 0,
                                                                 const_cast<char*>(names[i].c_str()),
                                                                 int32_t(random() % 7) - 3, 0, -1));
    const auto modelOf = [&](int i) -> Model* {
        if (listOf[i] < 0)
            return nullptr;
        for (Model& m : models[listOf[i]])
            if (m.id == i)
                return &m;
        return nullptr;
    };
    const auto takeOut = [&](int i) {
        if (listOf[i] < 0)
            return;
        std::vector<Model>& list = models[listOf[i]];
        list.erase(std::find_if(list.begin(), list.end(), [i](const Model& m) { return m.id == i; }));
        listOf[i] = -1;
    };
    for (int step = 0; step < 4000; ++step) {
        const int i = int(random() % kCallbacks);
        RCallback* callback = callbacks[i];
        switch (random() % 6) {
        case 0:
        case 1: {
            const int target = int(random() % 2);
            takeOut(i);
            producers[target].addCallback(callback);
            std::vector<Model>& list = models[target];
            const int32_t p = callback->getPriority();
            const auto at = std::find_if(list.begin(), list.end(), [p](const Model& m) {
                return p < 0 ? m.priority >= p : m.priority > p;
            });
            list.insert(at, Model{i, p, callback->getEnabled(), callback->getFlags()});
            listOf[i] = target;
            break;
        }
        case 2:
            takeOut(i);
            callback->remove();
            break;
        case 3: {
            const int32_t enabled = int32_t(random() % 3) - 1;
            callback->setEnabled(enabled);
            if (Model* m = modelOf(i))
                m->enabled = enabled;
            break;
        }
        case 4: {
            const int32_t flags = int32_t(random() % 2) * RCallback::kCallAfterHandled;
            callback->setFlags(flags);
            if (Model* m = modelOf(i))
                m->flags = flags;
            break;
        }
        default:
            handles[i] = !handles[i];
            break;
        }
        const int sent = int(random() % 2);
        Log expected;
        bool handled = false;
        for (const Model& m : models[sent]) {
            if (m.enabled != 0 && (!handled || (m.flags & RCallback::kCallAfterHandled))) {
                expected.push_back(names[m.id] + ":" + std::to_string(step));
                handled |= handles[m.id];
            }
        }
        log.clear();
        int32_t result = 0;
        EXPECT_EQ(producers[sent].sendCallback(result, uint32_t(step), nullptr), handled);
        ASSERT_EQ(log, expected) << "step " << step;
        ASSERT_EQ(producers[sent].getList()->getCallbackCount(), int32_t(models[sent].size()));
        for (size_t k = 0; k < models[sent].size(); ++k)
            ASSERT_EQ(producers[sent].getList()->getCallback(int32_t(k)), static_cast<RCallback*>(callbacks[models[sent][k].id]));
    }
}

} // namespace
