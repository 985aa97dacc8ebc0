// The layer base and the layer group: values, hit tests, order, movements,
// event fan-out and what removal leaves dirty.
#include "LayerTestSupport.h"

#include <mediacore/FocusNotify.h>
#include <testsupport/ExitStatus.h>

#include <corelib/RCallback.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace {

// A layer that covers everything, logs the events it gets, runs a hook on
// its first one, and says when it is deleted.
class ProbeLayer : public RLayer {
public:
    ProbeLayer(std::vector<std::string>* sink, std::string tag, uint32_t handles = 0xFFFFFFFF,
               bool* deleted = nullptr)
        : log(sink), name(std::move(tag)), handled(handles), gone(deleted)
    {
        getProducer().addCallback(RMemberCallback<ProbeLayer>::create(this, &ProbeLayer::cb, nullptr, 5, 0, -1));
        everywhere.set(MSRect(-1000, -1000, 1000, 1000));
    }
    ~ProbeLayer() override
    {
        if (gone)
            *gone = true;
    }
    RRegion& getCoverage() override { return everywhere; }
    std::function<void()> hook;

private:
    bool cb(int32_t& result, uint32_t id, RBasic* param, void*)
    {
        log->push_back(name);
        if (hook)
            std::exchange(hook, nullptr)();
        if (id == kMsgHitTest) {
            setHitResult(result, static_cast<MouseNotify*>(param), this);
            return true;
        }
        return id == handled;
    }
    std::vector<std::string>* log;
    std::string name;
    uint32_t handled;
    bool* gone;
    RRegion everywhere;
};

// A layer that logs its draws, runs a hook on its first one, and says when
// it is deleted.
class DrawProbe : public RLayer {
public:
    DrawProbe(std::vector<std::string>* sink, std::string tag, bool* deleted = nullptr)
        : log(sink), name(std::move(tag)), gone(deleted)
    {
    }
    ~DrawProbe() override
    {
        if (gone)
            *gone = true;
    }
    void copy(LayerCopyData*) override
    {
        log->push_back(name);
        if (hook)
            std::exchange(hook, nullptr)();
    }
    std::function<void()> hook;

private:
    std::vector<std::string>* log;
    std::string name;
    bool* gone;
};

TEST(LayerRecords, DefaultsAreEmptyAndHoldersKeepTheirObjects)
{
    PRBasic<FocusNotify> focus(new FocusNotify);
    EXPECT_EQ(focus->sender, nullptr);
    EXPECT_EQ(focus->object, nullptr);
    EXPECT_EQ(focus->value1, 0);
    EXPECT_EQ(focus->getCID(), 3);

    PRBasic<Drop2Notify> drop(new Drop2Notify);
    EXPECT_EQ(drop->text.strLen(), 0);
    EXPECT_EQ(static_cast<RBasic*>(drop->sender), nullptr);

    PRBasic<RBitmap> image(new RBitmap);
    {
        PRBasic<ToolTipNotify> tip(new ToolTipNotify(nullptr, "", image, 0x101));
        EXPECT_EQ(image->refCount(), 2);
        EXPECT_EQ(tip->text.strLen(), 0);
    }
    EXPECT_EQ(image->refCount(), 1);

    PRBasic<TimeNotify> step(new TimeNotify(nullptr, 10, 20));
    EXPECT_EQ(step->time1, 10);
    EXPECT_EQ(step->time2, 20);
}

TEST(LayerBase, ValuesAreClampedAndTheThresholdGatesTheHitTest)
{
    struct Case {
        int32_t set;
        int32_t stored;
    };
    constexpr Case kThresholds[] = {{-1, 0}, {0, 0}, {128, 128}, {256, 256}, {1000, 256}};
    constexpr Case kAlphas[] = {{300, 255}, {-5, 0}, {127, 127}};
    PRBasic<RLayer> layer(new RLayer);
    for (const Case& c : kThresholds) {
        layer->setClickThreshold(c.set);
        EXPECT_EQ(layer->getClickThreshold(), c.stored) << c.set;
    }
    for (const Case& c : kAlphas) {
        layer->setAlpha(c.set);
        EXPECT_EQ(layer->getValue(kValueAlpha), c.stored) << c.set;
    }

    // Alpha below the threshold refuses (handled, no layer); at it the base
    // lets the event pass on.
    layer->setClickThreshold(128);
    layer->setAlpha(127);
    HitAnswer refused = hitAt(*layer, 0, 0);
    EXPECT_TRUE(refused.handled);
    EXPECT_EQ(refused.layer, nullptr);
    layer->setAlpha(128);
    EXPECT_FALSE(hitAt(*layer, 0, 0).handled);
    layer->setAlpha(0);
    layer->setClickThreshold(-1);
    EXPECT_FALSE(hitAt(*layer, 0, 0).handled);
}

