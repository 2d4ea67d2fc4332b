#pragma once
// The stand-in for an object whose class is not registered (its module is not loaded): it keeps
// what was read of the object, unread, and writes it back unchanged, so a drawing saved without
// the module keeps the object whole.
#include "TyHostExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

#include <cstddef>
#include <cstdint>

class TYHOST_EXPORT TyDbProxyObject : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbProxyObject);
    TyDbProxyObject();
    ~TyDbProxyObject() override;

    // The class the object was saved as.
    const TyString& originalClassName() const;
    const TyString& originalDxfName() const;
    const TyString& applicationName() const;
    void setOriginalClass(const TyString& className, const TyString& dxfName, const TyString& appName);

    // The object's filing as read, kept unread.
    const uint8_t* data() const;
    size_t size() const;
    void setData(const uint8_t* pBytes, size_t count);
    // Whether the proxy came from group-code text: its bytes are then its items in the binary
    // filing of a value chain, so that it can be written back as text.
    bool holdsGroups() const;
    void setKeptAsGroups(bool keptAsGroups);

    // The binary filing is the kept bytes: written out as they are, read in whole. Bytes read
    // for a proxy kept as groups must be one whole value chain that starts with the handle group
    // (eFilerError otherwise, the proxy unchanged), so that the text form can write them.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    // The group-code filing is the kept items, from the object's first group to its last.
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

    struct Imp;

private:
    Imp* mpImp;
};
