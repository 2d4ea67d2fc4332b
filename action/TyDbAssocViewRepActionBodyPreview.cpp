// The drag preview of a view: a block reference of its sketch block, a copy of its shaded image
// and the line to its parent's centre, drawn with the dragged border while the user drags.
#include "action/TyDbAssocViewRepActionBody.h"

#include "TyHvActionEvaluation.h"
#include "assoc/TyDbAssocObjectPointer.h"
#include "border/TyDbViewBorder.h"
#include "db/TyDbBlockReference.h"
#include "db/TyDbDatabase.h"
#include "db/TyDbGlobals.h"
#include "db/TyDbHostApplicationServices.h"
#include "db/TyDbLine.h"
#include "db/TyDbLinetypeFile.h"
#include "db/TyDbObjectPointer.h"
#include "output/TyDbViewRepImage.h"
#include "viewrep/TyDbImpViewRep.h"
#include "viewrep/TyDbViewRep.h"
#include "viewutil/TyDbViewRepUtilTransforms.h"

namespace {

constexpr double kAlignmentLineScale = 0.3;
constexpr double kDisplayFactorUnit = 100.0;

// A dashed line of the same look whatever the drawing's linetype scale and the screen's factor.
double alignmentLineLinetypeScale(const TyDbDatabase* pDatabase)
{
    // The drawing multiplies a line's own scale by its linetype scale, so dividing by that here
    // cancels it. With a display factor of 0.02 and a drawing scale of 2 the result is 0.3 * (100
    // * 0.02) / 2 = 0.3. Without globals or a database the factor concerned is 1.
    const TyDbGlobals* pGlobals = tydbHostApplicationServices()->workingGlobals();
    const double base = pGlobals ? kDisplayFactorUnit * pGlobals->mDisplayFactor : 1.0;
    const double drawingScale = pDatabase ? pDatabase->ltscale() : 1.0;
    return kAlignmentLineScale * base / drawingScale;
}

// A copy of the view's shaded image with the image's pixels, or null.
TyDbViewRepImage* previewImageOf(const TyDbImpViewRep& view)
{
    TyDbObjectPointer<TyDbViewRepImage> pImage(view.getImageEntityId(), TyDb::kForRead);
    if (pImage.openStatus() != Tyrn::eOk)
        return nullptr;
    auto* pCopy = TyDbViewRepImage::cast(tyhvCopyOutsideDatabase(*pImage));
    // The pixels are set on the copy separately. The copy belongs to no database; it ends in
    // mpTransientImage, which cleanupTransientEnts deletes.
    if (pCopy)
        pCopy->setRawImageBytes(pImage->getRawImageBytes());
    return pCopy;
}

}

// Creates what is not there yet. The image is tried just once, together with the block reference,
// so it stays absent until a cleanup if it could not be copied then. The new block reference is
// empty and gets its block in processTransientsForViewBorder.
void TyDbAssocViewRepActionBody::createTransientEnts(bool withLine)
{
    if (!mpTransientBlockRef) {
        mpTransientBlockRef = new TyDbBlockReference;
        TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
        if (pView.openStatus() == Tyrn::eOk && TyDbImpViewRep::of(pView)->isShaded())
            mpTransientImage = previewImageOf(*TyDbImpViewRep::of(pView));
    }
    if (withLine && !mpTransientLine) {
        mpTransientLine = new TyDbLine;
        mpTransientLine->setLinetypeScale(alignmentLineLinetypeScale(database()), true);
    }
}

