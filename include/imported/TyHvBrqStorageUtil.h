#pragma once
// Packing a compound document into a drawing, unpacking the stored one into a new file, and
// choosing a free file name for that beside the drawing or in the temporary folder.
#include "TyHvExport.h"
#include "db/TyrnErrorStatus.h"
#include "pal/TyString.h"

class TyDbDatabase;

namespace TyHvBrqStorageUtil {

// Stores the compound file at `path` (Windows-style) in the drawing, replacing the document
// stored before, and makes sure the version object exists. The new document is built beside
// the old one and takes its place only when complete: on any failure, by a status or by an
// allocation's exception (which pack lets out), everything the pack changed is taken back (the
// partial copy removed entirely, its handles free again), so that the old document stays as it
// was and the drawing saves byte for byte as before. 72 when the file cannot be opened or read (a
// damaged file, a stream of 2^31 bytes or more, an element that does not open, an enumeration
// that fails), eNoDatabase without a database; otherwise the host's status of the first
// database operation that failed.
TYHV_EXPORT Tyrn::ErrorStatus pack(TyDbDatabase* pDatabase, const TyString& path);

// Writes the stored document into a new compound file at `path`, replacing a file of that name
// (brqFileName finds a name that is free), and makes sure the version object exists. The file
// is written under the name with ".~part" appended and takes the name only once complete: on a
// failure, by a status or by an allocation's exception (which unpack lets out), a file of that
// name is left as it was.
// eKeyNotFound when the drawing holds no document (the new file is then left empty), 72 when
// the file, a storage or a stream cannot be created or written, 21 for an entry that should be
// a stream and is not. A storage whose class id cannot be read back or set is written without
// its class, everything else in full, and answers 72.
TYHV_EXPORT Tyrn::ErrorStatus unpack(TyDbDatabase* pDatabase, const TyString& path);

// A free file name for unpacking: the drawing's file (of the host document holding the
// database, else the database's own) with ".~tmp" and, with `addExtension`, ".brq" appended,
// in the drawing's folder or, with `useTempFolder` or for a drawing without a folder, in the
// temporary folder; while that name is taken, the same with a counter from 0 to 999 before
// ".~tmp". An existing file is never answered: when every name is taken, or a name does not
// fit in MAX_PATH characters, the answer is empty and `*pStatus` (when given) is
// eFileAccessErr; eNoDatabase without a database.
TYHV_EXPORT TyString brqFileName(TyDbDatabase* pDatabase, bool useTempFolder, bool addExtension,
                                 Tyrn::ErrorStatus* pStatus = nullptr);

}
