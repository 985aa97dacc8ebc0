#include <vaultfs/FSPrefix.h>

#include <vaultfs/FileManagerHooks.h>

Singleton_FSPrefix globalFSPrefix;

void FSPrefix::setPrefix(MCString const& newPrefix)
{
    if (strcmpci(MCNString(prefix), MCNString(newPrefix)) == 0)
        return;
    prefix = newPrefix;
    // Cached folders and files were opened under the old prefix.
    FileManagerHooks::flush();
    int32_t result = 0;
    producer.sendCallback(result, kMsgPrefixChanged, new FSPrefixNotify(this, prefix));
}
