/*
 * Writes a binary record of a solid, surface or region: a header, the class name, the extents and
 * the revision GUID. tydbSaveBodyWithoutCopying checks its arguments, bodyBytes builds the whole
 * record in memory through ByteWriter, and writeFile puts it on disk. A refused argument therefore
 * returns its error before any file is opened.
 */
#include "geoment/TyGeomentBodyFile.h"

#include "db/TyDb3dSolid.h"
#include "db/TyDbExtents.h"
#include "db/TyDbRegion.h"
#include "db/TyDbRevisionGuid.h"
#include "db/TyDbSurface.h"
#include "pal/TyPal.h"
#include "pal/TyString.h"
#include "rx/TyRxClass.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

class ByteWriter {
public:
    void bytes(const void* pBytes, size_t count)
    {
        const auto* p = static_cast<const uint8_t*>(pBytes);
        mBytes.append(reinterpret_cast<const char*>(p), count);
    }
    // Little-endian, whatever the machine's order.
    template <class T> void value(T number)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &number, sizeof(T));
        // T may have at most eight bytes, the size of bits.
        uint64_t bits = 0;
        std::memcpy(&bits, raw, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
            mBytes.push_back(char(uint8_t(bits >> (8 * i))));
    }
    const std::string& data() const { return mBytes; }

private:
    std::string mBytes;
};

bool isBody(const TyDbEntity* pEntity)
{
    return TyDb3dSolid::cast(pEntity) || TyDbSurface::cast(pEntity) || TyDbRegion::cast(pEntity);
}

std::string bodyBytes(const TyDbEntity* pBody, int saveVersion)
{
    ByteWriter writer;
    // The count of 6 leaves out the terminating zero of the literal.
    writer.bytes("TyBody", 6);
    writer.value<uint16_t>(1);
    writer.value<int32_t>(saveVersion);
    const std::string className = TyString(pBody->isA()->name()).utf8();
    // The length counts UTF-8 bytes, not characters, and precedes the name so that a reader can
    // find its end. Sixteen bits hold up to 65535.
    writer.value<uint16_t>(uint16_t(className.size()));
    writer.bytes(className.data(), className.size());
    TyDbExtents box;
    const bool hasBox = pBody->getGeomExtents(box) == Tyrn::eOk;
    // The flag tells a reader whether six doubles, 48 bytes, follow: the minimum corner, then the
    // maximum, each as x, y, z.
    writer.value<uint8_t>(hasBox ? 1 : 0);
    if (hasBox)
        for (const TyGePoint3d& corner : {box.minPoint(), box.maxPoint()})
            for (double coordinate : {corner.x, corner.y, corner.z})
                writer.value<double>(coordinate);
    const auto* pRevision = TyDbRevisionGuidPE::cast(pBody->queryX(TyDbRevisionGuidPE::desc()));
    // Both the extension and its enabled state are needed; otherwise a single 0 byte ends the
    // record.
    const bool tracked = pRevision && pRevision->isEnabled(pBody);
    writer.value<uint8_t>(tracked ? 1 : 0);
    if (tracked) {
        const GUID guid = pRevision->getGuid(pBody);
        // Written field by field, so the integer parts go through value and its byte order: 4 + 2
        // + 2 + 8 = 16 bytes.
        writer.value<uint32_t>(guid.Data1);
        writer.value<uint16_t>(guid.Data2);
        writer.value<uint16_t>(guid.Data3);
        writer.bytes(guid.Data4, sizeof(guid.Data4));
    }
    return writer.data();
}

// Written beside the target and renamed over it when complete.
bool writeFile(const std::string& path, const std::string& bytes)
{
    // The same directory keeps both names on one file system, which rename needs. Until the rename
    // succeeds, an existing target keeps its content.
    const std::string partial = path + ".partial";
    std::FILE* pFile = std::fopen(partial.c_str(), "wb");
    if (!pFile)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), pFile) == bytes.size();
    // fclose flushes buffered bytes, so a full disk may show up only here. It runs even after a
    // short write, so the handle is released either way.
    const bool closed = std::fclose(pFile) == 0;
    if (written && closed && std::rename(partial.c_str(), path.c_str()) == 0)
        return true;
    unlink(partial.c_str());
    return false;
}

}

Tyrn::ErrorStatus tydbSaveBodyWithoutCopying(TyDbEntity* pEntity, const char16_t* pathName, bool asText, bool,
                                             int saveVersion)
{
    if (!pEntity)
        return Tyrn::eNullEntityPointer;
    if (!pathName || !pathName[0])
        return Tyrn::eInvalidInput;
    if (!isBody(pEntity))
        return Tyrn::eNotThatKindOfClass;
    // Only the binary form is written; a text request is refused once the entity has passed the
    // class check.
    if (asText)
        return Tyrn::eNotApplicable;
    return writeFile(tyToPosixPath(TyString(pathName)), bodyBytes(pEntity, saveVersion)) ? Tyrn::eOk
                                                                                         : Tyrn::eFileAccessErr;
}
