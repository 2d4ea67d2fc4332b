/*
 * Keeps the name and label settings shared by the view styles, files the name and computes where a
 * view label goes. Getters assert read access and setters assert write access; setters that can
 * refuse a value do so before that assertion, leaving the object unchanged. Both readers collect
 * the host part and the name in locals and store them only once everything has been read, so a
 * failed read does not leave a half-updated style.
 */
#include "md/TyDbDezirOzoViewStyle.h"

#include "db/TyDbDwgFiler.h"
#include "db/TyDbDxfFiler.h"
#include "db/TyResbuf.h"
#include "rx/TyRxClass.h"

#include <cmath>
#include <utility>

TYRX_NO_CONS_DEFINE_MEMBERS(TyDbDezirOzoViewStyle, TyDbObject);

namespace {

// The version this class writes first; a reader refuses a newer one.
constexpr int16_t kClassVersion = 1;
// The DXF writer and reader share these group codes, so a change here affects both directions.
constexpr int kVersionGroup = 70;
constexpr int kNameGroup = 3;

// Only ASCII letters and digits count, so accented letters are refused.
bool isIdentifierCharacter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}

TyDbDezirOzoViewStyle::TyDbDezirOzoViewStyle() = default;

TyDbDezirOzoViewStyle::TyDbDezirOzoViewStyle(const TyString& labelPattern) : mLabelPattern(labelPattern) {}

TyDbDezirOzoViewStyle::~TyDbDezirOzoViewStyle() = default;

