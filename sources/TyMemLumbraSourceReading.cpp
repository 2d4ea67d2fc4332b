// Reading a design-information file: each line one JSON object describing one body occurrence of
// a cloud design, read with the strict JSON reader so that nothing but a well-formed object with
// members of the expected types becomes part of the snapshot.
#include "TyMemLumbraSourceReading.h"

#include "sources/TyDbViewRepModelSpaceTraversal.h"

#include <json/json.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The longest line the file may hold, in characters, its line end not counted.
constexpr size_t kLineCapacity = 4095;

enum class LineRead { kLine, kTooLong, kEnd };

// One element of a line's "path": the design's segment and entity ids.
struct PathStep {
    int64_t segId = 0;
    int64_t entityId = 0;
};

// What one good line holds, its lengths still in centimetres.
struct DesignLine {
    TyGeMatrix3d transform;
    int32_t entityId = 0;
    TyGePoint3d minPoint;
    TyGePoint3d maxPoint;
    std::vector<PathStep> path;
    std::string revisionGuid;
    int bodySourceType = 0;
    std::string visualMaterialID;
    TyGeVector3d normal{0.0, 0.0, 0.0};
};

// Reads the next line into `line`, its line end dropped (a carriage return before the line feed
// too). A line longer than the capacity is read to its end and answered kTooLong.
LineRead nextLine(std::FILE* pFile, std::string& line)
{
    line.clear();
    bool readAny = false;
    bool overflow = false;
    for (int ch = std::getc(pFile); ch != EOF; ch = std::getc(pFile)) {
        readAny = true;
        if (ch == '\n')
            break;
        // One character more than the capacity is kept, for a carriage return that may end it.
        if (line.size() > kLineCapacity)
            overflow = true;
        else
            line.push_back(char(ch));
    }
    if (!readAny)
        return LineRead::kEnd;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (overflow || line.size() > kLineCapacity)
        return LineRead::kTooLong;
    return LineRead::kLine;
}

const Json::Value* member(const Json::Value& object, std::string_view key)
{
    return object.find(key.data(), key.data() + key.size());
}

bool readNumber(const Json::Value* pValue, double& number)
{
    if (!pValue || !pValue->isNumeric())
        return false;
    number = pValue->asDouble();
    return true;
}

// An object with "x", "y" and "z" numbers.
bool readTriple(const Json::Value* pValue, double (&xyz)[3])
{
    if (!pValue || !pValue->isObject())
        return false;
    return readNumber(member(*pValue, "x"), xyz[0]) && readNumber(member(*pValue, "y"), xyz[1])
        && readNumber(member(*pValue, "z"), xyz[2]);
}

bool readPoint(const Json::Value* pValue, TyGePoint3d& point)
{
    double xyz[3];
    if (!readTriple(pValue, xyz))
        return false;
    point = TyGePoint3d(xyz[0], xyz[1], xyz[2]);
    return true;
}

bool readText(const Json::Value* pValue, std::string& text)
{
    if (!pValue || !pValue->isString())
        return false;
    text = pValue->asString();
    return true;
}

// Four rows of four numbers.
bool readTransform(const Json::Value* pValue, TyGeMatrix3d& transform)
{
    if (!pValue || !pValue->isArray() || pValue->size() != 4)
        return false;
    for (Json::ArrayIndex row = 0; row < 4; ++row) {
        const Json::Value& rowValue = (*pValue)[row];
        if (!rowValue.isArray() || rowValue.size() != 4)
            return false;
        for (Json::ArrayIndex col = 0; col < 4; ++col)
            if (!readNumber(&rowValue[col], transform.entry[row][col]))
                return false;
    }
    return true;
}

bool readBoundingBox(const Json::Value* pValue, TyGePoint3d& minPoint, TyGePoint3d& maxPoint)
{
    if (!pValue || !pValue->isObject())
        return false;
    return readPoint(member(*pValue, "startPoint"), minPoint) && readPoint(member(*pValue, "endPoint"), maxPoint);
}

