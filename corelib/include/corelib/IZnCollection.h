// The interface tower of the reference-holding collections:
// IZnCollection -> IZnSet -> IZnList -> IZnArray. Elements are RBasic
// objects; a collection holds one reference on each stored non-null element.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>

class IZnIterator;

class IZnCollection : public RBasic {
public:
    virtual bool addElem(RBasic* elem) = 0;
    virtual bool removeElem(RBasic* elem) = 0;
    virtual void clearAll() = 0;
    virtual int32_t getSize() = 0;
    virtual bool isElem(RBasic* elem) = 0;
    virtual bool isEmpty() = 0;
    // A new iterator with no reference taken; the caller holds it.
    virtual IZnIterator* int_getIterator(bool flag) = 0;
};

class IZnSet : public IZnCollection {
public:
    virtual int32_t getElemCount(RBasic* elem) = 0;
};

class IZnList : public IZnSet {
public:
    virtual bool addTail(RBasic* elem) = 0;
    virtual bool addHead(RBasic* elem) = 0;
    virtual bool removeHead() = 0;
    virtual bool removeTail() = 0;
};

class IZnArray : public IZnList {
public:
    virtual bool setElemAt(RBasic* elem, int32_t index) = 0;
    virtual bool insertElemAt(RBasic* elem, int32_t index) = 0;
    virtual bool removeElemAt(int32_t index) = 0;
    virtual bool swap(int32_t i, int32_t j) = 0;
    virtual RBasic* int_getElemAt(int32_t index) = 0;
    virtual void int_sort(int (*compare)(void const*, void const*)) = 0;
};
