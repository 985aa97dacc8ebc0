/*
 * Reports a command's start, progress and end through its producer, holding a reference to itself
 * from started to finished.
 */
#include <appshell/CommandExec.h>

void CommandExec::notify(uint32_t message)
{
    if (!m_command)
        return;
    int32_t result = 0;
    m_command->getProducer().sendCallback(result, message, nullptr);
}

void CommandExec::started()
{
    if (m_running)
        return;
    addRef();
    m_running = true;
    notify(kMsgCommandStarted);
}

void CommandExec::progress()
{
    notify(kMsgCommandProgress);
}

void CommandExec::finished()
{
    if (!m_running)
        return;
    m_running = false;
    notify(kMsgCommandFinished);
    // Comes last, as it may destroy this object.
    release();
}
