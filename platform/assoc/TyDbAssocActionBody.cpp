#include "assoc/TyDbAssocActionBody.h"

#include "TyDbAssocFiling.h"
#include "rx/TyRxClass.h"

TYRX_DXF_DEFINE_MEMBERS(TyDbAssocActionBody, TyDbObject, TyDb::kDHL_CURRENT, TyDb::kMReleaseCurrent, 0,
                        u"TYASSOCACTIONBODY", u"TyAssoc");

namespace {

constexpr char16_t kSubclass[] = u"TyDbAssocActionBody";

}

TyDbAssocActionBody::TyDbAssocActionBody() = default;

TyDbAssocActionBody::~TyDbAssocActionBody() = default;

Tyrn::ErrorStatus TyDbAssocActionBody::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDwgOutVersion(pFiler);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dwgInFields(TyDbDwgFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgInFields(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDwgInVersion(pFiler);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDxfOutVersion(pFiler, kSubclass);
}

Tyrn::ErrorStatus TyDbAssocActionBody::dxfInFields(TyDbDxfFiler* pFiler)
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfInFields(pFiler); es != Tyrn::eOk)
        return es;
    return tyassocDxfInVersion(pFiler, kSubclass);
}
