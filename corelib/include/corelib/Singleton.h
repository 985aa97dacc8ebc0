// Process-wide services that create their object on first use and register
// its release with the shutdown registry, which Shutdown::doShutdown runs at
// exit, the last registered first. A singleton class is declared as
//
//   class Singleton_Atoms : public Singleton<Atoms, Singleton_Atoms> {};
//   extern Singleton_Atoms globalAtoms;      // globalAtoms->stringToId(...)
//
// Not synchronised: singletons are created and shut down on the main thread.
#pragma once

#include <corelib/RBasic.h>

class Int_Singleton {
protected:
    // Registers `fn` with the shutdown registry, creating it on first use.
    static void registerShutdown(void (*fn)());
};

template <class X, class Self>
class Singleton : public Int_Singleton {
public:
    // The object, created on first use.
    static X* get()
    {
        if (!instance)
            createInstance();
        return instance;
    }
    X* operator->() const { return get(); }
    X& operator*() const { return *get(); }

    // Releases the object (deleting it unless somebody else holds it).
    static void deInit()
    {
        X* old = instance;
        instance = nullptr;
        if (old)
            old->release();
    }

    static inline X* instance = nullptr;

private:
    static void createInstance()
    {
        instance = new X;
        instance->addRef();
        registerShutdown(&Self::deInit);
    }
};