// False means the border could not be opened; true also covers a border that is not being dragged
// and a view with nothing to show.
bool TyDbAssocViewRepActionBody::processTransientsForViewBorder(bool force, bool)
{
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(currentViewBorder(), TyDb::kForRead);
    if (pBorder.openStatus() != Tyrn::eOk)
        return false;
    if (!force && !pBorder.isSubstitute())
        return true;
    const TyGeMatrix3d dragTransform = tyhvBorderDragTransform(*pBorder);
    TyArray<TyDbEntity*> previews;
    TyDbObjectPointer<TyDbViewRep> pView(mViewRepId, TyDb::kForRead);
    // Without the view the image and the block reference are skipped, but the alignment line can
    // still be drawn.
    const TyDbImpViewRep* pImp = pView.openStatus() == Tyrn::eOk ? TyDbImpViewRep::of(pView) : nullptr;
    if (mpTransientImage && pImp) {
        // The right-hand matrix applies first: model space to paper space, then the drag. The
        // image goes through its own viewport, the block reference below through the view's
        // current one.
        mpTransientImage->setModelCoordinate(
            dragTransform * TyDbViewRepUtil::modelSpaceToPaperSpaceXform(pImp->getImageViewportId()));
        previews.append(mpTransientImage);
    }
    if (mpTransientBlockRef && pImp) {
        TyDbObjectPointer<TyDbBlockReference> pReference(pImp->blockReference(), TyDb::kForRead);
        if (pReference.openStatus() == Tyrn::eOk) {
            mpTransientBlockRef->setBlockTableRecord(pReference->blockTableRecord());
            // The transform is reset from the real reference at each sample before the drag is
            // applied, so drags do not add up: transforms of 5 and then 8 units leave the preview
            // at 8, not 13.
            mpTransientBlockRef->setBlockTransform(pReference->blockTransform());
            mpTransientBlockRef->transformBy(dragTransform
                                             * TyDbViewRepUtil::modelSpaceToPaperSpaceXform(currentViewport()));
            previews.append(mpTransientBlockRef);
        }
    }
    if (mpTransientLine && mShowAlignmentLine) {
        // A view without a parent has no parent border, so it gets no line.
        TyDbObjectPointer<TyDbViewBorder> pParentBorder(parentViewBorder(), TyDb::kForRead);
        if (pParentBorder.openStatus() == Tyrn::eOk) {
            const TyGePoint2d from = pParentBorder->centerPoint(false);
            const TyGePoint2d to = pBorder->centerPoint(false);
            mpTransientLine->setStartPoint(TyGePoint3d(from.x, from.y, 0));
            mpTransientLine->setEndPoint(TyGePoint3d(to.x, to.y, 0));
            mpTransientLine->setLinetype(tydbGetDynDimLineTypeId(database()), true);
            previews.append(mpTransientLine);
        }
    }
    // The border receives pointers to entities this body still deletes, so they must not be used
    // after cleanupTransientEnts.
    if (!previews.isEmpty())
        pBorder->setTransientEnts(previews);
    return true;
}

// The pointers are nulled so that a second call does nothing and createTransientEnts, which tests
// them, builds new entities.
void TyDbAssocViewRepActionBody::cleanupTransientEnts()
{
    delete mpTransientBlockRef;
    delete mpTransientImage;
    delete mpTransientLine;
    mpTransientBlockRef = nullptr;
    mpTransientImage = nullptr;
    mpTransientLine = nullptr;
}

bool TyDbAssocViewRepActionBody::isCurrentBorderInDragging() const
{
    const TyDbObjectId borderId = currentViewBorder();
    if (borderId.isNull() || borderId.isErased())
        return false;
    TyDbAssocObjectPointer<TyDbViewBorder> pBorder(borderId, TyDb::kForRead);
    return pBorder.openStatus() == Tyrn::eOk && pBorder.isSubstitute();
}

bool TyDbAssocViewRepActionBody::processTransientEntsForDragging(TyDbAssocDraggingState state)
{
    if (!tyhvIsDraggingState(state))
        return false;
    // The first sample drops what an earlier drag left and builds the previews; later samples
    // reuse them and just move them.
    if (state == kFirstSampleAssocDraggingState) {
        cleanupTransientEnts();
        // An aligned view is prepared even if its own border is not dragged yet; as the call below
        // does not force, nothing is drawn until it is.
        if (isCurrentBorderInDragging() || isAligned())
            createTransientEnts(true);
    }
    processTransientsForViewBorder(false, false);
    return true;
}
