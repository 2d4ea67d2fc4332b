#pragma once
// The geometry library's abstract filer: where TyGeFileIO puts the values of geometry objects
// and takes them from. The operations stand in the host's own order, which derived filers
// override slot by slot; each answers a status, 0 for success.
#include "TyHostExport.h"
#include "ge/TyGeStatus.h"

#include <cstddef>
#include <cstdint>

class TyGePoint2d;
class TyGePoint3d;
class TyGeVector2d;
class TyGeVector3d;

class TYHOST_EXPORT TyGeFiler {
public:
    virtual Tyrn::ErrorStatus readBool(bool* pValue) = 0;
    virtual Tyrn::ErrorStatus writeBool(bool value) = 0;
    virtual Tyrn::ErrorStatus readChar(char* pValue) = 0;
    virtual Tyrn::ErrorStatus writeChar(char value) = 0;
    virtual Tyrn::ErrorStatus readSChar(int8_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeSChar(int8_t value) = 0;
    // Wide characters have no form of their own in the library's streams.
    virtual Tyrn::ErrorStatus readWChar(char16_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeWChar(char16_t value) = 0;
    virtual Tyrn::ErrorStatus readShort(int16_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeShort(int16_t value) = 0;
    virtual Tyrn::ErrorStatus readLong(int32_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeLong(int32_t value) = 0;
    virtual Tyrn::ErrorStatus readUChar(uint8_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeUChar(uint8_t value) = 0;
    virtual Tyrn::ErrorStatus readUShort(uint16_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeUShort(uint16_t value) = 0;
    virtual Tyrn::ErrorStatus readULong(uint32_t* pValue) = 0;
    virtual Tyrn::ErrorStatus writeULong(uint32_t value) = 0;
    virtual Tyrn::ErrorStatus readDouble(double* pValue) = 0;
    virtual Tyrn::ErrorStatus writeDouble(double value) = 0;
    virtual Tyrn::ErrorStatus readPoint2d(TyGePoint2d* pValue) = 0;
    virtual Tyrn::ErrorStatus writePoint2d(const TyGePoint2d& value) = 0;
    virtual Tyrn::ErrorStatus readPoint3d(TyGePoint3d* pValue) = 0;
    virtual Tyrn::ErrorStatus writePoint3d(const TyGePoint3d& value) = 0;
    virtual Tyrn::ErrorStatus readVector2d(TyGeVector2d* pValue) = 0;
    virtual Tyrn::ErrorStatus writeVector2d(const TyGeVector2d& value) = 0;
    virtual Tyrn::ErrorStatus readVector3d(TyGeVector3d* pValue) = 0;
    virtual Tyrn::ErrorStatus writeVector3d(const TyGeVector3d& value) = 0;
    // Hands what was written on to the filer's medium.
    virtual Tyrn::ErrorStatus flush() = 0;
    virtual Tyrn::ErrorStatus readBytes(void* pDestination, int32_t count) = 0;
    virtual Tyrn::ErrorStatus writeBytes(const void* pSource, int32_t count) = 0;
    virtual ~TyGeFiler();

    // How many bytes a reader may still take from the filer, counted in the library's byte
    // form (1 byte a char, 2 a short, 4 a long or a bool, 8 a double, 24 a 3D point): the limit
    // against which TyGeFileIO checks every count before it sizes anything. A filer that cannot
    // tell answers SIZE_MAX.
    virtual size_t bytesLeft() const;
    // A filer whose values lie in memory in that byte form, little-endian, lends them: the
    // address of the next byte, bytesLeft of them readable, while nothing else reads or writes
    // the filer; consumeLentBytes then moves it past the bytes a reader took. Null, the
    // default, for a filer whose values must be read one by one.
    virtual const uint8_t* lentBytes() const;
    virtual void consumeLentBytes(size_t count);

protected:
    TyGeFiler() = default;
    TyGeFiler(const TyGeFiler&) = default;
    TyGeFiler& operator=(const TyGeFiler&) = default;
};