TEST(LayerBase, MovementsEndByTheirEndMode)
{
    struct Case {
        int32_t endMode;
        bool stays;
    };
    constexpr Case kCases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {-1, false}};
    for (const Case& c : kCases) {
        PRBasic<RLayer> layer(new RLayer);
        PRBasic<RMovement> ramp(new RMovement1DLinear(0, 100, 100));
        layer->bindMovement(kValueOffsetX, ramp, 0, c.endMode, false);
        ramp->start(1000);
        int32_t result = 0;
        layer->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, 1050, 0));
        EXPECT_EQ(layer->getOffset().x, 50);
        EXPECT_EQ(layer->getMovement(kValueOffsetX), ramp);
        EXPECT_FALSE(layer->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, 1100, 0)));
        EXPECT_EQ(layer->getOffset().x, 100) << c.endMode;
        EXPECT_EQ(layer->getMovement(kValueOffsetX) != nullptr, c.stays) << c.endMode;
    }

    PRBasic<RLayer> layer(new RLayer);
    layer->bindMovement(kValueAlpha, new RMovement1DLinear(0, 1, 10), 0, 1, false);
    PRBasic<RMovement> second(new RMovement1DLinear(5, 6, 10));
    layer->bindMovement(kValueAlpha, second, 0, 1, false);
    EXPECT_EQ(layer->getMovement(kValueAlpha), second);
    layer->bindMovement(kValueAlpha, nullptr, 0, 0, false);
    EXPECT_EQ(layer->getMovement(kValueAlpha), nullptr);
}

TEST(LayerGroup, EqualPrioritiesPutTheNewestBelow)
{
    PRBasic<RMultiLayer> group(new RMultiLayer);
    PRBasic<RLayer> first(new RLayer), second(new RLayer), third(new RLayer);
    first->setPriority(5);
    second->setPriority(3);
    third->setPriority(5);
    group->addLayer(first);
    group->addLayer(second);
    group->addLayer(third);
    std::vector<RLayer*> order;
    for (RLayer* c = group->getFirstLayer(); c; c = group->getNextLayer(c))
        order.push_back(c);
    EXPECT_EQ(order, (std::vector<RLayer*>{second, third, first}));

    // A new priority re-files the layer; the same one does nothing.
    second->setPriority(9);
    EXPECT_EQ(group->getLastLayer(), second);
    EXPECT_EQ(group->getFirstLayer(), third);
    EXPECT_EQ(second->getParent(), group);
    EXPECT_EQ(second->getRoot(), group);
    EXPECT_EQ(group->getRoot(), group);
    PRBasic<RLayer> alone(new RLayer);
    EXPECT_EQ(alone->getRoot(), nullptr);
}

TEST(LayerGroup, HitTestDescendsWithOffsetZoomAndClip)
{
    PRBasic<RMultiLayer> group(new RMultiLayer);
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(solidBitmap(10, 10, 0xFFFF));
    sprite->setOffset(MSPoint(10, 10));
    sprite->setZoom(2.0f);
    group->addLayer(sprite);
    // (15 - 10) / 2 = 2.5 rounds up: the child is asked at (3, 3).
    HitAnswer hit = hitAt(*group, 15, 15);
    EXPECT_TRUE(hit.handled);
    EXPECT_EQ(hit.layer, sprite);
    EXPECT_EQ(hit.x, 3);
    EXPECT_EQ(hit.y, 3);

    group->setClaimHits(true);
    hit = hitAt(*group, 15, 15);
    EXPECT_EQ(hit.layer, group);
    EXPECT_EQ(hit.x, 15);
    group->setClaimHits(false);

    group->setClipRect(MSRect(0, 0, 14, 14));
    EXPECT_FALSE(hitAt(*group, 15, 15).handled);
    EXPECT_TRUE(hitAt(*group, 12, 12).handled);
    group->clearClipRect();

    // Below its threshold the whole group is skipped.
    group->setAlpha(100);
    hit = hitAt(*group, 15, 15);
    EXPECT_TRUE(hit.handled);
    EXPECT_EQ(hit.layer, nullptr);
}

TEST(LayerGroup, PlainLayersAreNeverAskedAndTheTopmostAnswers)
{
    std::vector<std::string> log;
    PRBasic<RMultiLayer> group(new RMultiLayer);
    PRBasic<ProbeLayer> bottom(new ProbeLayer(&log, "bottom"));
    PRBasic<ProbeLayer> top(new ProbeLayer(&log, "top"));
    PRBasic<RLayer> plain(new RLayer);
    top->setPriority(1);
    plain->setPriority(2);
    group->addLayer(bottom);
    group->addLayer(top);
    group->addLayer(plain);
    EXPECT_EQ(hitAt(*group, 0, 0).layer, top);
    EXPECT_EQ(log, std::vector<std::string>{"top"});

    top->setAlpha(0);
    log.clear();
    EXPECT_EQ(hitAt(*group, 0, 0).layer, bottom);
    EXPECT_EQ(log, std::vector<std::string>{"bottom"});
}

// A group of probes "a", "b" and "c" from the bottom up, logging to `log`;
// "b" takes the event `taken`.
PRBasic<RMultiLayer> probeGroup(std::vector<std::string>& log, uint32_t taken)
{
    PRBasic<RMultiLayer> group(new RMultiLayer);
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        PRBasic<ProbeLayer> layer(new ProbeLayer(&log, names[i], i == 1 ? taken : 0xFFFFFFFF));
        layer->setPriority(i);
        group->addLayer(layer);
    }
    return group;
}

