/*
 * Keeps one path prefix behind a lock and, when it changes other than in case, flushes cached
 * folders and files before sending the new value.
 */
#include <vaultfs/FSPrefix.h>

#include <vaultfs/FileManagerHooks.h>

Singleton_FSPrefix globalFSPrefix;

void FSPrefix::setPrefix(MCString const& newPrefix)
{
    MString stored;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (strcmpci(MCNString(prefix), MCNString(newPrefix)) == 0)
            return;
        prefix = newPrefix;
        // Copied so that the callback gets this value without the lock.
        stored = prefix;
    }
    // Cached folders and files were opened under the old prefix.
    FileManagerHooks::flush();
    int32_t result = 0;
    producer.sendCallback(result, kMsgPrefixChanged, new FSPrefixNotify(this, stored));
}

MString FSPrefix::getPrefix() const
{
    std::lock_guard<std::mutex> guard(lock);
    return prefix;
}
