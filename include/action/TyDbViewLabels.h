#pragma once
// Making the label of a section or detail view: a paragraph text after the view style, on the
// view-edge layer of annotations, whose "TEXT" field shows the properties of the view border
// in place of the pattern's placeholders.
#include "TyHvExport.h"
#include "db/TyDbObjectId.h"
#include "db/TyrnErrorStatus.h"

class TyDbMText;

// The pattern (null: the style's) is shown for the object `objectId` (the view border) in
// `pMText`: the text given, or, when null, a new one in no database that the caller owns. The
// text takes the style's label text style, colour and height, spacing 1, attachment top centre,
// a self-sized frame and the database defaults; a new one sits at the origin. A pattern that
// yields no field, or a field the text cannot take, becomes the text's plain contents.
// eInvalidInput for a style id without database; the open status of a style of another class.
TYHV_EXPORT Tyrn::ErrorStatus tydbMakeSectionViewLabel(const char16_t* pattern, const TyDbObjectId& objectId,
                                                       const TyDbObjectId& sectionViewStyleId, TyDbMText*& pMText);
TYHV_EXPORT Tyrn::ErrorStatus tydbMakeDetailViewLabel(const char16_t* pattern, const TyDbObjectId& objectId,
                                                      const TyDbObjectId& detailViewStyleId, TyDbMText*& pMText);
