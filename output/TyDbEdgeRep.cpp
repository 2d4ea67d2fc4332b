#include "output/TyDbEdgeRep.h"

#include "TyDbViewRepLogicalFiling.h"
#include "output/TyHvGeDbFiling.h"
#include "db/TyDbCurve.h"
#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyDbEntity.h"
#include "db/TyDbObjectPointer.h"
#include "ge/TyGeCircArc3d.h"
#include "ge/TyGeCurve3d.h"
#include "ge/TyGeEllipArc3d.h"
#include "ge/TyGeLinearEnt3d.h"
#include "ge/TyGePoint3d.h"
#include "ge/TyGeVector3d.h"
#include "imported/TyDbHalvornMappingsUtil.h"
#include "output/TyDbBodyInstanceRep.h"
#include "output/TyDbFeatureRep.h"
#include "output/TyHvDrawingViewOutput.h"
#include "output/TyHvViewEdgeType.h"
#include "viewutil/TyDbViewRepUtilEdgeStyle.h"

#include <algorithm>
#include <memory>

namespace {

TyDb::Visibility visibilityOf(bool visible)
{
    return visible ? TyDb::kVisible : TyDb::kInvisible;
}

Tyrn::ErrorStatus setEntityVisibility(const TyDbObjectId& entityId, bool visible)
{
    TyDbObjectPointer<TyDbEntity> pEntity(entityId, TyDb::kForWrite);
    if (pEntity.openStatus() != Tyrn::eOk)
        return pEntity.openStatus();
    return pEntity->setVisibility(visibilityOf(visible));
}

// The geometry of a segment's entity, back in geometry-library form; null when the entity is
// not a curve or cannot be read.
TyGeCurve3d* segmentCurve(const TyDbObjectId& entityId)
{
    TyDbObjectPointer<TyDbCurve> pCurve(entityId, TyDb::kForRead);
    if (pCurve.openStatus() != Tyrn::eOk)
        return nullptr;
    TyGeCurve3d* pGeCurve = nullptr;
    if (tydbConvertTyDbCurveToGelibCurve(pCurve.object(), pGeCurve, TyGeContext::gTol) != Tyrn::eOk) {
        delete pGeCurve;
        return nullptr;
    }
    return pGeCurve;
}

}

// Makes `target` a copy of `source` in place when both are curves of a kind that can be
// assigned; false, with `target` unchanged, otherwise.
bool assignSameKind(TyGeCurve3d& target, const TyGeCurve3d& source)
{
    if (target.type() != source.type())
        return false;
    switch (source.type()) {
    case TyGe::kLineSeg3d:
        static_cast<TyGeLineSeg3d&>(target) = static_cast<const TyGeLineSeg3d&>(source);
        return true;
    case TyGe::kCircArc3d:
        static_cast<TyGeCircArc3d&>(target) = static_cast<const TyGeCircArc3d&>(source);
        return true;
    case TyGe::kEllipArc3d:
        static_cast<TyGeEllipArc3d&>(target) = static_cast<const TyGeEllipArc3d&>(source);
        return true;
    default:
        return false;
    }
}

TyDbEdgeRep::Segments::Segments(Segments&& other) noexcept
{
    *this = std::move(other);
}

TyDbEdgeRep::Segments& TyDbEdgeRep::Segments::operator=(Segments&& other) noexcept
{
    if (this == &other)
        return *this;
    release();
    mCount = other.mCount;
    mCapacity = other.mCapacity;
    if (other.mCapacity > kInPlace)
        mpHeap = other.mpHeap;
    else
        std::uninitialized_copy_n(other.mInPlace, other.mCount, mInPlace);
    other.mCapacity = kInPlace;
    other.mCount = 0;
    return *this;
}

TyDbEdgeRep::Segments::~Segments()
{
    release();
}

void TyDbEdgeRep::Segments::release() noexcept
{
    if (mCapacity > kInPlace)
        TyPalAllocator<TyDbEdgeSegment>().deallocate(mpHeap, mCapacity);
    mCapacity = kInPlace;
    mCount = 0;
}

