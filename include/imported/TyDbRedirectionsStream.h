#pragma once
// The redirections text that the user-interface module keeps with a drawing, and whether it
// has been applied; one object per drawing, kept in the model-documentation root dictionary.
// The module stores the text and does not interpret it.
#include "TyHvExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"

class TYHV_EXPORT TyDbRedirectionsStream : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbRedirectionsStream);
    // The record version every object writes and the newest one it reads.
    static constexpr uint16_t kCurrentVersion = 0;
    // The most characters one text group carries.
    static constexpr int kChunkLength = 127;

    // An empty text, applied.
    TyDbRedirectionsStream();
    ~TyDbRedirectionsStream() override;

    const TyString& text() const;
    // Stores the text and marks it not applied; recorded for undo. eInvalidInput, the object
    // unchanged, for a text that text filing cannot hold (one with a NUL character).
    Tyrn::ErrorStatus setText(const TyString& text);
    bool hasApplied() const;
    // Marks the text applied without a record for undo: applying is not an edit of the drawing.
    void setHasApplied();

    // After the base data: the class version, the text and the applied flag; in text filing the
    // text as its length (group 90) and chunks of kChunkLength characters (groups 1). A record
    // that cannot be read whole leaves the object as it was: eVersionTooNew for a newer version;
    // in text filing eMissingDxfField without the subclass marker, eBadDxfSequence for a group
    // out of order (pushed back), eBadChunkSize for a missing or misplaced chunk and
    // eNegativeCount for a negative length; otherwise the status of a failed read.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    TyString mText;
    bool mHasApplied = true;
};