bool readPath(const Json::Value* pValue, std::vector<PathStep>& path)
{
    if (!pValue || !pValue->isArray())
        return false;
    for (const Json::Value& step : *pValue) {
        if (!step.isObject())
            return false;
        const Json::Value* pSegId = member(step, "segId");
        const Json::Value* pEntityId = member(step, "entityId");
        if (!pSegId || !pSegId->isInt64() || !pEntityId || !pEntityId->isInt64())
            return false;
        path.push_back({pSegId->asInt64(), pEntityId->asInt64()});
    }
    return true;
}

bool readEntityId(const Json::Value* pValue, int32_t& entityId)
{
    if (!pValue || !pValue->isInt())
        return false;
    entityId = pValue->asInt();
    return true;
}

// 0, 1 or 2 as they are; any other integer is -1.
bool readBodySourceType(const Json::Value* pValue, int& type)
{
    if (!pValue || !pValue->isInt())
        return false;
    const int value = pValue->asInt();
    type = value >= 0 && value <= 2 ? value : -1;
    return true;
}

// The members a line may leave out; one that is there must have its type.
bool readOptionalMembers(const Json::Value& object, DesignLine& line)
{
    const Json::Value* pMaterial = member(object, "visualMaterialID");
    if (pMaterial && !readText(pMaterial, line.visualMaterialID))
        return false;
    const Json::Value* pNormal = member(object, "normal");
    double xyz[3];
    if (!pNormal)
        return true;
    if (!readTriple(pNormal, xyz))
        return false;
    line.normal = TyGeVector3d(xyz[0], xyz[1], xyz[2]);
    return true;
}

// The line's members; false when a required one is missing or any has the wrong type.
bool readDesignLine(const Json::Value& object, DesignLine& line)
{
    std::string file;
    return readTransform(member(object, "transform"), line.transform)
        && readEntityId(member(object, "Entity Id"), line.entityId)
        && readBoundingBox(member(object, "bbox"), line.minPoint, line.maxPoint)
        && readPath(member(object, "path"), line.path)
        && readText(member(object, "revisionGuid"), line.revisionGuid)
        && readText(member(object, "file"), file)
        && readBodySourceType(member(object, "bodySourceType"), line.bodySourceType)
        && readOptionalMembers(object, line);
}

// Parses one line as JSON; false for text that is not, also for nesting deeper than the strict
// reader allows.
bool parseJson(Json::CharReader& reader, const std::string& text, Json::Value& value)
{
    try {
        return reader.parse(text.data(), text.data() + text.size(), &value, nullptr);
    } catch (const Json::Exception&) {
        return false;
    }
}

// Parses one line as a JSON object; false for anything else. The JSON reader converts numbers
// with a fraction or an exponent through a string stream, which swallows an allocation that
// fails and reports the number as bad: a line that does not parse is parsed once more, so that
// a passing shortage of memory does not drop a good line.
bool parseObject(Json::CharReader& reader, const std::string& text, Json::Value& object)
{
    if (!parseJson(reader, text, object) && !parseJson(reader, text, object))
        return false;
    return object.isObject();
}

void scaleLengths(DesignLine& line, double unitFactor)
{
    for (int row = 0; row < 3; ++row)
        line.transform.entry[row][3] *= unitFactor;
    for (TyGePoint3d* pPoint : {&line.minPoint, &line.maxPoint})
        *pPoint = TyGePoint3d(pPoint->x * unitFactor, pPoint->y * unitFactor, pPoint->z * unitFactor);
}