void TyDbEdgeRep::Segments::append(const TyDbEdgeSegment& segment)
{
    if (mCount < mCapacity) {
        std::construct_at(data() + mCount, segment);
        ++mCount;
        return;
    }
    const uint32_t capacity = mCapacity * 2;
    TyDbEdgeSegment* pGrown = TyPalAllocator<TyDbEdgeSegment>().allocate(capacity);
    std::uninitialized_copy_n(begin(), mCount, pGrown);
    std::construct_at(pGrown + mCount, segment);
    const uint32_t count = mCount + 1;
    release();
    mpHeap = pGrown;
    mCapacity = capacity;
    mCount = count;
}

TyDbEdgeRep::FullCurve::FullCurve(FullCurve&& other) noexcept
{
    *this = std::move(other);
}

TyDbEdgeRep::FullCurve& TyDbEdgeRep::FullCurve::operator=(FullCurve&& other) noexcept
{
    if (this == &other)
        return *this;
    clear();
    mKind = other.mKind;
    if (mKind == Kind::kLine)
        std::copy_n(other.mLine, 6, mLine);
    else
        mpObject = other.mpObject;
    other.mKind = Kind::kNone;
    return *this;
}

template <class Use>
void TyDbEdgeRep::FullCurve::visit(const Use& use) const
{
    if (mKind == Kind::kObject) {
        use(*mpObject);
        return;
    }
    if (mKind != Kind::kLine)
        return;
    use(TyGeLineSeg3d(TyGePoint3d(mLine[0], mLine[1], mLine[2]), TyGePoint3d(mLine[3], mLine[4], mLine[5])));
}

TyGeCurve3d* TyDbEdgeRep::FullCurve::copy() const
{
    TyGeCurve3d* pCopy = nullptr;
    visit([&](const TyGeCurve3d& curve) { pCopy = static_cast<TyGeCurve3d*>(curve.copy()); });
    return pCopy;
}

void TyDbEdgeRep::FullCurve::setLine(const TyGeCurve3d& line)
{
    const auto& segment = static_cast<const TyGeLineSeg3d&>(line);
    const TyGePoint3d& start = segment.startPoint();
    const TyGePoint3d& end = segment.endPoint();
    clear();
    const double points[6] = {start.x, start.y, start.z, end.x, end.y, end.z};
    std::copy_n(points, 6, mLine);
    mKind = Kind::kLine;
}

void TyDbEdgeRep::FullCurve::take(TyGeCurve3d* pCurve)
{
    if (mKind == Kind::kObject && pCurve == mpObject)
        return;
    if (pCurve && pCurve->type() == TyGe::kLineSeg3d) {
        setLine(*pCurve);
        delete pCurve;
        return;
    }
    clear();
    if (!pCurve)
        return;
    mpObject = pCurve;
    mKind = Kind::kObject;
}

void TyDbEdgeRep::FullCurve::assign(const TyGeCurve3d& curve)
{
    if (curve.type() == TyGe::kLineSeg3d) {
        setLine(curve);
        return;
    }
    if (mKind == Kind::kSpare && assignSameKind(*mpObject, curve)) {
        mKind = Kind::kObject;
        return;
    }
    take(static_cast<TyGeCurve3d*>(curve.copy()));
}

void TyDbEdgeRep::FullCurve::keepAsSpare()
{
    if (mKind == Kind::kObject) {
        mKind = Kind::kSpare;
        return;
    }
    clear();
}

void TyDbEdgeRep::FullCurve::clear()
{
    if (mKind == Kind::kObject || mKind == Kind::kSpare)
        delete mpObject;
    mKind = Kind::kNone;
}

// An edge record being read: its fields gathered before any of them replaces the edge's own.
struct TyDbEdgeRep::Record {
    int32_t mIndex = 0;
    uint32_t mEdgeType = kDefaultEdgeType;
    // The segments as the shared segment reader gives them, then as the edge holds them.
    TyDbEdgeSegmentArray mReadSegments;
    Segments mSegments;
    uint32_t mFeatureTypeBits = 0;
    FullCurve mFullCurve;
    std::unique_ptr<tybr::DVO::ThreadInfo> mpThreadInfo;

    void holdReadSegments()
    {
        for (const TyDbEdgeSegment& segment : mReadSegments)
            mSegments.append(segment);
    }
};

