// A string as a reference-counted engine object, for texts that travel as an
// event parameter or sit in a collection of RBasic objects.
#pragma once

#include <corelib/MString.h>
#include <corelib/RBasic.h>

class RMString : public RBasic {
public:
    RMString() = default;

    MString str;
};
