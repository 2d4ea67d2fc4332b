#pragma once
// Internal to the module: shared between its folders, not exported.
// A kind of reference data: an in-memory model that persists itself in the drawing through its
// own store object without the store knowing its content. Each kind registers one type object
// under its name in the process-wide registry, where the store finds the type of each object it
// files.
#include "db/TyDbObjectId.h"
#include "pal/TyString.h"
#include "partslist/TyDbReferenceData.h"

#include <cstdint>

class ReferenceDataType {
public:
    // What passes between the store and a type when the store files its object out or in.
    struct Argument {
        int32_t filerType = 0;          // the host's filer type of the filer in use
        bool isDwg = false;             // a binary filer, not a text filer
        uint64_t dataVersion = 0;       // the version of the type's content
        ReferenceValueMap* values = nullptr;
    };

    // A type destroyed while registered leaves the registry, so that the registry never answers
    // a type that no longer exists.
    virtual ~ReferenceDataType();
    // The name under which the type registers.
    virtual const TyString& typeName() const = 0;
    // Fills the map from the in-memory model and sets the data version.
    virtual void serialize(Argument* pArgument) = 0;
    // Rebuilds the in-memory model from the map and the data version.
    virtual void unserialize(const Argument& argument) = 0;

    // Enters the type under its name. The first type registered under a name stays; a type
    // whose store object already exists is not entered.
    void registerType();
    // True when the type's store object exists afterwards.
    bool ensureDataObject();
    // Creates the type's store object in the host's working database.
    void createDataObject();
    // The store object opened for write (it stays open until the next call), or null.
    TyDbReferenceData* openForWrite();
    // The store-object id is set, valid and not erased.
    bool isDataObjectValid() const;

    // The type registered under `typeName`, or null.
    static ReferenceDataType* findReferenceDataType(const TyString& typeName);

protected:
    ReferenceDataType() = default;
    ReferenceDataType(const ReferenceDataType&) = delete;
    ReferenceDataType& operator=(const ReferenceDataType&) = delete;

private:
    TyDbObjectId mStoreObjectId;
};