TyDbEdgeRep::TyDbEdgeRep() = default;

TyDbEdgeRep::TyDbEdgeRep(int32_t index, uint32_t edgeType) : mIndex(index), mEdgeType(edgeType)
{
}

TyDbEdgeRep::~TyDbEdgeRep()
{
    clearEdgeThreadInfo();
}

TyDbEdgeRep::TyDbEdgeRep(TyDbEdgeRep&& other) noexcept
{
    *this = std::move(other);
}

TyDbEdgeRep& TyDbEdgeRep::operator=(TyDbEdgeRep&& other) noexcept
{
    if (this == &other)
        return *this;
    clearEdgeThreadInfo();
    mIndex = other.mIndex;
    mEdgeType = other.mEdgeType;
    mFeatureTypeBits = other.mFeatureTypeBits;
    mObsolete = other.mObsolete;
    mpParent = other.mpParent;
    mpThreadInfo = std::exchange(other.mpThreadInfo, nullptr);
    mSegments = std::move(other.mSegments);
    mFullCurve = std::move(other.mFullCurve);
    other.mEdgeType = kDefaultEdgeType;
    other.mFeatureTypeBits = 0;
    other.mObsolete = false;
    return *this;
}

int32_t TyDbEdgeRep::id() const
{
    return mIndex;
}

void TyDbEdgeRep::setId(int32_t index)
{
    mIndex = index;
}

uint32_t TyDbEdgeRep::edgeType() const
{
    return mEdgeType;
}

void TyDbEdgeRep::setEdgeType(uint32_t edgeType)
{
    mEdgeType = edgeType;
}

TyDbFeatureRep* TyDbEdgeRep::parent() const
{
    return mpParent;
}

void TyDbEdgeRep::setParent(TyDbFeatureRep* pParent)
{
    mpParent = pParent;
}

void TyDbEdgeRep::setEdgeFeatureType(uint32_t bits)
{
    mFeatureTypeBits = bits;
}

bool TyDbEdgeRep::isEdgeFeatureType(uint32_t bits) const
{
    return (mFeatureTypeBits & bits) != 0;
}

bool TyDbEdgeRep::isInterferenceEdge() const
{
    return mEdgeType == TyHalvornObj::kInterferenceEdge;
}

void TyDbEdgeRep::addEdgeSegment(const TyDbEdgeSegment& segment)
{
    mSegments.append(segment);
}

void TyDbEdgeRep::edgeSegments(TyDbEdgeSegmentArray& segments) const
{
    TyDbEdgeSegmentArray copied(int(mSegments.size()));
    for (const TyDbEdgeSegment& segment : mSegments)
        copied.append(segment);
    segments = std::move(copied);
}

bool TyDbEdgeRep::empty() const
{
    return mSegments.empty();
}

bool TyDbEdgeRep::hasViewEntity(const TyDbObjectId& entityId) const
{
    return std::any_of(mSegments.begin(), mSegments.end(),
                       [&](const TyDbEdgeSegment& segment) { return segment.first == entityId; });
}

bool TyDbEdgeRep::hasEdgeSegment(const bool* pFilter) const
{
    return std::any_of(mSegments.begin(), mSegments.end(), [&](const TyDbEdgeSegment& segment) {
        return !segment.first.isNull() && isEdgeSegmentFilterSatisfied(pFilter, segment.second);
    });
}

void TyDbEdgeRep::getSegments(TyDbObjectIdArray& entityIds, bool) const
{
    for (const TyDbEdgeSegment& segment : mSegments)
        entityIds.append(segment.first);
}

int64_t TyDbEdgeRep::getGsMarker() const
{
    if (mSegments.empty())
        return 0;
    return mSegments.begin()->first.asOldId();
}

TyGeCurve3d* TyDbEdgeRep::fullEdgeCurve() const
{
    if (mFullCurve.has())
        return mFullCurve.copy();
    if (mSegments.empty())
        return nullptr;
    return segmentCurve(mSegments.begin()->first);
}

void TyDbEdgeRep::setFullEdgeCurve(TyGeCurve3d* pCurve)
{
    mFullCurve.take(pCurve);
}

