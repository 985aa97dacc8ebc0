// The root class of every engine object.
//
// Only its shape matters: a virtual destructor and the four virtual hooks that
// engine classes inherit (the archive and dump ones are empty everywhere).
#pragma once

class CArchive {};
class CDumpContext {};

struct CRuntimeClass {
    const char* m_lpszClassName;
};

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;
    virtual void Serialize(CArchive&) {}
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext&) const {}

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