TEST(LayerGroup, EventsFanOutFromTheTopAndKeysStopAtTheFirstTaker)
{
    std::vector<std::string> log;
    PRBasic<RMultiLayer> group = probeGroup(log, kMsgKeyDown);
    int32_t result = 0;
    EXPECT_FALSE(group->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, 1, 1)));
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
    log.clear();
    EXPECT_TRUE(group->getProducer().sendCallback(result, kMsgKeyDown, nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b"}));
    log.clear();
    EXPECT_FALSE(group->getProducer().sendCallback(result, kMsgKeyUp, nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
    log.clear();
    EXPECT_FALSE(group->getProducer().sendCallback(result, 0x05000000, nullptr));
    EXPECT_TRUE(log.empty());
}

// Each event the group passes on, taken by the middle child: those that fan
// out still reach every child and the group does not answer them; the others
// stop there and the group answers them.
TEST(LayerGroup, ATakenEventStopsAtTheTakerOnlyWhereItDoesNotFanOut)
{
    struct Case {
        uint32_t id;
        bool fansOut;
    };
    const Case cases[] = {
        {0x07000002, true},  // tooltip step
        {0x40100900, true},  // fullscreen switched
        {kMsgKeyStateDown, true},
        {kMsgKeyStateUp, true},
        {kMsgMouseWheel, false},
        {0x03000000, false},  // key
        {kMsgKeyUp, false},
        {kMsgKeyDown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<std::string> log;
        PRBasic<RMultiLayer> group = probeGroup(log, c.id);
        int32_t result = 0;
        EXPECT_EQ(group->getProducer().sendCallback(result, c.id, nullptr), !c.fansOut);
        EXPECT_EQ(log, c.fansOut ? (std::vector<std::string>{"c", "b", "a"}) : (std::vector<std::string>{"c", "b"}));
    }
}

// A delivery reaches the children the group had when it began, without
// holding them one by one: a child taken out meanwhile (its last reference
// the group's) still gets the event, and so do the children of a group whose
// last reference a callback dropped; each is deleted when the delivery ends.
TEST(LayerGroup, ChildrenTakenOutOrOrphanedDuringADeliveryGetItAndLiveUntilItEnds)
{
    for (const bool dropGroup : {false, true}) {
        std::vector<std::string> log;
        bool takenOutGone = false;
        bool bottomGone = false;
        PRBasic<RMultiLayer> group(new RMultiLayer);
        RLayer* bottom = new ProbeLayer(&log, "bottom", 0xFFFFFFFF, &bottomGone);
        group->addLayer(bottom);
        RLayer* takenOut = new ProbeLayer(&log, "taken out", 0xFFFFFFFF, &takenOutGone);
        takenOut->setPriority(1);
        group->addLayer(takenOut);
        PRBasic<ProbeLayer> top(new ProbeLayer(&log, "top"));
        top->setPriority(2);
        group->addLayer(top);
        CBProducer& producer = group->getProducer();
        top->hook = [&] {
            group->removeLayer(takenOut);
            if (dropGroup)
                group = nullptr;
            log.push_back(takenOutGone || bottomGone ? "gone during the delivery" : "kept during the delivery");
        };
        int32_t result = 0;
        producer.sendCallback(result, kMsgTime, new TimeNotify(nullptr, 1, 1));
        EXPECT_EQ(log, (std::vector<std::string>{"top", "kept during the delivery", "taken out", "bottom"}))
            << dropGroup;
        EXPECT_TRUE(takenOutGone) << dropGroup;
        EXPECT_EQ(bottomGone, dropGroup);
        EXPECT_EQ(top->getParent(), dropGroup ? nullptr : group.operator RMultiLayer*());
    }
}

// A draw walk visits the children it started with: one taken out meanwhile
// (its last reference the group's) is still drawn and deleted once the
// outermost walk of the group ends; one added meanwhile waits for the next.
TEST(LayerGroup, ChildrenTakenOutDuringADrawWalkLiveUntilItEnds)
{
    std::vector<std::string> log;
    bool takenOutGone = false;
    PRBasic<RMultiLayer> group(new RMultiLayer);
    PRBasic<DrawProbe> first(new DrawProbe(&log, "first"));
    group->addLayer(first);
    RLayer* takenOut = new DrawProbe(&log, "taken out", &takenOutGone);
    takenOut->setPriority(1);
    group->addLayer(takenOut);
    PRBasic<DrawProbe> added(new DrawProbe(&log, "added"));
    added->setPriority(2);
    first->hook = [&] {
        group->removeLayer(takenOut);
        group->addLayer(added);
        LayerCopyData nested;
        group->copy(&nested);
        log.push_back(takenOutGone ? "gone after the nested walk" : "kept after the nested walk");
    };
    LayerCopyData data;
    group->copy(&data);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added", "kept after the nested walk", "taken out"}));
    EXPECT_TRUE(takenOutGone);
    log.clear();
    group->copy(&data);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

// A layer that logs its draws and time steps; the first to be walked runs
// the shared hook once.
class WalkProbe : public RLayer {
public:
    WalkProbe(std::vector<std::string>* sink, std::string tag, std::function<void()>* sharedHook)
        : log(sink), name(std::move(tag)), hook(sharedHook)
    {
        getProducer().addCallback(RMemberCallback<WalkProbe>::create(this, &WalkProbe::cb, nullptr, 5, 0, -1));
    }
    void copy(LayerCopyData*) override { walked(); }

private:
    bool cb(int32_t&, uint32_t id, RBasic*, void*)
    {
        if (id == kMsgTime)
            walked();
        return false;
    }
    void walked()
    {
        log->push_back(name);
        if (*hook)
            std::exchange(*hook, nullptr)();
    }
    std::vector<std::string>* log;
    std::string name;
    std::function<void()>* hook;
};

// Draws and time steps reach the children the list held when they began, in
// list order (time steps from the top), whether the list changed between
// walks or during the one before; a walk nested in one during which it
// changed sees the list as it is then.
TEST(LayerGroup, WalksFollowEveryChangeOfTheListBetweenAndDuringWalks)
{
    using Probes = std::map<std::string, PRBasic<WalkProbe>>;
    struct Change {
        const char* name;
        std::function<void(RMultiLayer& group, RMultiLayer& other, Probes& p)> apply;
    };
    const Change changes[] = {
        {"add", [](RMultiLayer& g, RMultiLayer&, Probes& p) { g.addLayer(p["d"]); }},
        {"remove", [](RMultiLayer& g, RMultiLayer&, Probes& p) { g.removeLayer(p["b"]); }},
        {"raise", [](RMultiLayer&, RMultiLayer&, Probes& p) { p["a"]->setPriority(5); }},
        {"lower", [](RMultiLayer&, RMultiLayer&, Probes& p) { p["c"]->setPriority(-1); }},
        {"same priority", [](RMultiLayer&, RMultiLayer&, Probes& p) { p["b"]->setPriority(1); }},
        {"to another group", [](RMultiLayer&, RMultiLayer& o, Probes& p) { o.addLayer(p["c"]); }},
        {"out and back", [](RMultiLayer& g, RMultiLayer&, Probes& p) {
             g.removeLayer(p["b"]);
             g.addLayer(p["b"]);
         }},
        {"all out, one in", [](RMultiLayer& g, RMultiLayer&, Probes& p) {
             g.removeAllLayers();
             g.addLayer(p["d"]);
         }},
    };
    for (const bool timeStep : {false, true})
        for (const bool during : {false, true})
            for (const Change& change : changes) {
                const std::string label = std::string(change.name) + (timeStep ? ", time step" : ", draw")
                    + (during ? ", during a walk" : ", between walks");
                std::vector<std::string> log;
                std::function<void()> hook;
                PRBasic<RMultiLayer> group(new RMultiLayer);
                PRBasic<RMultiLayer> other(new RMultiLayer);
                Probes probes;
                std::map<const RLayer*, std::string> names;
                const std::pair<const char*, int32_t> made[] = {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 1}};
                for (const auto& [name, priority] : made) {
                    probes[name] = new WalkProbe(&log, name, &hook);
                    probes[name]->setPriority(priority);
                    names[probes[name]] = name;
                    if (std::string(name) != "d")
                        group->addLayer(probes[name]);
                }
                const auto walk = [&] {
                    if (timeStep) {
                        int32_t result = 0;
                        group->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, 1, 1));
                    } else {
                        LayerCopyData data;
                        group->copy(&data);
                    }
                };
                const auto listed = [&] {
                    std::vector<std::string> order;
                    for (RLayer* c = group->getFirstLayer(); c; c = group->getNextLayer(c))
                        order.push_back(names[c]);
                    if (timeStep)
                        std::reverse(order.begin(), order.end());
                    return order;
                };
                walk();
                log.clear();
                const std::vector<std::string> before = listed();
                std::vector<std::string> after;
                const auto apply = [&] {
                    change.apply(*group, *other, probes);
                    after = listed();
                };
                std::vector<std::string> expected;
                if (during) {
                    hook = [&] {
                        apply();
                        walk();
                    };
                    expected.push_back(before.front());
                } else {
                    apply();
                }
                walk();
                if (during) {
                    expected.insert(expected.end(), after.begin(), after.end());
                    expected.insert(expected.end(), before.begin() + 1, before.end());
                } else {
                    expected = after;
                }
                EXPECT_EQ(log, expected) << label;
                log.clear();
                walk();
                EXPECT_EQ(log, after) << label;
            }
}

// A game's callback on a child's time step that adds a sprite never drawn
// to the group and asks the group, whose walk is still delivering, whether
// it is settled since drawn.
class AddOnTime : public Linkable {
public:
    AddOnTime(RLayer& child, RMultiLayer& walked, RLayer& added) : group(walked), newcomer(added)
    {
        child.getProducer().addCallback(RMemberCallback<AddOnTime>::create(this, &AddOnTime::cb));
    }
    ~AddOnTime() override { removeAllLinks(); }

    std::vector<SinceDrawn> answers;

private:
    bool cb(int32_t&, uint32_t id, RBasic*, void*)
    {
        if (id == kMsgTime) {
            answers.push_back(group.sinceDrawn(nullptr));
            group.addLayer(&newcomer);
            answers.push_back(group.sinceDrawn(nullptr));
        }
        return false;
    }
    RMultiLayer& group;
    RLayer& newcomer;
};

// A group asked while a walk over its children runs answers for the children
// it has then, those added meanwhile included.
TEST(LayerGroup, AnswersDuringAWalkCountChildrenAddedMeanwhile)
{
    PRBasic<RMultiLayer> group(new RMultiLayer);
    PRBasic<RImageSprite> drawn(new RImageSprite);
    drawn->setBitmap(solidBitmap(4, 4, 0x1234));
    group->addLayer(drawn);
    PRBasic<RImageSprite> added(new RImageSprite);
    added->setBitmap(solidBitmap(4, 4, 0x4321));
    AddOnTime game(*drawn, *group, *added);
    collect(*group);
    finishFrame(*group);
    int32_t result = 0;
    group->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, 1, 1));
    EXPECT_EQ(game.answers, (std::vector<SinceDrawn>{SinceDrawn::Settled, SinceDrawn::Changed}));
}