void TyDbEdgeRep::setFullEdgeCurveCopy(const TyGeCurve3d& curve)
{
    mFullCurve.assign(curve);
}

void TyDbEdgeRep::setThreadInfo(tybr::DVO::ThreadInfo* pInfo)
{
    if (pInfo == mpThreadInfo)
        return;
    clearEdgeThreadInfo();
    mpThreadInfo = pInfo;
}

const tybr::DVO::ThreadInfo* TyDbEdgeRep::getThreadInfo() const
{
    return mpThreadInfo;
}

bool TyDbEdgeRep::bodyShowsHiddenLines() const
{
    const TyDbBodyInstanceRep* pBody = mpParent ? mpParent->parent() : nullptr;
    return pBody && pBody->showHiddenLine();
}

Tyrn::ErrorStatus TyDbEdgeRep::updateViewEdgeVisibility(const bool* pFilter, bool visible)
{
    const bool showHidden = bodyShowsHiddenLines();
    Tyrn::ErrorStatus es = Tyrn::eOk;
    for (const TyDbEdgeSegment& segment : mSegments) {
        if (segment.first.isNull())
            continue;
        if (segment.second) {
            if (pFilter && !*pFilter)
                continue;
            es = setEntityVisibility(segment.first, visible);
            continue;
        }
        // A hidden part is drawn only while its body shows hidden lines; a bend extent's hidden
        // part then follows the caller like a visible one.
        const bool hiddenShown = showHidden && (mEdgeType != TyHalvornObj::kBendExtentEdge || visible);
        es = setEntityVisibility(segment.first, hiddenShown);
    }
    return es;
}

Tyrn::ErrorStatus TyDbEdgeRep::updateReferenceEdge(TyDbDatabase* pDb, uint8_t bodyFlags,
                                                   TyDbViewProp::LineType lineType)
{
    if (!pDb)
        return Tyrn::eInvalidInput;
    // Index 0 for the hidden parts, 1 for the visible ones; each layer is looked up once.
    TyDbObjectId layerIds[2];
    bool looked[2] = {false, false};
    const TyDb::Visibility wanted = visibilityOf(lineType != TyDbViewProp::kAsOff);
    for (const TyDbEdgeSegment& segment : mSegments) {
        TyDbObjectPointer<TyDbEntity> pEntity(segment.first, TyDb::kForWrite);
        if (pEntity.openStatus() != Tyrn::eOk)
            continue;
        const int slot = segment.second ? 1 : 0;
        if (!looked[slot]) {
            TyHalvornObj::ViewEdgeLayerStyleType styleType = TyHalvornObj::kNoViewEdgeLayer;
            TyDbViewRepUtil::getViewEdgeStyleIndex(pDb, bodyFlags, mEdgeType, lineType, segment.second, styleType);
            TyDbHalvornMappingsUtil::getViewEdgeLayerId(pDb, styleType, layerIds[slot], true);
            looked[slot] = true;
        }
        if (!layerIds[slot].isNull() && pEntity->layerId() != layerIds[slot])
            pEntity->setLayer(layerIds[slot], true);
        if (pEntity->visibility() != wanted)
            pEntity->setVisibility(wanted);
    }
    return Tyrn::eOk;
}

void TyDbEdgeRep::setObsolete()
{
    mObsolete = true;
    // The full curve's object is kept aside for the regeneration that makes this edge anew.
    mFullCurve.keepAsSpare();
    mSegments.clear();
    clearEdgeThreadInfo();
}

void TyDbEdgeRep::unsetObsolete()
{
    mObsolete = false;
}

bool TyDbEdgeRep::isObsolete() const
{
    return mObsolete || mSegments.empty();
}

void TyDbEdgeRep::clearEdgeThreadInfo()
{
    delete mpThreadInfo;
    mpThreadInfo = nullptr;
}

bool TyDbEdgeRep::isEdgeSegmentFilterSatisfied(const bool* pFilter, bool visible)
{
    return !pFilter || *pFilter == visible;
}

void TyDbEdgeRep::takeRecord(Record& record)
{
    mIndex = record.mIndex;
    mEdgeType = record.mEdgeType;
    clearEdgeThreadInfo();
    mSegments = std::move(record.mSegments);
    mFeatureTypeBits = record.mFeatureTypeBits;
    mFullCurve = std::move(record.mFullCurve);
    mpThreadInfo = record.mpThreadInfo.release();
    mObsolete = false;
}

