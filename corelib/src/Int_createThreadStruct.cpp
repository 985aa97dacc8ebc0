/*
 * Executes run() on a new thread and deletes the object afterwards, or at once if starting fails,
 * so create it with new and leave it alone after beginThread.
 */
#include <corelib/Int_createThreadStruct.h>

bool Int_createThreadStruct::beginThread(int priority)
{
    if (AfxBeginThread(&Int_createThreadStruct::thread, this, priority, 0, 0, nullptr))
        return true;
    EMSG("(Int_createThreadStruct::beginThread) no thread could be started\n");
    delete this;
    return false;
}

UINT Int_createThreadStruct::thread(void* param)
{
    auto* body = static_cast<Int_createThreadStruct*>(param);
    body->run();
    delete body;
    return 0;
}