TEST(LayerGroup, RemovalDirtiesWhatTheChildCovered)
{
    PRBasic<RMultiLayer> root(new RMultiLayer);
    PRBasic<RMultiLayer> group(new RMultiLayer);
    group->setOffset(MSPoint(100, 0));
    root->addLayer(group);
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(solidBitmap(10, 5, 0x1234));
    sprite->setOffset(MSPoint(20, 30));
    group->addLayer(sprite);
    // New children report their whole area once.
    EXPECT_EQ(rects(collect(*root)), std::vector<std::string>{"120,30-130,35"});
    finishFrame(*root);
    EXPECT_TRUE(collect(*root).isEmpty());

    group->removeLayer(sprite);
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(rects(group->getDirtyRegion()), std::vector<std::string>{"20,30-30,35"});
    EXPECT_EQ(rects(collect(*root)), std::vector<std::string>{"120,30-130,35"});
    finishFrame(*root);
    EXPECT_TRUE(collect(*root).isEmpty());

    // A group that moves has its children report the old and the new place.
    group->addLayer(sprite);
    finishFrame(*root);
    group->setOffset(MSPoint(0, 0));
    EXPECT_EQ(rects(collect(*root)), (std::vector<std::string>{"120,30-130,35", "20,30-30,35"}));
    finishFrame(*root);
    group->setPriority(4);
    EXPECT_EQ(rects(collect(*root)), std::vector<std::string>{"20,30-30,35"});
}

