/*
 * Keeps a version number for a whole drawing in one object under a fixed key of the named-objects
 * dictionary. getVersionObj finds or adds that object and remembers its id in mVersionCache, a map
 * from database to id shared by all instances; getFileVersion goes through it to read the number.
 * An object that was looked up also notes its database, so that its destructor can take the entry
 * out again. The filing methods store the number as filedVersion chooses it.
 */
#include "imported/TyDbBrqVersion.h"

#include "db/TyDbDatabase.h"
#include "db/TyDbDictionary.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbObjectPointer.h"
#include "TyHvBrqShared.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbBrqVersion, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvBrqClassProxyFlags, u"TYDBBRQVERSION", kTyHvHalvornClassAppName);

std::map<TyDbDatabase*, TyDbObjectId> TyDbBrqVersion::mVersionCache;

namespace {

// Serves both the lookup and the adding; with a different key, objects already stored in drawings
// would no longer be found.
constexpr const char16_t* kVersionKey = u"HV_BRQ_VERSION";
constexpr uint32_t kCurrentFileVersion = 1;

// Adds a new version object under its key of the named-objects dictionary, open for read; the
// id stays null when it cannot be added.
TyDbObjectId addVersionObject(TyDbDictionary* pNamedObjects)
{
    TyDbObjectId id;
    TyDbObjectPointer<TyDbBrqVersion> pVersion;
    pVersion.create();
    // The dictionary arrives open for read and setAt changes it. If the upgrade fails it is still
    // open for read, so there is nothing to downgrade.
    if (pNamedObjects->upgradeOpen() != Tyrn::eOk)
        return id;
    if (pNamedObjects->setAt(kVersionKey, pVersion.object(), id) != Tyrn::eOk)
        id.setNull();
    pNamedObjects->downgradeOpen();
    return id;
}

}

TyDbBrqVersion::TyDbBrqVersion() = default;

TyDbBrqVersion::~TyDbBrqVersion()
{
    // Set only by getVersionObj, so an object that was never looked up has no entry to remove.
    if (!mpDatabase)
        return;
    // Another object may stand for the database by now (a clone that was opened later, say):
    // its entry stays.
    const auto entry = mVersionCache.find(mpDatabase);
    if (entry != mVersionCache.end() && entry->second == objectId())
        mVersionCache.erase(entry);
}

TyDbObjectId TyDbBrqVersion::getVersionObj(TyDbDatabase* pDatabase, bool create)
{
    if (!pDatabase)
        return TyDbObjectId::kNull;
    // A cached id is returned without opening the dictionary or the object; a caller such as
    // getFileVersion still has to open the object and check the status.
    if (const auto cached = mVersionCache.find(pDatabase); cached != mVersionCache.end())
        return cached->second;
    TyDbObjectPointer<TyDbDictionary> pNamedObjects(pDatabase->namedObjectsDictionaryId(), TyDb::kForRead);
    if (pNamedObjects.openStatus() != Tyrn::eOk)
        return TyDbObjectId::kNull;
    TyDbObjectId id;
    const Tyrn::ErrorStatus found = tyhvLiveEntry(pNamedObjects.object(), kVersionKey, id);
    // Only a missing key leads to a new object. Any other failure of the lookup adds nothing, even
    // when create is set.
    if (found == Tyrn::eKeyNotFound && create)
        id = addVersionObject(pNamedObjects.object());
    pNamedObjects.close();
    if (id.isNull())
        return id;
    TyDbObjectPointer<TyDbBrqVersion> pVersion(id, TyDb::kForRead);
    // An object that exists but cannot be opened still gives its id, uncached. That lets
    // getFileVersion tell it from a missing one.
    if (pVersion.openStatus() != Tyrn::eOk)
        return id;
    // The note on the object and the cache entry belong together: without the note the destructor
    // would leave the entry behind.
    pVersion->mpDatabase = id.database();
    mVersionCache.emplace(id.database(), id);
    return id;
}

// Answers 0 when getVersionObj gives no id, and kNoFileVersion for a null database or an object
// that cannot be opened. It never adds a version object.
uint32_t TyDbBrqVersion::getFileVersion(TyDbDatabase* pDatabase)
{
    if (!pDatabase)
        return kNoFileVersion;
    const TyDbObjectId id = getVersionObj(pDatabase, false);
    if (id.isNull())
        return 0;
    TyDbObjectPointer<TyDbBrqVersion> pVersion(id, TyDb::kForRead);
    if (pVersion.openStatus() != Tyrn::eOk)
        return kNoFileVersion;
    return pVersion->getVersion();
}

uint32_t TyDbBrqVersion::getVersion() const
{
    assertReadEnabled();
    return mVersion;
}

void TyDbBrqVersion::resetVersionCache()
{
    mVersionCache.clear();
}

// Files, bags and deep clones get the current number whatever the object holds: one read with 0 is
// saved as 1. Through other filers it keeps its own 0.
uint32_t TyDbBrqVersion::filedVersion(int filerType) const
{
    switch (filerType) {
    case TyDb::kFileFiler:
    case TyDb::kBagFiler:
    case TyDb::kDeepCloneFiler:
        return kCurrentFileVersion;
    default:
        return mVersion;
    }
}

Tyrn::ErrorStatus TyDbBrqVersion::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt32(filedVersion(pFiler->filerType()));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqVersion::dwgInFields(TyDbDwgFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    uint32_t version = 0;
    if (pFiler->readUInt32(&version) != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(part);
    // Whatever number the record holds is taken as it is; judging it is left to the callers of
    // getFileVersion.
    mVersion = version;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbBrqVersion::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(className());
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(filedVersion(pFiler->filerType())));
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbBrqVersion::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, className()); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfInt32, item); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    // The number was written as a signed 32-bit group, and the cast back restores it: 4294967295
    // travels as -1.
    mVersion = uint32_t(item.resval.rlong);
    return Tyrn::eOk;
}
