/*
 * Puts a public face on a section line whose state lives in a TyDbImpSectionSymbol made by the
 * constructor. Calls reach that object through the section() helper. Edits are passed on to it,
 * while the getters read its vertex records, one per section point with position, bulge, label
 * name and label offset, or test bits of its flags. Getters by index check the index first and
 * report eInvalidInput for a bad one.
 */
#include "symbols/TyDbSectionSymbol.h"

#include "TyDbImpSectionSymbol.h"
#include "rx/TyRxClass.h"
#include "viewutil/TyHvClassRegistration.h"

// A section line is an entity whose proxies are not kept.
TYRX_DXF_DEFINE_MEMBERS(TyDbSectionSymbol, TyDbViewSymbol, kTyHvClassDwgVersion, kTyHvClassMaintenanceVersion,
                        kTyHvEntityClassProxyFlags, u"SECTIONLINE", kTyHvClassAppName)

namespace {

// The cast is unchecked and relies on the constructor having installed this implementation class.
// The result is not const even for a const symbol, so the compiler will not stop a const method
// here from changing state through it.
TyDbImpSectionSymbol& section(const TyDbSectionSymbol& symbol)
{
    return *static_cast<TyDbImpSectionSymbol*>(symbol.imp());
}

}

// The implementation receives the owner's address before the base class is constructed, so its
// constructor may keep the pointer but must not call into the symbol yet.
TyDbSectionSymbol::TyDbSectionSymbol() : TyDbViewSymbol(new TyDbImpSectionSymbol(this)) {}

TyDbSectionSymbol::~TyDbSectionSymbol() = default;

int TyDbSectionSymbol::sectionPointsCount() const
{
    return section(*this).points().length();
}

void TyDbSectionSymbol::getSectionPoints(TyGePoint3dArray& points) const
{
    // A reference into the live records, not a copy; nothing in the loop may change the symbol's
    // points.
    const TyArray<TyDbSectionLineVertexData>& records = section(*this).points();
    // The caller's array is sized to match, so old contents do not survive: with 3 records, an
    // array of 5 ends with 3 points, and a symbol without points empties it.
    points.setLogicalLength(records.length());
    for (int i = 0; i < records.length(); ++i)
        points[i] = records[i].mPosition;
}

Tyrn::ErrorStatus TyDbSectionSymbol::setSectionPoints(const TyGePoint3dArray& points)
{
    return section(*this).setSectionPoints(points);
}

Tyrn::ErrorStatus TyDbSectionSymbol::setSectionPoints(const TyGePoint3dArray& points, const TyGeDoubleArray& bulges)
{
    return section(*this).setSectionPoints(points, bulges);
}

Tyrn::ErrorStatus TyDbSectionSymbol::addSectionPoint(const TyGePoint3d& point, double bulge)
{
    return section(*this).addSectionPoint(point, bulge);
}

Tyrn::ErrorStatus TyDbSectionSymbol::removeSectionPointAt(int index)
{
    return section(*this).removeSectionPointAt(index);
}

Tyrn::ErrorStatus TyDbSectionSymbol::setSectionPointAt(int index, const TyGePoint3d& point, double bulge)
{
    return section(*this).setSectionPointAt(index, point, bulge);
}

Tyrn::ErrorStatus TyDbSectionSymbol::getSectionPointAt(int index, TyGePoint3d& point) const
{
    // The check must precede the indexing below; on failure the caller's point keeps its old
    // value.
    if (!section(*this).isValidIndex(index))
        return Tyrn::eInvalidInput;
    point = section(*this).points()[index].mPosition;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSectionSymbol::getBulgeAt(int index, double& bulge) const
{
    if (!section(*this).isValidIndex(index))
        return Tyrn::eInvalidInput;
    bulge = section(*this).points()[index].mBulge;
    return Tyrn::eOk;
}

void TyDbSectionSymbol::clearSectionPoints()
{
    section(*this).clearSectionPoints();
}

bool TyDbSectionSymbol::isViewDirectionLeft() const
{
    // The masked bit converts to bool, so any nonzero result counts as true whatever the bit's
    // position.
    return section(*this).flags() & TyDbImpSectionSymbol::kViewDirectionLeft;
}

void TyDbSectionSymbol::setViewDirectionLeft(bool left)
{
    section(*this).setFlag(TyDbImpSectionSymbol::kViewDirectionLeft, left);
    // Runs after the flag is stored, so the reset sees the new direction. It also runs when the
    // direction was already the requested one.
    section(*this).resetLabelOffsets(false, -1);
}

Tyrn::ErrorStatus TyDbSectionSymbol::getLabelNameAt(int index, TyString& label) const
{
    if (!section(*this).isValidIndex(index))
        return Tyrn::eInvalidInput;
    label = section(*this).points()[index].mLabelName;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSectionSymbol::setLabelNameAt(int index, const char16_t* label)
{
    return section(*this).setLabelNameAt(index, label);
}

Tyrn::ErrorStatus TyDbSectionSymbol::setLabelNames(const TyArray<TyString>& labels)
{
    return section(*this).setLabelNames(labels);
}

Tyrn::ErrorStatus TyDbSectionSymbol::getLabelOffsetAt(int index, TyGeVector3d& offset) const
{
    if (!section(*this).isValidIndex(index))
        return Tyrn::eInvalidInput;
    offset = section(*this).points()[index].mLabelOffset;
    return Tyrn::eOk;
}

Tyrn::ErrorStatus TyDbSectionSymbol::setLabelOffsetAt(int index, const TyGeVector3d& offset)
{
    return section(*this).setLabelOffsetAt(index, offset);
}

void TyDbSectionSymbol::getLabelOffsets(TyArray<TyGeVector3d>& offsets) const
{
    const TyArray<TyDbSectionLineVertexData>& records = section(*this).points();
    offsets.setLogicalLength(records.length());
    for (int i = 0; i < records.length(); ++i)
        offsets[i] = records[i].mLabelOffset;
}

Tyrn::ErrorStatus TyDbSectionSymbol::setLabelOffsets(const TyArray<TyGeVector3d>& offsets)
{
    return section(*this).setLabelOffsets(offsets);
}

void TyDbSectionSymbol::resetLabelOffsets(bool all)
{
    section(*this).resetLabelOffsets(all, -1);
}

bool TyDbSectionSymbol::isHalfSection() const
{
    return section(*this).flags() & TyDbImpSectionSymbol::kHalfSection;
}

void TyDbSectionSymbol::setIsHalfSection(bool halfSection)
{
    // Unlike a change of view direction, this requests no reset of the label offsets.
    section(*this).setFlag(TyDbImpSectionSymbol::kHalfSection, halfSection);
}

bool TyDbSectionSymbol::flipDirection()
{
    return section(*this).flipDirection();
}

bool TyDbSectionSymbol::isFlipPending() const
{
    assertReadEnabled();
    return section(*this).isFlipPending();
}

void TyDbSectionSymbol::clearFlipPending()
{
    // Clearing changes state, so the symbol must be open for write, whereas the query above needs
    // only read access.
    assertWriteEnabled();
    section(*this).clearFlipPending();
}
