#include "output/TyDbAssocViewRepHatchManager.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyDbViewRepUtilFiling.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordLists.h"
#include "viewutil/TyHvRecordReading.h"

#include <algorithm>
#include <utility>

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocViewRepHatchManager, TyDbAssocCompoundActionParam, kTyHvClassDwgVersion,
                        kTyHvClassMaintenanceVersion, 1, u"TYDBASSOCVIEWREPHATCHMANAGER",
                        kTyHvHalvornClassAppName);

namespace {

constexpr const char16_t* kSubclassName = u"TyDbAssocViewRepHatchManager";
constexpr uint16_t kCurrentVersion = 0;
constexpr Tyrn::ErrorStatus kNewerVersion = Tyrn::ErrorStatus(301);
// A hatch or section style that must be given was not.
constexpr Tyrn::ErrorStatus kMissingArgument = Tyrn::ErrorStatus(16);

// A record repeating a body that is already read cannot be a body map's: it is damage.
Tyrn::ErrorStatus addRecord(TyDbAssocViewRepHatchManager::BodyMap& bodies, uint64_t key,
                            TyDbAssocViewRepHatchManager::BodyRecord&& record)
{
    if (!bodies.emplace(key, std::move(record)).second)
        return Tyrn::eInvalidInput;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus dwgInBodyMap(TyDbDwgFiler* pFiler, TyDbAssocViewRepHatchManager::BodyMap& bodies)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readInt32(&count); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        TyDbAssocViewRepHatchManager::BodyRecord record;
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dwgInUInt64(pFiler, key); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dwgInUInt64(pFiler, record.bodyId); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvDwgInIdList<TyDbSoftPointerId>(pFiler, record.paramIds);
            es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = addRecord(bodies, key, std::move(record)); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

// A record count below 1 is an empty map, not damage.
Tyrn::ErrorStatus dxfInBodyMap(TyDbDxfFiler* pFiler, TyDbAssocViewRepHatchManager::BodyMap& bodies)
{
    int32_t count = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, count); es != Tyrn::eOk)
        return es;
    if (count < 1)
        return Tyrn::eOk;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, count); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < count; ++i) {
        uint64_t key = 0;
        TyDbAssocViewRepHatchManager::BodyRecord record;
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInUInt64(pFiler, key); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = TyDbViewRepUtil::dxfInUInt64(pFiler, record.bodyId); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvDxfInIdList(pFiler, TyDb::kDxfSoftPointerId, record.paramIds);
            es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = addRecord(bodies, key, std::move(record)); es != Tyrn::eOk)
            return es;
    }
    return Tyrn::eOk;
}

Tyrn::ErrorStatus dxfInVersion(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, kSubclassName); es != Tyrn::eOk)
        return es;
    resbuf item{};
    if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, TyDb::kDxfInt16, item); es != Tyrn::eOk)
        return es;
    return item.resval.rint == kCurrentVersion ? Tyrn::eOk : kNewerVersion;
}

}

TyDbAssocViewRepHatchManager::TyDbAssocViewRepHatchManager() = default;

TyDbAssocViewRepHatchManager::~TyDbAssocViewRepHatchManager()
{
    clear();
}

