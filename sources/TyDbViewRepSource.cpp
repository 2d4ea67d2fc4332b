// The base of the model sources and the mechanical-design document source with their filing.
#include "sources/TyDbViewRepSource.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"
#include "viewutil/TyHvRecordReading.h"

#include <array>

TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepSource, TyDbObject, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPSOURCE", kTyHvClassAppName);
TYRX_DXF_DEFINE_MEMBERS(TyDbViewRepBrontuleSource, TyDbViewRepSource, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvClassProxyFlags, u"TYDBVIEWREPBRONTULESOURCE", kTyHvClassAppName);

namespace {

// These markers are written and then expected again on reading, so with a changed name DXF data
// filed earlier no longer matches.
constexpr const char16_t* kSourceSubclass = u"TyDbViewRepSource";
constexpr const char16_t* kBrontuleSubclass = u"TyDbViewRepBrontuleSource";
constexpr int kTextGroup = 1;
constexpr int kFlagsGroup = 90;

}

// ----- Base

TyDbViewRepSource::TyDbViewRepSource() = default;

TyDbViewRepSource::~TyDbViewRepSource() = default;

// Answers for a source whose class gives no type of its own; derived sources override it.
TyDbViewRep::SourceType TyDbViewRepSource::type() const
{
    assertReadEnabled();
    return TyDbViewRep::kSourceNotDefined;
}

// Reads the inherited part into part without storing it. Derived classes call this in place of the
// base dwgInFields, so they can read their own fields first and store everything together once
// nothing has failed.
Tyrn::ErrorStatus TyDbViewRepSource::dwgInSourcePart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part)
{
    return dwgInHostPart(pFiler, part);
}

// Does the same for DXF and also reads the base class marker, which has to come before a derived
// marker because dxfOutFields writes it there.
Tyrn::ErrorStatus TyDbViewRepSource::dxfInSourcePart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part)
{
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, part); es != Tyrn::eOk)
        return es;
    return tyhvReadDxfSubclass(pFiler, kSourceSubclass);
}

Tyrn::ErrorStatus TyDbViewRepSource::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInSourcePart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

// Adds nothing of its own: unlike DXF, the DWG form has no marker for this class, so
// dwgInSourcePart reads just the inherited part.
Tyrn::ErrorStatus TyDbViewRepSource::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    return TyDbObject::dwgOutFields(pFiler);
}

Tyrn::ErrorStatus TyDbViewRepSource::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInSourcePart(pFiler, part); es != Tyrn::eOk)
        return es;
    storeHostPart(part);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepSource::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kSourceSubclass);
    return pFiler->filerStatus();
}

// ----- Mechanical-design document

TyDbViewRepBrontuleSource::TyDbViewRepBrontuleSource() = default;

// Sets the member directly, so the write assertion in setPath plays no part while the object is
// being built; the other texts and the flags keep their defaults.
TyDbViewRepBrontuleSource::TyDbViewRepBrontuleSource(const TyString& path)
{
    mTexts.path = path;
}

TyDbViewRepBrontuleSource::~TyDbViewRepBrontuleSource() = default;

TyDbViewRep::SourceType TyDbViewRepBrontuleSource::type() const
{
    assertReadEnabled();
    return TyDbViewRep::kBrontuleSource;
}

TyString TyDbViewRepBrontuleSource::path() const
{
    assertReadEnabled();
    return mTexts.path;
}

void TyDbViewRepBrontuleSource::setPath(const TyString& path)
{
    assertWriteEnabled();
    mTexts.path = path;
}

TyString TyDbViewRepBrontuleSource::presentationView() const
{
    assertReadEnabled();
    return mTexts.presentationView;
}

void TyDbViewRepBrontuleSource::setPresentationView(const TyString& name)
{
    assertWriteEnabled();
    mTexts.presentationView = name;
}

TyString TyDbViewRepBrontuleSource::positionalName() const
{
    assertReadEnabled();
    return mTexts.positionalName;
}

void TyDbViewRepBrontuleSource::setPositionalName(const TyString& name)
{
    assertWriteEnabled();
    mTexts.positionalName = name;
}

TyString TyDbViewRepBrontuleSource::LOD() const
{
    assertReadEnabled();
    return mTexts.lod;
}

void TyDbViewRepBrontuleSource::setLOD(const TyString& name)
{
    assertWriteEnabled();
    mTexts.lod = name;
}

TyString TyDbViewRepBrontuleSource::weldInstance() const
{
    assertReadEnabled();
    return mTexts.weldInstance;
}

// Sets the text that weldInstance() returns, though the two names differ.
void TyDbViewRepBrontuleSource::setWeldmentInstance(const TyString& name)
{
    assertWriteEnabled();
    mTexts.weldInstance = name;
}

TyString TyDbViewRepBrontuleSource::memberName() const
{
    assertReadEnabled();
    return mTexts.memberName;
}

