#pragma once
// The database library's shared enumerations: open modes, filer kinds, drawing format versions,
// entity property values and the value kinds of group codes.
#include <cstdint>

namespace TyDb {

// How the points of a curve lie: in one plane, on one line (in every plane through it), or not.
enum Planarity : int {
    kNonPlanar = 0,
    kPlanar = 1,
    kLinear = 2,
};

enum OpenMode : int {
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2,
};

// What a filer is used for; objects that file differently for copies, undo or cloning ask it.
enum FilerType : int {
    kFileFiler = 0,
    kCopyFiler = 1,
    kUndoFiler = 2,
    kBagFiler = 3,
    kIdXlateFiler = 4,
    kPageFiler = 5,
    kDeepCloneFiler = 6,
    kIdFiler = 7,
    kPurgeFiler = 8,
    kWblockCloneFiler = 9,
};

// The drawing format version value a filer writes or read. Objects branch on the number itself:
// 27 and lower is the old 64-bit form, 28 and higher the new one.
enum TyDbDwgVersion : int {
    kDHL_Unknown = 0,
    kDHL_Oldest = 1,
    kDHL_OldInt64Last = 27,
    kDHL_NewInt64First = 28,
    kDHL_CURRENT = 33,
    kDHL_Newest = kDHL_CURRENT,
};

enum MaintenanceReleaseVersion : int {
    kMRelease0 = 0,
    kMReleaseCurrent = 427,
};

// The state of a block that stands for another drawing.
enum XrefStatus : int {
    kXrfNotAnXref = 0,
    kXrfResolved = 1,
    kXrfUnloaded = 2,
    kXrfUnreferenced = 3,
    kXrfFileNotFound = 4,
    kXrfUnresolved = 5,
};

enum MeasurementValue : int {
    kEnglish = 0,
    kMetric = 1,
};

enum Visibility : int {
    kVisible = 0,
    kInvisible = 1,
};

// Which operands of an intersection are taken beyond their ends (a line as the unbounded line,
// an arc as its whole circle or ellipse).
enum Intersect : int {
    kOnBothOperands = 0,
    kExtendThis = 1,
    kExtendArg = 2,
    kExtendBoth = 3,
};

// Lineweights in hundredths of a millimetre, and the three inherited values.
enum LineWeight : int {
    kLnWt000 = 0,
    kLnWt025 = 25,
    kLnWt035 = 35,
    kLnWt050 = 50,
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3,
};

// Colour indexes with a meaning of their own.
enum ColorIndex : int16_t {
    kColorByBlock = 0,
    kColorWhite = 7,
    kColorByLayer = 256,
};

// The kind of value a group code carries, as the standard group-code table assigns it.
enum DwgDataType : int {
    kDwgNull = 0,
    kDwgReal = 1,
    kDwgInt32 = 2,
    kDwgInt16 = 3,
    kDwgInt8 = 4,
    kDwgText = 5,
    kDwgBChunk = 6,
    kDwgHandle = 7,
    kDwgHardOwnershipId = 8,
    kDwgSoftOwnershipId = 9,
    kDwgHardPointerId = 10,
    kDwgSoftPointerId = 11,
    kDwg3Real = 12,
    kDwgInt64 = 13,
    kDwgBool = 14,
    kDwgNotRecognized = 19,
};

// The group codes the database's own classes write; everything else is addressed by number.
enum DxfCode : int {
    kDxfInvalid = -9999,
    kDxfStart = 0,
    kDxfText = 1,
    kDxfXRefPath = 1,
    kDxfShapeName = 2,
    kDxfBlockName = 2,
    kDxfSymbolTableName = 2,
    kDxfDescription = 3,
    kDxfLinetypeName = 6,
    kDxfLayerName = 8,
    kDxfHandle = 5,
    kDxfXCoord = 10,
    kDxfYCoord = 20,
    kDxfZCoord = 30,
    kDxfReal = 40,
    kDxfLinetypeScale = 48,
    kDxfVisibility = 60,
    kDxfColor = 62,
    kDxfInt16 = 70,
    kDxfInt32 = 90,
    kDxfSubclass = 100,
    kDxfControlString = 102,
    kDxfInt64 = 160,
    kDxfInt8 = 280,
    kDxfBool = 290,
    kDxfLineWeight = 370,
    kDxfBinaryChunk = 310,
    kDxfSoftPointerId = 330,
    kDxfHardPointerId = 340,
    kDxfSoftOwnershipId = 350,
    kDxfHardOwnershipId = 360,
    kDxfXdAsciiString = 1000,
    kDxfRegAppName = 1001,
    kDxfXdControlString = 1002,
    kDxfXdLayerName = 1003,
    kDxfXdBinaryChunk = 1004,
    kDxfXdHandle = 1005,
    kDxfXdXCoord = 1010,
    kDxfXdWorldXCoord = 1011,
    kDxfXdWorldXDisp = 1012,
    kDxfXdWorldXDir = 1013,
    kDxfXdReal = 1040,
    kDxfXdDist = 1041,
    kDxfXdScale = 1042,
    kDxfXdInteger16 = 1070,
    kDxfXdInteger32 = 1071,
    kDxfXdMax = 1071,
};

}