// A game's callback counting the time steps a layer gets.
class TimeCounter : public Linkable {
public:
    explicit TimeCounter(RLayer& layer)
    {
        layer.getProducer().addCallback(RMemberCallback<TimeCounter>::create(this, &TimeCounter::cb));
    }
    ~TimeCounter() override { removeAllLinks(); }

    int steps = 0;

private:
    bool cb(int32_t&, uint32_t id, RBasic*, void*)
    {
        steps += id == kMsgTime ? 1 : 0;
        return false;
    }
};

// A group whose children all kept idle answers through a time step passes
// the next one on to each child that may act since: one given a callback,
// one added, one put in place of the only child.
TEST(LayerGroup, TimeStepsReachChildrenThatMayActSinceAllWereIdle)
{
    struct Change {
        const char* name;
        int children;
        std::function<void(RMultiLayer& group, std::vector<PRBasic<RImageSprite>>& idle, RLayer& acting)> apply;
    };
    const Change changes[] = {
        {"the only child given a callback", 1, nullptr},
        {"the upper of two given a callback", 2, nullptr},
        {"a child added to one", 1, [](RMultiLayer& g, auto&, RLayer& a) { g.addLayer(&a); }},
        {"a child added below two", 2,
         [](RMultiLayer& g, auto&, RLayer& a) {
             a.setPriority(-1);
             g.addLayer(&a);
         }},
        {"the only child replaced", 1,
         [](RMultiLayer& g, auto& idle, RLayer& a) {
             g.removeLayer(idle[0]);
             g.addLayer(&a);
         }},
    };
    for (const Change& change : changes) {
        PRBasic<RMultiLayer> group(new RMultiLayer);
        std::vector<PRBasic<RImageSprite>> idle;
        for (int i = 0; i < change.children; ++i) {
            idle.emplace_back(new RImageSprite);
            idle.back()->setBitmap(solidBitmap(4, 4, 0x1234));
            idle.back()->setPriority(i);
            group->addLayer(idle.back());
        }
        PRBasic<RImageSprite> acting(new RImageSprite);
        int32_t result = 0;
        group->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, 1, 1));
        std::optional<TimeCounter> counter;
        if (change.apply) {
            counter.emplace(*acting);
            change.apply(*group, idle, *acting);
        } else {
            counter.emplace(*idle.back());
        }
        group->getProducer().sendCallback(result, kMsgTime, new TimeNotify(nullptr, 2, 1));
        EXPECT_EQ(counter->steps, 1) << change.name;
    }
}

// A layer whose walks write over the record they get, and one that notes
// the opacity and zoom of the records it gets.
class RecordScribbler : public RLayer {
public:
    void precopy(LayerCopyData* data) override { scribble(*data); }
    void copy(LayerCopyData* data) override { scribble(*data); }
    void postcopy(LayerCopyData* data) override { scribble(*data); }

private:
    static void scribble(LayerCopyData& data)
    {
        data.alpha = 0;
        data.zoom = 5.0f;
        data.clipOn = true;
    }
};

