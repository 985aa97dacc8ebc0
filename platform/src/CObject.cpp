#include <platform/CObject.h>

CRuntimeClass* CObject::GetRuntimeClass() const
{
    static CRuntimeClass objectClass{"CObject"};
    return &objectClass;
}
