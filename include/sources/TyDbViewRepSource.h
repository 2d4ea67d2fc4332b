#pragma once
// Where a drawing view's geometry comes from: the base of the persistent model sources, the
// mechanical-design document source and the cloud-design source. Views of the same model share
// one source; the drawing's source manager owns them all.
#include "TyHvExport.h"
#include "db/TyDbObject.h"
#include "pal/TyString.h"
#include "sources/TyDbViewRepModelSpaceBodyOccurrenceSnapshot.h"
#include "viewrep/TyDbViewRep.h"

#include <cstdint>
#include <memory>

class TYHV_EXPORT TyDbViewRepSource : public TyDbObject {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepSource);
    TyDbViewRepSource();
    ~TyDbViewRepSource() override;

    // The kind of source; the base class is none.
    virtual TyDbViewRep::SourceType type() const;

    // The base adds no data: binary filing has nothing of its own, text filing its subclass
    // marker, without which a record is refused (eMissingDxfField).
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

protected:
    // The derived readers read the base's record into `part` first and store it with their own.
    Tyrn::ErrorStatus dwgInSourcePart(TyDbDwgFiler* pFiler, TyDbFiledHostPart& part);
    Tyrn::ErrorStatus dxfInSourcePart(TyDbDxfFiler* pFiler, TyDbFiledHostPart& part);
};

// A document of the mechanical-design application: its file and the representations of it that
// the view shows.
class TYHV_EXPORT TyDbViewRepBrontuleSource : public TyDbViewRepSource {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepBrontuleSource);
    TyDbViewRepBrontuleSource();
    explicit TyDbViewRepBrontuleSource(const TyString& path);
    ~TyDbViewRepBrontuleSource() override;

    // The document kind and content bits of the flag word (bit 0x1 is not used).
    enum SourceFlag : uint32_t {
        kPart = 0x2,
        kAssembly = 0x4,
        kPresentation = 0x8,
        kSheetMetal = 0x10,
        kFlatPattern = 0x20,
        kWeldment = 0x40,
        kOstrel = 0x80,
        kVannick = 0x100,
        kMultiBody = 0x200,
    };

    TyDbViewRep::SourceType type() const override;

    TyString path() const;
    void setPath(const TyString& path);
    TyString presentationView() const;
    void setPresentationView(const TyString& name);
    TyString positionalName() const;
    void setPositionalName(const TyString& name);
    TyString LOD() const;
    void setLOD(const TyString& name);
    TyString weldInstance() const;
    void setWeldmentInstance(const TyString& name);
    TyString memberName() const;
    void setMemberName(const TyString& name);
    uint32_t brontuleSourceFlags() const;
    void setBrontuleSourceFlags(uint32_t flags);

    bool isPart() const;
    bool isAssembly() const;
    bool isPresentation() const;
    bool isSheetMetal() const;
    bool hasFlatPattern() const;
    bool isWeldment() const;
    bool isOstrel() const;
    bool isVannick() const;
    bool isMultiBody() const;

    // The six texts in order, then the flag word; a damaged record leaves the source as it was.
    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    struct Texts {
        TyString path;
        TyString presentationView;
        TyString positionalName;
        TyString lod;
        TyString weldInstance;
        TyString memberName;
    };

    bool isFlagOn(uint32_t flag) const;

    Texts mTexts;
    uint32_t mFlags = 0;
};

// A design of the cloud design application, named by its source key, with the snapshot of its
// bodies and occurrences as last projected. Key and snapshot travel in drawing files in the
// round-trip section that the source manager's composition reactor writes before every save;
// the filer carries the snapshot only for undo.
class TYHV_EXPORT TyDbViewRepLumbraSource : public TyDbViewRepSource {
public:
    TYRX_DECLARE_MEMBERS(TyDbViewRepLumbraSource);
    TyDbViewRepLumbraSource();
    ~TyDbViewRepLumbraSource() override;

    // The kind of cloud design, kept as extended data; 0 when none is recorded.
    enum LumbraSourceType : int32_t {
        kLumbraSourceNotDefined = 0,
        kLumbraFlatPattern = 2,
    };

    TyDbViewRep::SourceType type() const override;

    // The source key, compared exactly.
    TyString path() const;
    void setPath(const TyString& key);

    // The snapshot the source keeps (null while it has none).
    const TyDbViewRepModelSpaceBodyOccurrenceSnapshot* bodyOccSnapshot() const;
    TyDbViewRepModelSpaceBodyOccurrenceSnapshot* bodyOccSnapshot();
    // Makes the snapshot when absent and copies `snapshot` into it.
    void setBodyOccSnapshot(const TyDbViewRepModelSpaceBodyOccurrenceSnapshot& snapshot);

    LumbraSourceType getLumbraSourceType() const;
    // Registers the application name in the source's database (the working database while the
    // source is in none) when needed, its outcome not used, then replaces the source's extended data of it; the replacement's status.
    Tyrn::ErrorStatus setLumbraSourceType(LumbraSourceType sourceType);

    // Puts the key and the snapshot into the round-trip section (the status of making and
    // storing it) / takes them out of it (eOk; nothing changes without a section).
    Tyrn::ErrorStatus roundTripOut();
    Tyrn::ErrorStatus roundTripIn();

    Tyrn::ErrorStatus dwgInFields(TyDbDwgFiler* pFiler) override;
    Tyrn::ErrorStatus dwgOutFields(TyDbDwgFiler* pFiler) const override;
    Tyrn::ErrorStatus dxfInFields(TyDbDxfFiler* pFiler) override;
    Tyrn::ErrorStatus dxfOutFields(TyDbDxfFiler* pFiler) const override;

private:
    using Snapshot = TyDbViewRepModelSpaceBodyOccurrenceSnapshot;

    // What a record read holds beyond the host part; stored only when all of it was read.
    struct ReadState {
        TyString key;
        bool hasSnapshot = false;
        Snapshot snapshot;
    };

    bool filesSnapshot(TyDb::FilerType filerType) const;
    // After the record: the round-trip section of a file, the key of an older drawing, and
    // what was read stored.
    Tyrn::ErrorStatus finishReading(TyDb::FilerType filerType, int version, ReadState& read, TyDbFiledHostPart& part);
    Tyrn::ErrorStatus takeRoundTrip(ReadState& read);
    void storeRead(TyDb::FilerType filerType, ReadState& read);

    TyString mKey;
    std::unique_ptr<Snapshot> mpSnapshot;
};