void TyDbViewRepBrontuleSource::setMemberName(const TyString& name)
{
    assertWriteEnabled();
    mTexts.memberName = name;
}

uint32_t TyDbViewRepBrontuleSource::brontuleSourceFlags() const
{
    assertReadEnabled();
    return mFlags;
}

// Replaces the whole set of flags. To change one bit, combine it with brontuleSourceFlags() first,
// or the other bits are lost.
void TyDbViewRepBrontuleSource::setBrontuleSourceFlags(uint32_t flags)
{
    assertWriteEnabled();
    mFlags = flags;
}

// True when at least one bit of flag is set. With mFlags 5, flag 4 gives true and flag 2 gives
// false, while a combined mask of 6 gives true through its bit 4.
bool TyDbViewRepBrontuleSource::isFlagOn(uint32_t flag) const
{
    assertReadEnabled();
    return (mFlags & flag) != 0;
}

bool TyDbViewRepBrontuleSource::isPart() const { return isFlagOn(kPart); }
bool TyDbViewRepBrontuleSource::isAssembly() const { return isFlagOn(kAssembly); }
bool TyDbViewRepBrontuleSource::isPresentation() const { return isFlagOn(kPresentation); }
bool TyDbViewRepBrontuleSource::isSheetMetal() const { return isFlagOn(kSheetMetal); }
bool TyDbViewRepBrontuleSource::hasFlatPattern() const { return isFlagOn(kFlatPattern); }
bool TyDbViewRepBrontuleSource::isWeldment() const { return isFlagOn(kWeldment); }
bool TyDbViewRepBrontuleSource::isOstrel() const { return isFlagOn(kOstrel); }
bool TyDbViewRepBrontuleSource::isVannick() const { return isFlagOn(kVannick); }
bool TyDbViewRepBrontuleSource::isMultiBody() const { return isFlagOn(kMultiBody); }

namespace {

// The six texts in their filed order.
template <class Texts>
auto textFields(Texts& texts)
{
    // Both formats write and read through this one list, so the two directions cannot fall out of
    // step. Reordering or adding a text changes the filed layout, and no version number is filed
    // with the texts that could tell the layouts apart. Const texts yield pointers to const, so
    // the same template serves writers and readers.
    return std::array{&texts.path, &texts.presentationView, &texts.positionalName,
                      &texts.lod,  &texts.weldInstance,     &texts.memberName};
}

}

Tyrn::ErrorStatus TyDbViewRepBrontuleSource::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepSource::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    // Written without labels or a count, so a reader depends on finding exactly these texts in
    // this order, followed by the flags.
    for (const TyString* pText : textFields(mTexts))
        pFiler->writeString(*pText);
    pFiler->writeUInt32(mFlags);
    return pFiler->filerStatus();
}

// Does not call the base dwgInFields, which would store the inherited part before the texts and
// flags are known to be readable.
Tyrn::ErrorStatus TyDbViewRepBrontuleSource::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dwgInSourcePart(pFiler, part); es != Tyrn::eOk)
        return es;
    Texts texts;
    uint32_t flags = 0;
    for (TyString* pText : textFields(texts))
        pFiler->readString(*pText);
    pFiler->readUInt32(&flags);
    // One check covers the text and flag reads above and comes before anything is stored, so a
    // reported failure leaves the object with its old values.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    storeHostPart(part);
    mTexts = std::move(texts);
    mFlags = flags;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbViewRepBrontuleSource::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbViewRepSource::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kBrontuleSubclass);
    for (const TyString* pText : textFields(mTexts))
        pFiler->writeString(kTextGroup, *pText);
    pFiler->writeUInt32(kFlagsGroup, mFlags);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbViewRepBrontuleSource::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    TyDbFiledHostPart part;
    if (const Tyrn::ErrorStatus es = dxfInSourcePart(pFiler, part); es != Tyrn::eOk)
        return es;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfSubclass(pFiler, kBrontuleSubclass); es != Tyrn::eOk)
        return es;
    Texts texts;
    resbuf item{};
    // The texts share one group code, so only their position tells them apart: the third of them
    // after the marker is positionalName.
    for (TyString* pText : textFields(texts)) {
        if (const Tyrn::ErrorStatus es = tyhvReadDxfGroup(pFiler, kTextGroup, item); es != Tyrn::eOk)
            return es;
        *pText = TyString(item.resval.rstring);
    }
    uint32_t flags = 0;
    if (const Tyrn::ErrorStatus es = tyhvReadDxfUInt32(pFiler, kFlagsGroup, flags); es != Tyrn::eOk)
        return es;
    // Reached only when every group was read without error, so the inherited part, the texts and
    // the flags change together.
    storeHostPart(part);
    mTexts = std::move(texts);
    mFlags = flags;
    return Tyrn::eOk;
}