TyString TyDbDezirOzoViewStyle::getName() const
{
    assertReadEnabled();
    return mName;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::setName(const TyString& name)
{
    assertWriteEnabled();
    mName = name;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::dwgOutFields(TyDbDwgFiler* pFiler) const
{
    // The base class data comes first, and the reader takes the host part first to match.
    if (const Tyrn::ErrorStatus es = TyDbObject::dwgOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeInt16(kClassVersion);
    pFiler->writeString(mName);
    return pFiler->filerStatus();
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::dwgInFields(TyDbDwgFiler* pFiler)
{
    // The host part is held back here and stored only after this class's own fields have been
    // read.
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dwgInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    int16_t version = 0;
    TyString name;
    pFiler->readInt16(&version);
    // The status is checked before the version is judged, because after a failed read the number
    // means nothing.
    if (pFiler->filerStatus() != Tyrn::eOk)
        return pFiler->filerStatus();
    // Data of a newer version is reported as needing a proxy instead of being read with the wrong
    // layout.
    if (version > kClassVersion)
        return Tyrn::eMakeMeProxy;
    if (version < 1)
        return Tyrn::eInvalidInput;
    if (const Tyrn::ErrorStatus es = pFiler->readString(name); es != Tyrn::eOk)
        return es;
    // From here on nothing returns an error, so host part and name are replaced together.
    storeHostPart(hostPart);
    std::swap(mName, name);
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::dxfOutFields(TyDbDxfFiler* pFiler) const
{
    if (const Tyrn::ErrorStatus es = TyDbObject::dxfOutFields(pFiler); es != Tyrn::eOk)
        return es;
    pFiler->writeSubclassData(u"TyDbDezirOzoViewStyle");
    pFiler->writeInt16(kVersionGroup, kClassVersion);
    pFiler->writeString(kNameGroup, mName);
    return pFiler->filerStatus();
}

// Reading is positional: subclass marker, version, then name. An item with another group code in
// either place ends the read with eBadDxfSequence.
Tyrn::ErrorStatus TyDbDezirOzoViewStyle::dxfInFields(TyDbDxfFiler* pFiler)
{
    TyDbFiledHostPart hostPart;
    if (const Tyrn::ErrorStatus es = dxfInHostPart(pFiler, hostPart); es != Tyrn::eOk)
        return es;
    // An error already held by the filer takes precedence over the report of a missing marker.
    if (!pFiler->atSubclassData(u"TyDbDezirOzoViewStyle"))
        return pFiler->filerStatus() != Tyrn::eOk ? pFiler->filerStatus() : Tyrn::eMissingDxfField;
    resbuf version = {};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&version); es != Tyrn::eOk)
        return es;
    if (version.restype != kVersionGroup)
        return Tyrn::eBadDxfSequence;
    if (version.resval.rint > kClassVersion)
        return Tyrn::eMakeMeProxy;
    if (version.resval.rint < 1)
        return Tyrn::eInvalidInput;
    resbuf item = {};
    if (const Tyrn::ErrorStatus es = pFiler->readItem(&item); es != Tyrn::eOk)
        return es;
    if (item.restype != kNameGroup)
        return Tyrn::eBadDxfSequence;
    // A null string in the item is read as an empty name.
    TyString name = item.resval.rstring ? TyString(item.resval.rstring) : TyString();
    storeHostPart(hostPart);
    std::swap(mName, name);
    return Tyrn::eOk;
}

// Null and empty names are invalid. "B2" passes, while "A-1" fails at the hyphen.
bool TyDbDezirOzoViewStyle::isViewNameValid(const char16_t* name) const
{
    assertReadEnabled();
    if (!name || !*name)
        return false;
    for (; *name; ++name) {
        if (!isIdentifierCharacter(*name))
            return false;
    }
    return true;
}

double TyDbDezirOzoViewStyle::viewLabelOffset() const
{
    assertReadEnabled();
    return mLabelOffset;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::setViewLabelOffset(double offset)
{
    // Negative and zero offsets are accepted; only infinities and NaN are refused.
    if (!std::isfinite(offset))
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mLabelOffset = offset;
    return Tyrn::eOk;
}

TyDbDezirOzoViewStyle::AttachmentPoint TyDbDezirOzoViewStyle::viewLabelAttachment() const
{
    assertReadEnabled();
    return mLabelAttachment;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::setViewLabelAttachment(AttachmentPoint attachment)
{
    // Only these two positions are accepted, although calculateViewLabelPosition treats everything
    // except kAboveView as below.
    if (attachment != kAboveView && attachment != kBelowView)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mLabelAttachment = attachment;
    return Tyrn::eOk;
}

TyDbObjectId TyDbDezirOzoViewStyle::viewLabelTextStyleId() const
{
    assertReadEnabled();
    return mLabelTextStyle;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::setViewLabelTextStyleId(const TyDbObjectId& textStyleId)
{
    assertWriteEnabled();
    mLabelTextStyle = textStyleId;
    return Tyrn::eOk;
}

int16_t TyDbDezirOzoViewStyle::viewLabelTextColor() const
{
    assertReadEnabled();
    return mLabelColor;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::setViewLabelTextColor(int16_t colorIndex)
{
    // Both ends of the range 0 to 256 are valid.
    if (colorIndex < 0 || colorIndex > 256)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mLabelColor = colorIndex;
    return Tyrn::eOk;
}

double TyDbDezirOzoViewStyle::viewLabelTextHeight() const
{
    assertReadEnabled();
    return mLabelHeight;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::setViewLabelTextHeight(double height)
{
    // The finite test is needed as well, since NaN would pass the comparison with zero.
    if (!std::isfinite(height) || height <= 0.0)
        return Tyrn::eInvalidInput;
    assertWriteEnabled();
    mLabelHeight = height;
    return Tyrn::eOk;
}

TyString TyDbDezirOzoViewStyle::viewLabelPattern() const
{
    assertReadEnabled();
    return mLabelPattern;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::setViewLabelPattern(const TyString& pattern)
{
    assertWriteEnabled();
    mLabelPattern = pattern;
    return Tyrn::eOk;
}

bool TyDbDezirOzoViewStyle::showViewLabel() const
{
    assertReadEnabled();
    return mShowLabel;
}

Tyrn::ErrorStatus TyDbDezirOzoViewStyle::setShowViewLabel(bool show)
{
    assertWriteEnabled();
    mShowLabel = show;
    return Tyrn::eOk;
}

// Returns the anchor on the edge of the view and hands back the offset separately, so the caller
// has to add the two. With extents (0,0) to (10,4) and distance 2, a label above gets anchor (5,4)
// and offset (0,2); one below gets (5,0) and (0,-2).
TyGePoint3d TyDbDezirOzoViewStyle::calculateViewLabelPosition(AttachmentPoint attachment, double distance,
                                                              const TyGePoint3d& extentMin,
                                                              const TyGePoint3d& extentMax, TyGeVector2d& offset,
                                                              TyDbMText::AttachmentPoint& textAttachment)
{
    const double centreX = (extentMin.x + extentMax.x) / 2.0;
    if (attachment == kAboveView) {
        offset = TyGeVector2d(0.0, distance);
        // The text hangs by the side nearest the view, so extra lines grow away from it.
        textAttachment = TyDbMText::kBottomCenter;
        return TyGePoint3d(centreX, extentMax.y, extentMin.z);
    }
    offset = TyGeVector2d(0.0, -distance);
    textAttachment = TyDbMText::kTopCenter;
    return TyGePoint3d(centreX, extentMin.y, extentMin.z);
}

bool tydbLocalizeViewLabelPattern(const TyString&, TyString& localized)
{
    localized.setEmpty();
    return false;
}
