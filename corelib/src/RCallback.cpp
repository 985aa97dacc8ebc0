#include <corelib/CBProducer.h>

RCallback::~RCallback()
{
    if (m_list)
        m_list->removeCallback(this);
}

void RCallback::remove()
{
    // The list clears the pointer; the removal may delete this callback.
    if (CBList* list = m_list)
        list->removeCallback(this);
}