void TyDbAssocViewRepHatchManager::outputBodyHatch(const tybr::DVO::BodyHatch&, TyDbImpViewRep*,
                                                   const TyDbSectionViewStyle*)
{
    // Not built yet: the hatch parameters and the hatches they make; until then a body's
    // section fills are dropped, as without a manager.
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::updateViewRepHatches(TyDbImpViewRep*, const TyGeMatrix3d&)
{
    // Not built yet: the hatch parameters; without them there is no hatch to place or to remove,
    // and marking their dependencies up to date answers eOk.
    return Tyrn::eOk;
}

void TyDbAssocViewRepHatchManager::setObsolete(bool)
{
    // Not built yet: the hatch parameters whose obsolete flag this sets.
}

void TyDbAssocViewRepHatchManager::removeObsoleteChildren()
{
    // Not built yet: the hatch parameters, whose obsolete flag decides what goes.
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::updateHatchProperties(const TyDbObjectId&, const TyDbObjectId&,
                                                                      const TyDbObjectId&)
{
    // Not built yet: the hatch evaluation callback's changed objects and the hatch parameters.
    // Without a database there is no list of changed objects; without a hatch parameter there
    // is nothing to update.
    if (!database())
        return Tyrn::eInvalidInput;
    return Tyrn::eNotApplicable;
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::detectPropertyOverrides(const TyDbObjectId& hatchId,
                                                                        const TyDbObjectId& sectionStyleId,
                                                                        const TyDbObjectId&, const TyDbObjectId&)
{
    if (hatchId.isNull() || sectionStyleId.isNull())
        return kMissingArgument;
    // Not built yet: the hatch parameters; none holds the hatch (eKeyNotFound).
    return Tyrn::eKeyNotFound;
}

void TyDbAssocViewRepHatchManager::processErasedOrBrokenViewRepHatches()
{
    // Not built yet: the hatch parameters, whose hatches this checks.
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::setStatusToAssocDependency(TyDbAssocStatus)
{
    // Not built yet: the dependencies of the hatch parameters.
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::getShowHatch(bool& show) const
{
    // Not built yet: the hatches of the hatch parameters; a view without hatches shows none.
    show = false;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::setShowHatch(bool, bool)
{
    // Not built yet: the hatches of the hatch parameters; without a child the result is eOk.
    return Tyrn::eOk;
}

void TyDbAssocViewRepHatchManager::viewRepHatches(TyDbObjectIdArray& hatchIds) const
{
    viewRepHatches(hatchIds, paramsAtName(kHatchParamName));
}

void TyDbAssocViewRepHatchManager::viewRepHatches(TyDbObjectIdArray& hatchIds, const TyDbObjectIdArray&)
{
    // Not built yet: the hatch parameter class, which knows its hatch; no parameter answers one.
    hatchIds.setLogicalLength(0);
}

TyDbObjectId TyDbAssocViewRepHatchManager::findHatchParam(const TyDbObjectId&) const
{
    // Not built yet: the hatch parameter class, which knows its hatch; none is found.
    return TyDbObjectId::kNull;
}

bool TyDbAssocViewRepHatchManager::isEmpty() const
{
    assertReadEnabled();
    return mBodyMap.empty();
}

bool TyDbAssocViewRepHatchManager::checkConsistency() const
{
    const TyDbObjectIdArray children = paramsAtName(kHatchParamName);
    int listed = 0;
    for (const auto& [key, record] : mBodyMap) {
        for (const TyDbObjectId& paramId : record.paramIds) {
            if (!children.contains(paramId))
                return false;
            ++listed;
        }
    }
    if (listed != children.length())
        return false;
    // As many listings as children, each listing a child: then every child listed at least once
    // is listed exactly once.
    return std::all_of(children.begin(), children.end(), [this](const TyDbObjectId& childId) {
        return std::any_of(mBodyMap.begin(), mBodyMap.end(),
                           [&childId](const auto& entry) { return entry.second.paramIds.contains(childId); });
    });
}

const TyDbAssocViewRepHatchManager::BodyMap& TyDbAssocViewRepHatchManager::bodyMap() const
{
    assertReadEnabled();
    return mBodyMap;
}

void TyDbAssocViewRepHatchManager::clear()
{
    mBodyMap.clear();
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocCompoundActionParam::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeUInt16(kCurrentVersion);
    pFiler->writeInt32(int32_t(mBodyMap.size()));
    for (const auto& [key, record] : mBodyMap) {
        TyDbViewRepUtil::dwgOutUInt64(pFiler, key);
        TyDbViewRepUtil::dwgOutUInt64(pFiler, record.bodyId);
        pFiler->writeInt32(record.paramIds.length());
        for (const TyDbObjectId& paramId : record.paramIds)
            pFiler->writeSoftPointerId(paramId);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::dwgInFields(TyDbDwgFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dwgInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    uint16_t version = 0;
    if (const Tyrn::ErrorStatus es = pFiler->readUInt16(&version); es != Tyrn::eOk)
        return es;
    if (version > kCurrentVersion)
        return kNewerVersion;
    BodyMap bodies;
    if (const Tyrn::ErrorStatus es = dwgInBodyMap(pFiler, bodies); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    clear();
    mBodyMap.swap(bodies);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbAssocCompoundActionParam::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kSubclassName);
    pFiler->writeInt16(TyDb::kDxfInt16, kCurrentVersion);
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mBodyMap.size()));
    for (const auto& [key, record] : mBodyMap) {
        TyDbViewRepUtil::dxfOutUInt64(pFiler, key);
        TyDbViewRepUtil::dxfOutUInt64(pFiler, record.bodyId);
        pFiler->writeInt32(TyDb::kDxfInt32, record.paramIds.length());
        for (const TyDbObjectId& paramId : record.paramIds)
            pFiler->writeObjectId(TyDb::kDxfSoftPointerId, paramId);
    }
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbAssocViewRepHatchManager::dxfInFields(TyDbDxfFiler* pFiler)
{
    FiledPart part;
    if (const Tyrn::ErrorStatus es = dxfInParamPart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = dxfInVersion(pFiler); es != Tyrn::eOk)
        return es;
    BodyMap bodies;
    if (const Tyrn::ErrorStatus es = dxfInBodyMap(pFiler, bodies); es != Tyrn::eOk)
        return es;
    storeParamPart(part);
    clear();
    mBodyMap.swap(bodies);
    return Tyrn::eOk;
}
