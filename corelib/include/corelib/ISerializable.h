// An object that describes its stored form once: the same serialize call
// writes it when the serializer writes and fills it when the serializer reads.
#pragma once

class RSerializer;

class ISerializable {
public:
    virtual ~ISerializable() = default;
    // True when every value went through the serializer.
    virtual bool serialize(RSerializer* serializer) = 0;
};
