#pragma once
// Whole exchange files written out by hand for golden checks: hexadecimal words in file order
// (little-endian, no padding), with "$name" for the bytes only a drawing knows (handles, revision
// GUIDs), and a readable account of the bytes a check did not expect.
#include "TyHvOccurrenceFiles.h"

#include "db/TyDbObjectId.h"
#include "win/TyWinTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::map<std::string, Bytes>;

// The expected bytes; how they are split into words and strings is only for reading.
inline Bytes golden(const std::vector<std::string>& words, const Names& names)
{
    Bytes bytes;
    std::string text;
    for (const std::string& word : words)
        text += word + " ";
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        const size_t end = text.find(' ', at);
        const std::string word = text.substr(at, end - at);
        at = end;
        if (word[0] == '$') {
            const Bytes& value = names.at(word.substr(1));
            bytes.insert(bytes.end(), value.begin(), value.end());
            continue;
        }
        for (size_t i = 0; i + 1 < word.size(); i += 2)
            bytes.push_back(uint8_t(std::stoul(word.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

inline Bytes handleBytes(const TyDbObjectId& id)
{
    Bytes bytes;
    const uint64_t value = id.handle().value();
    for (int i = 0; i < 8; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
    return bytes;
}

// The GUID field of a GUID that is not null: flag 0, then Data1, Data2, Data3 little-endian and
// the eight bytes of Data4.
inline Bytes guidField(const GUID& guid)
{
    Bytes bytes{0};
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(guid.Data1 >> (8 * i)));
    for (const uint16_t part : {guid.Data2, guid.Data3}) {
        bytes.push_back(uint8_t(part));
        bytes.push_back(uint8_t(part >> 8));
    }
    bytes.insert(bytes.end(), guid.Data4, guid.Data4 + 8);
    return bytes;
}

// What went wrong, readably: both files decoded record by record.
inline std::string described(const Bytes& bytes, bool fixup)
{
    std::string error;
    if (fixup) {
        TyHvOccurrenceFixup records;
        return tyhvReadOccurrenceFixup(bytes, records, error) ? tyhvDescribe(records) : error;
    }
    TyHvOccurrenceInfo records;
    return tyhvReadOccurrenceInfo(bytes, records, error) ? tyhvDescribe(records) : error;
}

// Points and transforms as they are filed: three doubles; the two masks of a transform with
// the diagonal 1 and only x moved (bit 3 clear in mask B), then that x.
inline const std::string kOrigin = "0000000000000000 0000000000000000 0000000000000000";
inline const std::string kAtX10 = "2184 D67B 0000000000002440";
inline const std::string kAtX20 = "2184 D67B 0000000000003440";
inline const std::string kIdentity = "2184 DE7B";

}
