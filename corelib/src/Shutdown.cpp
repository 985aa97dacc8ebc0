#include <corelib/Shutdown.h>

Singleton_Shutdown globalShutdown;

void Int_Singleton::registerShutdown(void (*fn)())
{
    Singleton_Shutdown::get()->registerHandler(fn);
}

Shutdown::Shutdown()
{
    m_handlers.setGrowSize(16);
}

void Shutdown::registerHandler(Handler fn)
{
    if (!m_handlers.append(1, &fn))
        EMSG("(Shutdown::registerHandler) no memory for a handler\n");
}

void Shutdown::doShutdown()
{
    // Each handler is read just before its call: a handler that registers
    // another may move the buffer.
    for (int32_t i = m_handlers.getSize() - 1; i >= 0; --i) {
        Handler handler = m_handlers[i];
        handler();
    }
}