Tyrn::ErrorStatus TyDbEdgeRep::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    pFiler->writeInt32(mIndex);
    pFiler->writeUInt32(mEdgeType);
    pFiler->writeInt32(int32_t(mSegments.size()));
    for (const TyDbEdgeSegment& segment : mSegments) {
        pFiler->writeSoftPointerId(segment.first);
        pFiler->writeBool(segment.second);
    }
    pFiler->writeUInt32(mFeatureTypeBits);
    pFiler->writeBool(mFullCurve.has());
    mFullCurve.visit([&](const TyGeCurve3d& curve) { TyHvGeDbFiling::dwgOutCurve(pFiler, curve); });
    pFiler->writeBool(mpThreadInfo != nullptr);
    if (!mpThreadInfo)
        return Tyrn::eOk;
    pFiler->writeInt32(int32_t(mpThreadInfo->mFaceId));
    pFiler->writeInt32(mpThreadInfo->mPairs.length());
    for (const auto& pair : mpThreadInfo->mPairs) {
        pFiler->writeUInt32(pair.first);
        pFiler->writeUInt32(pair.second);
    }
    pFiler->writePoint3d(mpThreadInfo->mAxisPoint);
    pFiler->writeVector3d(mpThreadInfo->mAxisDirection);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEdgeRep::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    pFiler->writeInt32(TyDb::kDxfInt32, mIndex);
    pFiler->writeUInt32(TyDb::kDxfInt32, mEdgeType);
    const Tyrn::ErrorStatus es = pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mSegments.size()));
    for (const TyDbEdgeSegment& segment : mSegments) {
        pFiler->writeObjectId(TyDb::kDxfSoftPointerId, segment.first);
        pFiler->writeBool(TyDb::kDxfBool, segment.second);
    }
    pFiler->writeUInt32(TyDb::kDxfInt32, mFeatureTypeBits);
    pFiler->writeBool(TyDb::kDxfBool, mFullCurve.has());
    mFullCurve.visit([&](const TyGeCurve3d& curve) { TyHvGeDbFiling::dxfOutCurve(pFiler, curve); });
    pFiler->writeBool(TyDb::kDxfBool, mpThreadInfo != nullptr);
    if (!mpThreadInfo)
        return es;
    pFiler->writeInt32(TyDb::kDxfInt32, int32_t(mpThreadInfo->mFaceId));
    pFiler->writeInt32(TyDb::kDxfInt32, mpThreadInfo->mPairs.length());
    for (const auto& pair : mpThreadInfo->mPairs) {
        pFiler->writeUInt32(TyDb::kDxfInt32, pair.first);
        pFiler->writeUInt32(TyDb::kDxfInt32, pair.second);
    }
    TyHvGeDbFiling::dxfOutPoint(pFiler, mpThreadInfo->mAxisPoint);
    TyHvGeDbFiling::dxfOutVector(pFiler, mpThreadInfo->mAxisDirection);
    return es;
}

namespace {

Tyrn::ErrorStatus dwgInThreadInfo(TyDbDwgFiler* pFiler, std::unique_ptr<tybr::DVO::ThreadInfo>& pInfo)
{
    auto pRead = std::make_unique<tybr::DVO::ThreadInfo>();
    int32_t faceId = 0;
    int32_t pairCount = 0;
    pFiler->readInt32(&faceId);
    if (pFiler->readInt32(&pairCount) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = tyhvCheckDwgCount(pFiler, pairCount); es != Tyrn::eOk)
        return es;
    pRead->mFaceId = uint32_t(faceId);
    for (int32_t i = 0; i < pairCount; ++i) {
        std::pair<uint32_t, uint32_t> pair;
        pFiler->readUInt32(&pair.first);
        if (pFiler->readUInt32(&pair.second) != Tyrn::eOk)
            return pFiler->filerStatus();
        pRead->mPairs.append(pair);
    }
    pFiler->readPoint3d(&pRead->mAxisPoint);
    pFiler->readVector3d(&pRead->mAxisDirection);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    pInfo = std::move(pRead);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus dxfInThreadInfo(TyDbDxfFiler* pFiler, std::unique_ptr<tybr::DVO::ThreadInfo>& pInfo)
{
    auto pRead = std::make_unique<tybr::DVO::ThreadInfo>();
    int32_t pairCount = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, pRead->mFaceId); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, pairCount); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvCheckDxfCount(pFiler, pairCount); es != Tyrn::eOk)
        return es;
    for (int32_t i = 0; i < pairCount; ++i) {
        std::pair<uint32_t, uint32_t> pair;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, pair.first); es != Tyrn::eOk)
            return es;
        if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, pair.second); es != Tyrn::eOk)
            return es;
        pRead->mPairs.append(pair);
    }
    if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInPoint(pFiler, pRead->mAxisPoint); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInVector(pFiler, pRead->mAxisDirection); es != Tyrn::eOk)
        return es;
    pInfo = std::move(pRead);
    return Tyrn::eOk;
}

}

