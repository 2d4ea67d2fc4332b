#pragma once
// What the binary drawing format and the group-code text form share: the class table of a
// drawing, making the objects a file names (proxies for unregistered classes), placing them in
// the handle table, and the checks a drawing must pass once read.
#include "TyDbDatabaseImp.h"
#include "db/TyDbHandle.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <vector>

class TyDbObject;

struct TyDbFiledClass {
    TyString mName;
    TyString mDxfName;
    TyString mAppName;
};

// The objects of a database in handle order.
std::vector<TyDbStub*> tydbStubsInHandleOrder(const TyDbDatabase::Imp& imp);
// The class an object is filed under (a proxy's original class).
TyDbFiledClass tydbFiledClassOf(const TyDbObject* pObject);
// The classes of the objects, each once, in the order they first occur.
std::vector<TyDbFiledClass> tydbClassTableOf(const std::vector<TyDbStub*>& stubs);
// A new object of the filed class, or a proxy when the class is not registered, cannot be
// made, or the object was kept as groups.
TyDbObject* tydbNewFiledObject(const TyDbFiledClass& filedClass, bool keptAsGroups);
// Puts an object read from a file into the row of its handle, ready to read its fields.
// eNullHandle, or eHandleInUse when another object has the handle; the object is then the
// caller's.
Tyrn::ErrorStatus tydbPlaceFiledObject(TyDbDatabase* pDatabase, TyDbHandle handle, TyDbObject* pObject, bool erased);
// The fixed objects must be there and of their classes: eBadDwgHeader otherwise.
Tyrn::ErrorStatus tydbCheckFixedObjects(const TyDbDatabase::Imp& imp);
// The class of a text form's CLASSES section with that DXF name; null when there is none.
const TyDbFiledClass* tydbFindByDxfName(const std::vector<TyDbFiledClass>& classes, const TyString& dxfName);