class RecordNotes : public RLayer {
public:
    void precopy(LayerCopyData* data) override { note(*data); }
    void copy(LayerCopyData* data) override { note(*data); }
    void postcopy(LayerCopyData* data) override { note(*data); }
    std::vector<std::string> seen;

private:
    void note(const LayerCopyData& data)
    {
        seen.push_back(std::to_string(data.alpha) + " " + std::to_string(data.zoom) + (data.clipOn ? " clip" : ""));
    }
};

// Each child of a walk gets the group's record placed for it, whatever a
// child walked before did to its own.
TEST(LayerGroup, EachChildGetsTheGroupsRecordWhateverTheOneBeforeDidToIts)
{
    const std::pair<const char*, void (RLayer::*)(LayerCopyData*)> steps[] = {
        {"precopy", &RLayer::precopy}, {"copy", &RLayer::copy}, {"postcopy", &RLayer::postcopy}};
    for (const auto& [name, step] : steps) {
        PRBasic<RMultiLayer> group(new RMultiLayer);
        PRBasic<RecordScribbler> below(new RecordScribbler);
        PRBasic<RecordNotes> above(new RecordNotes);
        above->setPriority(1);
        group->addLayer(below);
        group->addLayer(above);
        group->setAlpha(128);
        LayerCopyData data;
        RLayer& walked = *group;
        (walked.*step)(&data);
        EXPECT_EQ(above->seen, std::vector<std::string>{"128 1.000000"}) << name;
    }
}

// A group of one child answers whether it is settled and idle for the
// children it has at the moment: a sibling above or below, or a child in
// place of the only one, counts.
TEST(LayerGroup, AOneChildGroupAnswersForTheChildrenItHasNow)
{
    const std::pair<const char*, std::function<void(RMultiLayer&, RLayer& only, RLayer& other)>> changes[] = {
        {"sibling above",
         [](RMultiLayer& g, RLayer&, RLayer& o) {
             o.setPriority(1);
             g.addLayer(&o);
         }},
        {"sibling below",
         [](RMultiLayer& g, RLayer&, RLayer& o) {
             o.setPriority(-1);
             g.addLayer(&o);
         }},
        {"replaced",
         [](RMultiLayer& g, RLayer& only, RLayer& o) {
             g.removeLayer(&only);
             finishFrame(g);
             g.addLayer(&o);
         }},
    };
    for (const auto& [name, apply] : changes) {
        PRBasic<RMultiLayer> group(new RMultiLayer);
        PRBasic<RImageSprite> only(new RImageSprite);
        only->setBitmap(solidBitmap(4, 4, 0x1234));
        group->addLayer(only);
        collect(*group);
        finishFrame(*group);
        ASSERT_EQ(group->sinceDrawn(nullptr), SinceDrawn::Settled) << name;
        ASSERT_TRUE(group->idleOnTime()) << name;
        PRBasic<RImageSprite> drawnNever(new RImageSprite);
        drawnNever->setBitmap(solidBitmap(4, 4, 0x4321));
        apply(*group, *only, *drawnNever);
        EXPECT_EQ(group->sinceDrawn(nullptr), SinceDrawn::Changed) << name;
        const TimeCounter counter(*drawnNever);
        EXPECT_FALSE(group->idleOnTime()) << name;
    }
}

// A frame's walk of a group that hands its record on unchanged goes over
// the caller's record with the group's only child: the walk leaves the
// record as it was, and the group's own dirty area (what a child taken out
// covered) lies where the group is, not where the child is.
TEST(LayerGroup, AnOnlyChildWalkedOverTheCallersRecordLeavesItAsItWas)
{
    const struct {
        const char* name;
        MSPoint moveTo;
        std::vector<std::string> dirty;
    } cases[] = {
        {"still", MSPoint(100, 0), {"120,30-130,35", "150,60-154,64"}},
        {"moved", MSPoint(103, 0), {"120,30-133,35", "150,60-157,64"}},
    };
    for (const auto& c : cases) {
        PRBasic<RMultiLayer> group(new RMultiLayer);
        group->setOffset(MSPoint(100, 0));
        PRBasic<RImageSprite> kept(new RImageSprite);
        kept->setBitmap(solidBitmap(10, 5, 0x1234));
        kept->setOffset(MSPoint(20, 30));
        PRBasic<RImageSprite> gone(new RImageSprite);
        gone->setBitmap(solidBitmap(4, 4, 0x4321));
        gone->setOffset(MSPoint(50, 60));
        group->addLayer(kept);
        group->addLayer(gone);
        collect(*group);
        finishFrame(*group);
        group->removeLayer(gone);
        kept->setBitmap(solidBitmap(10, 5, 0x5678));
        group->setOffset(c.moveTo);

        const auto walk = [&](void (RLayer::*step)(LayerCopyData*), RRegion* dirty, int32_t mode) {
            FrameStamp frame;
            LayerCopyData data = rootWalk(*group, dirty, mode);
            data.frame = &frame;
            data.zOffset = 2.0f;
            data.lastZOffset = 1.0f;
            const LayerCopyData before = data;
            RLayer& walked = *group;
            (walked.*step)(&data);
            EXPECT_EQ(data.offset, before.offset) << c.name;
            EXPECT_EQ(data.lastOffset, before.lastOffset) << c.name;
            EXPECT_EQ(data.zOffset, before.zOffset) << c.name;
            EXPECT_EQ(data.lastZOffset, before.lastZOffset) << c.name;
            EXPECT_EQ(data.mode, before.mode) << c.name;
        };
        RRegion dirty;
        walk(&RLayer::precopy, &dirty, kCollectChanges);
        EXPECT_EQ(rects(dirty), c.dirty) << c.name;
        walk(&RLayer::postcopy, nullptr, kCollectAll);
        EXPECT_EQ(kept->getLastOffset(), MSPoint(20, 30)) << c.name;
        EXPECT_TRUE(collect(*group).isEmpty()) << c.name;
    }
}

