#include "db/TyDbLinetypeTable.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbLinetypeTable, TyDbSymbolTable, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"LINETYPETABLE", u"TyDb");
TYRX_DXF_DEFINE_MEMBERS(TyDbLinetypeTableRecord, TyDbSymbolTableRecord, TyDb::kDHL_CURRENT,
                        TyDb::kMReleaseCurrent, 0, u"LINETYPE", u"TyDb");

TyDbLinetypeTable::TyDbLinetypeTable() = default;

TyDbLinetypeTable::~TyDbLinetypeTable() = default;

TyRxClass* TyDbLinetypeTable::recordClass() const
{
    return TyDbLinetypeTableRecord::desc();
}

TyDbLinetypeTableRecord::TyDbLinetypeTableRecord() = default;

TyDbLinetypeTableRecord::~TyDbLinetypeTableRecord() = default;

Tyrn::ErrorStatus TyDbLinetypeTableRecord::comments(TyString& comments) const
{
    assertReadEnabled();
    comments = mComments;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::setComments(const char16_t* comments)
{
    assertWriteEnabled();
    mComments = TyString(comments);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return pFiler->writeString(mComments);
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    TyString comments;
    if (pFiler->readString(comments) != Tyrn::eOk)
        return pFiler->filerStatus();
    mComments = comments;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbLinetypeTableRecord");
    return pFiler->writeString(TyDb::kDxfDescription, mComments);
}

Tyrn::ErrorStatus TyDbLinetypeTableRecord::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbSymbolTableRecord::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(u"TyDbLinetypeTableRecord"))
        return Tyrn::eMissingDxfField;
    resbuf item{};
    if (pFiler->readItem(&item) != Tyrn::eOk || item.restype != TyDb::kDxfDescription)
        return Tyrn::eBadDxfSequence;
    mComments = TyString(item.resval.rstring);
    return Tyrn::eOk;
}
