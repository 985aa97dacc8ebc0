// The shutdown registry: the de-initialisation functions of the singletons,
// in the order they were registered. The host calls doShutdown once at exit;
// the registry's own release was registered first and so runs last.
#pragma once

#include <corelib/MemBuffer.h>
#include <corelib/Singleton.h>

class Shutdown : public RBasic {
public:
    using Handler = void (*)();

    Shutdown();

    // The same function may be registered more than once; it is then called
    // as often.
    void registerHandler(Handler fn);
    // Calls the handlers registered so far, the last one first. Handlers
    // registered meanwhile are not called. The last handler deletes this
    // registry, so nothing of it is touched afterwards.
    void doShutdown();

    int32_t getHandlerCount() const { return m_handlers.getSize(); }

private:
    TypedMemBuffer<Handler> m_handlers;
};

class Singleton_Shutdown : public Singleton<Shutdown, Singleton_Shutdown> {};

extern Singleton_Shutdown globalShutdown;
