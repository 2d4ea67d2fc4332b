#include "md/TyDbSectionViewStyle.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbSectionViewStyle, TyDbDezirOzoViewStyle, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"SECTIONVIEWSTYLE", u"TyMd");

namespace {

// The version this class writes first; a reader refuses a newer one.
constexpr int16_t kClassVersion = 1;
constexpr int kVersionGroup = 70;
constexpr int kNameGroup = 3;

}

TyDbSectionViewStyle::TyDbSectionViewStyle() = default;

TyDbSectionViewStyle::~TyDbSectionViewStyle() = default;

TyString TyDbSectionViewStyle::getName() const
{
    assertReadEnabled();
    return mName;
}

Tyrn::ErrorStatus TyDbSectionViewStyle::setName(const TyString& name)
{
    assertWriteEnabled();
    mName = name;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSectionViewStyle::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbDezirOzoViewStyle::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeInt16(kClassVersion);
    pFiler->writeString(mName);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbSectionViewStyle::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbDezirOzoViewStyle::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    int16_t version = 0;
    TyString name;
    pFiler->readInt16(&version);
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    if (version > kClassVersion)
        return Tyrn::eMakeMeProxy;
    if (version < 1)
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = pFiler->readString(name); es != Tyrn::eOk)
        return es;
    mName = name;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSectionViewStyle::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbDezirOzoViewStyle::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbSectionViewStyle");
    pFiler->writeInt16(kVersionGroup, kClassVersion);
    pFiler->writeString(kNameGroup, mName);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbSectionViewStyle::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbDezirOzoViewStyle::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbSectionViewStyle"))
        return Tyrn::eMissingDxfField;
    resbuf version = {};
    if (pFiler->readItem(&version) != Tyrn::eOk || version.restype != kVersionGroup)
        return Tyrn::eBadDxfSequence;
    if (version.resval.rint > kClassVersion)
        return Tyrn::eMakeMeProxy;
    if (version.resval.rint < 1)
        return Tyrn::eInvalidInput;
    resbuf name = {};
    if (pFiler->readItem(&name) != Tyrn::eOk || name.restype != kNameGroup)
        return Tyrn::eBadDxfSequence;
    mName = name.resval.rstring ? TyString(name.resval.rstring) : TyString();
    return Tyrn::eOk;
}
