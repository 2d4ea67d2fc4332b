#pragma once
// The one object per drawing, under "HV_BRQ_VERSION" of the named-objects dictionary, that
// records the format version of the stored drawing document; streams refuse to load while it
// exists but cannot be read.
#include "TyHvExport.h"
#include "db/TyDbObject.h"

#include <cstdint>
#include <map>

class TYHV_EXPORT TyDbBrqVersion : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbBrqVersion);
    // What getFileVersion answers without a database, or when the version object does not open.
    static constexpr uint32_t kNoFileVersion = 0xFFFFFFFFu;

    // Version 0, no database.
    TyDbBrqVersion();
    // Removes the cache entry this object stands for.
    ~TyDbBrqVersion() override;

    // The version object of a drawing, made when absent and `create` is set; null when there is
    // none or it cannot be made. An id found is cached per database once its object opened, and
    // answered from the cache from then on.
    static TyDbObjectId getVersionObj(TyDbDatabase* pDatabase, bool create);
    // The version the drawing's stored document was read with: 0 without a version object (or
    // one made since the drawing was opened), the filed version after a reload; kNoFileVersion
    // without a database or when the object does not open for read.
    static uint32_t getFileVersion(TyDbDatabase* pDatabase);
    uint32_t getVersion() const;

    // The version objects found, by database. Host thread only.
    static std::map<TyDbDatabase*, TyDbObjectId> mVersionCache;
    // Test reset: forgets every cached version object.
    static void resetVersionCache();

    // Every filer carries base data and the version: a file or deep-clone filer the current
    // version, the others the field as it stands, so that undo gives back what was there.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    uint32_t filedVersion(int filerType) const;

    TyDbDatabase* mpDatabase = nullptr;
    uint32_t mVersion = 0;
};
