// The iterator interface of the collections. An iterator stands on a
// position: -1 is the head before the first element, the count is the tail
// after the last. Iterators are engine objects, handed out with no reference
// by a collection's int_getIterator; the holder takes one.
#pragma once

#include <corelib/RBasic.h>

#include <cstdint>

class IZnIterator : public RBasic {
public:
    virtual bool isHead() = 0;
    virtual bool isTail() = 0;
    virtual bool isFirst() = 0;
    virtual bool isLast() = 0;
    virtual bool isValid(int32_t delta) = 0;
    virtual bool isValid() = 0;
    virtual bool isValidAt(int32_t index) = 0;
    virtual int32_t getPos() = 0;
    virtual bool operator++(int) = 0;
    virtual bool operator++() = 0;
    virtual bool operator--(int) = 0;
    virtual bool operator--() = 0;
    virtual bool move(int32_t delta) = 0;
    virtual bool moveAt(int32_t index) = 0;
    virtual bool goHead() = 0;
    virtual bool goTail() = 0;
    virtual bool goFirst() = 0;
    virtual bool goLast() = 0;
    virtual bool goElem(RBasic* elem) = 0;
    virtual RBasic* getElem(int32_t delta) = 0;
    virtual RBasic* getElem() = 0;
    virtual RBasic* getElemAt(int32_t index) = 0;
    virtual bool insertElem(RBasic* elem) = 0;
    virtual int32_t getAttribute(int32_t which) = 0;
};