// A child whose walks the engine does not know gets a record of its own
// even as the only child of a frame's walk: what it writes there stays
// there.
TEST(LayerGroup, AnOnlyChildOfUnknownWalksCannotWriteOverTheCallersRecord)
{
    for (void (RLayer::*step)(LayerCopyData*) : {&RLayer::precopy, &RLayer::postcopy}) {
        PRBasic<RMultiLayer> group(new RMultiLayer);
        PRBasic<RecordScribbler> only(new RecordScribbler);
        group->addLayer(only);
        finishFrame(*group);
        FrameStamp frame;
        RRegion dirty;
        LayerCopyData data = rootWalk(*group, &dirty, kCollectChanges);
        data.frame = &frame;
        RLayer& walked = *group;
        (walked.*step)(&data);
        EXPECT_EQ(data.alpha, 255);
        EXPECT_EQ(data.zoom, 1.0f);
        EXPECT_FALSE(data.clipOn);
    }
}

// A frame's copy of a group that hands its record on unchanged draws its
// only child over the caller's record: the child lands where the caller's
// place, zoom and clip put it, and the record is left as it was, also for a
// group whose own copy reads it after the children's; an only child whose
// walks the engine does not know still gets a record of its own.
TEST(LayerGroup, AnOnlyChildDrawnOverTheCallersRecordLeavesItAsItWas)
{
    class ReadsAfterCopy : public RMultiLayer {
    public:
        void copy(LayerCopyData* data) override
        {
            RMultiLayer::copy(data);
            placeAfter = data->offset;
        }
        MSPoint placeAfter;
    };
    const struct {
        const char* name;
        float zoom;
        bool clipOn;
        MSRect drawn;
    } cases[] = {
        {"plain", 1.0f, false, MSRect(35, 14, 45, 19)},
        {"clipped", 1.0f, true, MSRect(35, 14, 40, 16)},
        {"zoomed", 2.0f, false, MSRect(40, 18, 60, 28)},
    };
    constexpr uint16_t kColour = 0x1234;
    for (const auto& c : cases) {
        PRBasic<ReadsAfterCopy> group(new ReadsAfterCopy);
        group->setOffset(MSPoint(30, 10));
        PRBasic<RImageSprite> only(new RImageSprite);
        only->setBitmap(solidBitmap(10, 5, kColour));
        only->setOffset(MSPoint(5, 4));
        group->addLayer(only);
        finishFrame(*group);
        PRBasic<RBitmap> target(makeBitmap(6, 80, 40).release());
        RRegion dirty(MSRect(0, 0, 80, 40));
        FrameStamp frame;
        LayerCopyData data = rootWalk(*group, &dirty, kCollectAll);
        data.target = target;
        data.frame = &frame;
        data.zoom = c.zoom;
        data.zOffset = 2.0f;
        data.lastZOffset = 1.0f;
        data.clipOn = c.clipOn;
        data.clip = MSRect(0, 0, 40, 16);
        const LayerCopyData before = data;
        group->copy(&data);
        EXPECT_EQ(group->placeAfter, before.offset) << c.name;
        EXPECT_EQ(data.offset, before.offset) << c.name;
        EXPECT_EQ(data.lastOffset, before.lastOffset) << c.name;
        EXPECT_EQ(data.zOffset, before.zOffset) << c.name;
        EXPECT_EQ(data.lastZOffset, before.lastZOffset) << c.name;
        EXPECT_EQ(data.mode, before.mode) << c.name;
        int outside = 0;
        int inside = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 80; ++x) {
                const bool drawn = word(*target, x, y) == kColour;
                (c.drawn.contain(MSPoint(x, y)) ? inside : outside) += drawn ? 1 : 0;
            }
        EXPECT_EQ(inside, c.drawn.getW() * c.drawn.getH()) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
    }
    PRBasic<RMultiLayer> group(new RMultiLayer);
    group->addLayer(PRBasic<RLayer>(new RecordScribbler));
    finishFrame(*group);
    FrameStamp frame;
    RRegion dirty(MSRect(0, 0, 80, 40));
    LayerCopyData data = rootWalk(*group, &dirty, kCollectAll);
    data.frame = &frame;
    group->copy(&data);
    EXPECT_EQ(data.alpha, 255);
    EXPECT_EQ(data.zoom, 1.0f);
    EXPECT_FALSE(data.clipOn);
}

// The frame's precopy of a layer at the root, collecting changes.
void precopyIn(RLayer& layer, FrameStamp& frame)
{
    RRegion dirty;
    LayerCopyData data = rootWalk(layer, &dirty, kCollectChanges);
    data.frame = &frame;
    layer.precopy(&data);
}

