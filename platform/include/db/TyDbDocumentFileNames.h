#pragma once
// The file names of the host's documents, by the database each document holds: the host
// program records a document's file as it opens or saves it, and modules ask for the file of
// the document that holds a database. The stand-in keeps no documents of its own, so a
// database is held by a document only once the host program or a test says so.
#include "TyHostExport.h"
#include "pal/TyString.h"

class TyDbDatabase;

// The file of the document holding `pDatabase`: false, and `fileName` left as it is, when no
// document holds it (or its document has no file yet).
TYHOST_EXPORT bool tydbGetDocumentFileName(const TyDbDatabase* pDatabase, TyString& fileName);
// Records the file of the document holding `pDatabase`; an empty name forgets the document.
// The host program forgets a document before it deletes the document's database.
TYHOST_EXPORT void tydbSetDocumentFileName(const TyDbDatabase* pDatabase, const TyString& fileName);
// Test reset: no database is held by a document.
TYHOST_EXPORT void tydbResetDocumentFileNames();