Tyrn::ErrorStatus TyDbEdgeRep::dwgInFields(TyDbDwgFiler* pFiler, int32_t version)
{
    const TyHvLogicalLayout layout = tyhvLogicalLayout(version, pFiler->filerType());
    if (layout == TyHvLogicalLayout::kTooNew)
        return Tyrn::eVersionTooNew;
    // The older layout keeps no edge records: its features read their edges' segments.
    if (layout == TyHvLogicalLayout::kOlder)
        return Tyrn::eOk;
    Record record;
    pFiler->readInt32(&record.mIndex);
    if (pFiler->readUInt32(&record.mEdgeType) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (const Tyrn::ErrorStatus es = tyhvDwgInEdgeSegments(pFiler, record.mReadSegments); es != Tyrn::eOk)
        return es;
    record.holdReadSegments();
    bool hasCurve = false;
    pFiler->readUInt32(&record.mFeatureTypeBits);
    if (pFiler->readBool(&hasCurve) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (hasCurve) {
        TyGeCurve3d* pCurve = nullptr;
        if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dwgInCurve(pFiler, pCurve); es != Tyrn::eOk)
            return es;
        record.mFullCurve.take(pCurve);
    }
    bool hasThreadInfo = false;
    if (pFiler->readBool(&hasThreadInfo) != Tyrn::eOk)
        return pFiler->filerStatus();
    if (hasThreadInfo) {
        if (const Tyrn::ErrorStatus es = dwgInThreadInfo(pFiler, record.mpThreadInfo); es != Tyrn::eOk)
            return es;
    }
    takeRecord(record);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbEdgeRep::dxfInFields(TyDbDxfFiler* pFiler, int32_t version)
{
    const TyHvLogicalLayout layout = tyhvLogicalLayout(version, pFiler->filerType());
    if (layout == TyHvLogicalLayout::kTooNew)
        return Tyrn::eVersionTooNew;
    if (layout == TyHvLogicalLayout::kOlder)
        return Tyrn::eOk;
    Record record;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfInt32(pFiler, TyDb::kDxfInt32, record.mIndex); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, record.mEdgeType); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvDxfInEdgeSegments(pFiler, record.mReadSegments); es != Tyrn::eOk)
        return es;
    record.holdReadSegments();
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, TyDb::kDxfInt32, record.mFeatureTypeBits);
        es != Tyrn::eOk)
        return es;
    bool hasCurve = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, hasCurve); es != Tyrn::eOk)
        return es;
    if (hasCurve) {
        TyGeCurve3d* pCurve = nullptr;
        if (const Tyrn::ErrorStatus es = TyHvGeDbFiling::dxfInCurve(pFiler, pCurve); es != Tyrn::eOk)
            return es;
        record.mFullCurve.take(pCurve);
    }
    bool hasThreadInfo = false;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfBool(pFiler, TyDb::kDxfBool, hasThreadInfo); es != Tyrn::eOk)
        return es;
    if (hasThreadInfo) {
        if (const Tyrn::ErrorStatus es = dxfInThreadInfo(pFiler, record.mpThreadInfo); es != Tyrn::eOk)
            return es;
    }
    takeRecord(record);
    return Tyrn::eOk;
}