// A group that lent its record to its only child earlier in a frame walks
// the children it has in the frame's later passes: a child added between
// the passes is drawn and recorded at its own place, as is the first.
TEST(LayerGroup, AChildAddedAfterALentPassIsWalkedInTheFramesLaterPasses)
{
    constexpr uint16_t kFirst = 0x1234;
    constexpr uint16_t kAdded = 0x4321;
    PRBasic<RMultiLayer> group(new RMultiLayer);
    group->setOffset(MSPoint(30, 10));
    PRBasic<RImageSprite> first(new RImageSprite);
    first->setBitmap(solidBitmap(10, 5, kFirst));
    first->setOffset(MSPoint(5, 4));
    group->addLayer(first);
    finishFrame(*group);
    first->setOffset(MSPoint(6, 4));
    FrameStamp frame;
    precopyIn(*group, frame);
    PRBasic<RImageSprite> added(new RImageSprite);
    added->setBitmap(solidBitmap(10, 5, kAdded));
    added->setOffset(MSPoint(20, 4));
    added->setPriority(1);
    group->addLayer(added);

    PRBasic<RBitmap> target(makeBitmap(6, 80, 40).release());
    RRegion everything(MSRect(0, 0, 80, 40));
    LayerCopyData draw = rootWalk(*group, &everything, kCollectAll);
    draw.target = target;
    draw.frame = &frame;
    group->copy(&draw);
    EXPECT_EQ(draw.offset, group->getOffset());
    const struct {
        MSRect where;
        uint16_t colour;
    } drawn[] = {{MSRect(36, 14, 46, 19), kFirst}, {MSRect(50, 14, 60, 19), kAdded}};
    for (const auto& d : drawn)
        for (int32_t y = d.where.y1; y < d.where.y2; ++y)
            for (int32_t x = d.where.x1; x < d.where.x2; ++x)
                ASSERT_EQ(word(*target, x, y), d.colour) << x << "," << y;

    LayerCopyData post = rootWalk(*group, nullptr, kCollectAll);
    post.frame = &frame;
    group->postcopy(&post);
    EXPECT_EQ(first->getLastOffset(), MSPoint(6, 4));
    EXPECT_EQ(added->getLastOffset(), MSPoint(20, 4));
    EXPECT_TRUE(collect(*group).isEmpty());
}

// A layer that runs a hook on its first postcopy and says when it is
// deleted.
class PostcopyHook : public RLayer {
public:
    explicit PostcopyHook(bool* deleted) : gone(deleted) {}
    ~PostcopyHook() override { *gone = true; }
    void postcopy(LayerCopyData* data) override
    {
        if (hook)
            std::exchange(hook, nullptr)();
        RLayer::postcopy(data);
    }
    std::function<void()> hook;

private:
    bool* gone;
};

// An only child lent the record that holds layers may have a layer below
// of walks the engine does not know (here one added after the frame's
// precopy): taken out of the group by it, with its last reference the
// group's, it lives until the group's walk ends.
TEST(LayerGroup, ALentChildHoldingLayersTakenOutFromBelowLivesUntilTheWalkEnds)
{
    PRBasic<RMultiLayer> group(new RMultiLayer);
    auto* inner = new RMultiLayer;
    group->addLayer(inner);
    PRBasic<RImageSprite> sprite(new RImageSprite);
    sprite->setBitmap(solidBitmap(10, 5, 0x1234));
    inner->addLayer(sprite);
    finishFrame(*group);
    sprite->setOffset(MSPoint(3, 0));
    FrameStamp frame;
    precopyIn(*group, frame);

    bool hookGone = false;
    auto* hook = new PostcopyHook(&hookGone);
    inner->addLayer(hook);
    RMultiLayer* parentAfterRemoval = nullptr;
    hook->hook = [&] {
        group->removeLayer(inner);
        parentAfterRemoval = hook->getParent();
    };
    LayerCopyData post = rootWalk(*group, nullptr, kCollectAll);
    post.frame = &frame;
    group->postcopy(&post);
    EXPECT_EQ(parentAfterRemoval, inner);
    EXPECT_EQ(group->getFirstLayer(), nullptr);
    EXPECT_TRUE(hookGone);
    EXPECT_EQ(sprite->getParent(), nullptr);
}

} // namespace

namespace {

TEST(LayerDeathTest, UnprovidedWalksAndLoadsEndTheProcessWithFailure)
{
    PRBasic<RMultiLayer> group(new RMultiLayer);
    LayerCopyData data;
    data.flags = kWalkFrontToBack;
    EXPECT_EXIT(group->copy(&data), exitedWithFailure, "Not implemented yet:\ncopy fronttoback");
    PRBasic<RImageSprite> sprite(new RImageSprite);
    EXPECT_EXIT(sprite->loadBitmap("a.myp"), exitedWithFailure, "Not implemented yet:\nloadBitmap from Imagepool");
    EXPECT_EXIT(sprite->loadBitmapFormat("a.myp", nullptr), exitedWithFailure,
                "Not implemented yet:\nloadBitmapFormat from Imagepool");
}

} // namespace
