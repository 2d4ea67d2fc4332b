#pragma once
// Revision GUIDs: a GUID an object carries to tell its versions apart, switched on per object, and
// the protocol extension through which modules ask an object for it. The host's modeler bodies
// (3D solids, surfaces and regions) offer the extension; modules attach their own to their
// classes. Also the making of new GUIDs.
#include "TyHostExport.h"
#include "db/TyrnErrorStatus.h"
#include "rx/TyRxObject.h"
#include "win/TyWinTypes.h"

#include <cstdint>

class TyDbDwgFiler;
class TyDbDxfFiler;
class TyDbObject;

// A new random GUID (the random version), never the null GUID. eOk.
TYHOST_EXPORT Tyrn::ErrorStatus tydbNewGuid(GUID& guid);
// Whether the GUID is the null GUID (all sixteen bytes 0).
TYHOST_EXPORT bool tydbIsNullGuid(const GUID& guid);

// The record an object keeps: whether tracking is on, the GUID last given, and an undo number.
class TYHOST_EXPORT TyDbRevisionGuid {
public:
    bool isEnabled() const { return mEnabled; }
    const GUID& guid() const { return mGuid; }
    uint16_t undoNumber() const { return mUndoNumber; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    void setGuid(const GUID& guid) { mGuid = guid; }
    void setUndoNumber(uint16_t number) { mUndoNumber = number; }

    // Binary: Bool enabled, UInt32 Data1, UInt16 Data2, UInt16 Data3, eight UInt8 of Data4,
    // UInt16 undo number. Text: 290 enabled, 1 the braced GUID text, 70 undo number. Reading
    // stores nothing unless the whole record was read: the filer's status, or eInvalidInput
    // for a GUID text that does not parse.
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const;
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler);
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler);

    bool operator==(const TyDbRevisionGuid& other) const;

private:
    bool mEnabled = false;
    GUID mGuid = {};
    uint16_t mUndoNumber = 0;
};

// What an object's class offers of its revision GUID.
class TYHOST_EXPORT TyDbRevisionGuidPE : public TyRxObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbRevisionGuidPE);
    TyDbRevisionGuidPE();
    ~TyDbRevisionGuidPE() override;

    // Whether the object (open for read) tracks its revisions.
    virtual bool isEnabled(const TyDbObject* pObject) const = 0;
    // The object's GUID; the null GUID while it has none.
    virtual GUID getGuid(const TyDbObject* pObject) const = 0;
    // Switches tracking on or off for the object (open for write); switching it on gives an
    // object without GUID a new one.
    virtual Tyrn::ErrorStatus enable(TyDbObject* pObject, bool enabling) = 0;
    // Gives the object (open for write) a new GUID.
    virtual Tyrn::ErrorStatus generateDifferent(TyDbObject* pObject) = 0;
};
