#pragma once
// What the binary drawing format and the group-code text form share: the class table of a
// drawing, making the objects a file names (proxies for unregistered classes), placing them in
// the handle table, and the checks a drawing must pass once read.
#include "TyDbDatabaseImp.h"
#include "db/TyDbHandle.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

#include <memory>
#include <vector>

class TyDbObject;

struct TyDbFiledClass {
    TyString mName;
    TyString mDxfName;
    TyString mAppName;
};

// The objects of a database in handle order.
std::vector<TyDbStub*> tydbStubsInHandleOrder(const TyDbDatabase::Imp& imp);
// Readies the drawing's objects for a save in either form at the version: the composition
// manager's reactors see each object (when the host has a manager) and, for a version older
// than the current one, each object decomposes itself. Run before the objects to write are
// listed, since both may add round-trip sections. The first failure's status stops the save.
Tyrn::ErrorStatus tydbPrepareObjectsForSave(TyDbDatabase* pDatabase, int version, bool textForm);
// The class an object is filed under (a proxy's original class).
TyDbFiledClass tydbFiledClassOf(const TyDbObject* pObject);
// The classes of the objects, each once, in the order they first occur.
std::vector<TyDbFiledClass> tydbClassTableOf(const std::vector<TyDbStub*>& stubs);
// A new object of the filed class, or a proxy when the class is not registered, cannot be
// made, or the object was kept as groups.
std::unique_ptr<TyDbObject> tydbNewFiledObject(const TyDbFiledClass& filedClass, bool keptAsGroups);
// Puts an object read from a file into the row of its handle (which then owns it), ready to
// read its fields. eNullHandle, eInvalidInput for the value that is no handle, or eHandleInUse
// when another object has the handle; the object then stays the caller's.
Tyrn::ErrorStatus tydbPlaceFiledObject(TyDbDatabase* pDatabase, TyDbHandle handle, std::unique_ptr<TyDbObject>& pObject,
                                       bool erased);
// The fixed objects must be there and of their classes: eBadDwgHeader otherwise.
Tyrn::ErrorStatus tydbCheckFixedObjects(const TyDbDatabase::Imp& imp);
// Reads the fields of the placed objects in file order, checks the fixed objects and finds the
// fixed ids: the end of every drawing read. The first failure's status.
Tyrn::ErrorStatus tydbReadPlacedObjects(TyDbDatabase::Imp& imp, const std::vector<const TyDbStub*>& placed);
// Runs a drawing read into the empty database: when it fails, by a status or by an exception
// (which goes on), the database is empty again with the settings it had. The read's status.
template <class Read>
Tyrn::ErrorStatus tydbReadDrawing(TyDbDatabase::Imp& imp, Read read)
{
    const TyDbDatabase::Imp::Settings settings = imp.mSettings;
    Tyrn::ErrorStatus es = Tyrn::eOk;
    try {
        es = read();
    } catch (...) {
        imp.emptyAfterFailedRead(settings);
        throw;
    }
    if (es != Tyrn::eOk)
        imp.emptyAfterFailedRead(settings);
    return es;
}
// The class of a text form's CLASSES section with that DXF name; null when there is none.
const TyDbFiledClass* tydbFindByDxfName(const std::vector<TyDbFiledClass>& classes, const TyString& dxfName);