// The design's path from the root down, ended by the body's own entity id.
TyDbViewRepModelSpaceBodyPath occurrencePath(const DesignLine& line)
{
    TyDbViewRepModelSpaceBodyPath path;
    path.reserve(line.path.size() + 1);
    for (const PathStep& step : line.path) {
        TyDbViewRepModelSpaceBodyPathSegment segment;
        segment.handle = TyDbHandle(uint64_t(step.entityId));
        segment.contextId = uint64_t(step.segId);
        path.push_back(segment);
    }
    TyDbViewRepModelSpaceBodyPathSegment body;
    body.handle = TyDbHandle(uint64_t(int64_t(line.entityId)));
    path.push_back(body);
    return path;
}

// The handles of a path in order: lines whose paths agree share one body record.
using PathKey = std::vector<uint64_t>;

PathKey pathKey(const TyDbViewRepModelSpaceBodyPath& path)
{
    PathKey key;
    key.reserve(path.size());
    for (const TyDbViewRepModelSpaceBodyPathSegment& segment : path)
        key.push_back(segment.handle.value());
    return key;
}

// A new body record from the line; false when its revision GUID does not parse.
bool makeBodyRecord(const DesignLine& line, TyDbViewRepModelSpaceBodyRecord& record)
{
    GUID guid{};
    if (!parseGuidText(TyString::fromUtf8(line.revisionGuid), guid))
        return false;
    record.setBodyHandle(TyDbHandle(uint64_t(int64_t(line.entityId))));
    record.setBodyVerGuid(guid);
    record.setVisualMaterialID(TyString::fromUtf8(line.visualMaterialID));
    record.setBoundingBox(line.minPoint, line.maxPoint);
    record.setBodySourceType(TyDbViewRepModelSpaceBodyRecord::BodySourceType(line.bodySourceType));
    record.setNormalNode(line.normal);
    return true;
}

class DesignReader {
public:
    DesignReader(double unitFactor, TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot)
        : mUnitFactor(unitFactor), mSnapshot(snapshot)
    {
        Json::CharReaderBuilder builder;
        Json::CharReaderBuilder::strictMode(&builder.settings_);
        mpReader.reset(builder.newCharReader());
    }

    void readLine(const std::string& text)
    {
        Json::Value object;
        DesignLine line;
        if (!parseObject(*mpReader, text, object) || !readDesignLine(object, line))
            return;
        scaleLengths(line, mUnitFactor);
        TyDbViewRepModelSpaceBodyPath path = occurrencePath(line);
        int32_t recordIndex = 0;
        if (!findOrAddBodyRecord(line, path, recordIndex))
            return;
        mSnapshot.getOccurrences().emplace_back(path, recordIndex, line.transform);
    }

private:
    bool findOrAddBodyRecord(const DesignLine& line, const TyDbViewRepModelSpaceBodyPath& path, int32_t& recordIndex)
    {
        PathKey key = pathKey(path);
        if (const auto found = mRecordIndexByPath.find(key); found != mRecordIndexByPath.end()) {
            recordIndex = found->second;
            return true;
        }
        TyDbViewRepModelSpaceBodyRecord record;
        if (!makeBodyRecord(line, record))
            return false;
        TyDbViewRepModelSpaceBodyRecordList& records = mSnapshot.getBodyRecords();
        recordIndex = int32_t(records.size());
        records.push_back(record);
        mRecordIndexByPath.emplace(std::move(key), recordIndex);
        return true;
    }

    double mUnitFactor;
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot& mSnapshot;
    std::unique_ptr<Json::CharReader> mpReader;
    std::map<PathKey, int32_t> mRecordIndexByPath;
};

}

bool TyMemLumbraSourceReading::readDesignInformation(std::FILE* pFile, double unitFactor,
                                                     TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot)
{
    snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot();
    DesignReader reader(unitFactor, snapshot);
    std::string text;
    for (LineRead read = nextLine(pFile, text); read != LineRead::kEnd; read = nextLine(pFile, text)) {
        if (read == LineRead::kLine && !text.empty())
            reader.readLine(text);
    }
    return !std::ferror(pFile);
}
