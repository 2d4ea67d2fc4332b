// The host program's marker entity and its filing: the entity's base data, then its label.
#include "TyHostMarker.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"

namespace {
// Names the marker's own section in a DXF file; dxfOutFields writes it and dxfInFields looks for
// the same name, so changing it makes markers in existing DXF files unreadable.
constexpr const char16_t* kSubclass = u"TyHostMarker";
}

TYRX_DXF_DEFINE_MEMBERS(TyHostMarker, TyDbEntity, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0, u"TYHOSTMARKER",
                        u"tyhost")

TyHostMarker::TyHostMarker() = default;
TyHostMarker::~TyHostMarker() = default;

TyString TyHostMarker::label() const
{
    assertReadEnabled();
    return mLabel;
}

Tyrn::ErrorStatus TyHostMarker::setLabel(const TyString& label)
{
    assertWriteEnabled();
    mLabel = label;
    return Tyrn::eOk;
}

// Reads in the order dwgOutFields writes, base data first and then the label, because the format
// carries no tags to find a field by. A failed string read is reported through the filer's status.
Tyrn::ErrorStatus TyHostMarker::dwgInFields(TyDbDwgFiler* pFiler)
{
    assertWriteEnabled();
    if (Tyrn::ErrorStatus es = TyDbEntity::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->readString(mLabel);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyHostMarker::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    assertReadEnabled();
    if (Tyrn::ErrorStatus es = TyDbEntity::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeString(mLabel);
    return pFiler->filerStatus();
}

// Expects the subclass name and then one text item, and answers a different error for each that is
// absent or of another type. The label is assigned last, so a failed read leaves the old one in
// place.
Tyrn::ErrorStatus TyHostMarker::dxfInFields(TyDbDxfFiler* pFiler)
{
    assertWriteEnabled();
    if (Tyrn::ErrorStatus es = TyDbEntity::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    if (!pFiler->atSubclassData(kSubclass))
        return Tyrn::eMissingDxfField;
    resbuf item = {};
    if (Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != TyDb::kDxfText)
        return Tyrn::eBadDxfSequence;
    mLabel = item.resval.rstring;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyHostMarker::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    assertReadEnabled();
    if (Tyrn::ErrorStatus es = TyDbEntity::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(kSubclass);
    pFiler->writeString(TyDb::kDxfText, mLabel);
    return pFiler->filerStatus();
}
