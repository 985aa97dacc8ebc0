/*
 * Follows singletons from their first get() to their release by the Shutdown registry. Services
 * log their creation and deletion in the shared events list, which the tests compare with the
 * expected order. The fixture runs any leftover registry down before and after each test, since
 * the singletons and the list are globals.
 */
#include <corelib/Shutdown.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> events;

template <char Name>
struct Service : RBasic {
    Service() { events.push_back(std::string("create ") + Name); }
    ~Service() override { events.push_back(std::string("delete ") + Name); }
};

class Singleton_A : public Singleton<Service<'A'>, Singleton_A> {};
class Singleton_B : public Singleton<Service<'B'>, Singleton_B> {};
class Singleton_C : public Singleton<Service<'C'>, Singleton_C> {};

Singleton_A globalA;
Singleton_B globalB;
Singleton_C globalC;

// Each test starts and ends with no registry, whatever ran before it.
class ShutdownRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Looks at the instance pointer directly, because going through globalShutdown would
        // create a registry just to shut it down.
        if (Singleton_Shutdown::instance)
            globalShutdown->doShutdown();
        // Must follow the shutdown, which can itself log "delete" events.
        events.clear();
    }
    void TearDown() override { SetUp(); }
};

int handlerCalls = 0;
void countingHandler()
{
    ++handlerCalls;
}

void registeringHandler()
{
    events.push_back("registering");
    globalShutdown->registerHandler(&countingHandler);
}

TEST_F(ShutdownRegistry, SingletonsAreReleasedInReverseOrderAndTheRegistryLast)
{
    ASSERT_EQ(Singleton_Shutdown::instance, nullptr);
    Service<'A'>* a = globalA.get();
    EXPECT_EQ(globalA.get(), a) << "created once";
    globalB.get();
    globalC.get();
    // The singleton holds the only reference; the raw pointer from get() adds none, so it dangles
    // after doShutdown.
    EXPECT_EQ(a->refCount(), 1);
    Shutdown* registry = Singleton_Shutdown::instance;
    ASSERT_NE(registry, nullptr);
    // One handler for the registry itself plus one for each of A, B and C. The registry's own is
    // registered first, so in reverse order it runs last.
    EXPECT_EQ(registry->getHandlerCount(), 4);
    registry->doShutdown();
    EXPECT_EQ(events, (std::vector<std::string>{"create A", "create B", "create C", "delete C", "delete B",
                                                "delete A"}));
    EXPECT_EQ(Singleton_A::instance, nullptr);
    EXPECT_EQ(Singleton_C::instance, nullptr);
    EXPECT_EQ(Singleton_Shutdown::instance, nullptr);
}

TEST_F(ShutdownRegistry, RegistryAloneDeletesItselfOnShutdown)
{
    Shutdown* registry = globalShutdown.get();
    EXPECT_EQ(registry->getHandlerCount(), 1) << "its own release is the first handler";
    registry->doShutdown();
    EXPECT_EQ(Singleton_Shutdown::instance, nullptr);
}

TEST_F(ShutdownRegistry, HandlerRegisteredTwiceIsCalledTwice)
{
    handlerCalls = 0;
    globalShutdown->registerHandler(&countingHandler);
    globalShutdown->registerHandler(&countingHandler);
    globalShutdown->doShutdown();
    EXPECT_EQ(handlerCalls, 2);
}

TEST_F(ShutdownRegistry, HandlerRegisteredDuringShutdownIsNotCalledInThatRun)
{
    handlerCalls = 0;
    globalShutdown->registerHandler(&registeringHandler);
    globalShutdown->doShutdown();
    // The handler ran and registered countingHandler, yet the count stays 0: additions made during
    // a run are not picked up by it.
    EXPECT_EQ(events, std::vector<std::string>{"registering"});
    EXPECT_EQ(handlerCalls, 0);
}

TEST_F(ShutdownRegistry, SingletonHeldElsewhereOutlivesItsRelease)
{
    PRBasic<Service<'A'>> held(globalA.get());
    globalShutdown->doShutdown();
    EXPECT_EQ(Singleton_A::instance, nullptr);
    // Shutdown clears the instance pointer and drops the singleton's reference, but held still
    // keeps the object alive. The "delete A" event comes only when held lets go.
    EXPECT_EQ(events, std::vector<std::string>{"create A"});
    held = nullptr;
    EXPECT_EQ(events.back(), "delete A");
}

} // namespace
