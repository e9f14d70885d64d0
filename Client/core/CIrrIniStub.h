#pragma once

#include "core/EngineRef.h"
#include "core/IrrIni.h"

namespace irr
{
namespace io
{

// The INI document behind "client.ini". Reads the whole file at construction (raw bytes
// up to the first zero byte), parses it with load() and writes it back with save() in one
// piece with CR LF line ends, so that loading what save() wrote gives the same document.
class CIrrIniStub : public IrrIni
{
public:
    explicit CIrrIniStub(const c8* fileName = nullptr);
    ~CIrrIniStub() override;
    CIrrIniStub(const CIrrIniStub&) = delete;
    CIrrIniStub& operator=(const CIrrIniStub&) = delete;

    bool load() override;
    bool save() override;
    void setSaveOnDestroy(bool enable) override { saveOnDestroy = enable; }
    void setFileName(const c8* path) override { fileName = path ? path : ""; }
    void setFileSystem(IFileSystem* newFileSystem) override;

    bool keyExists(const c8* section, const c8* key) const override;
    const c8* getComment(const c8* section, const c8* key) const override;
    void setSectionComment(const c8* section, const c8* comment) override;
    void setKeyComment(const c8* section, const c8* key, const c8* comment) override;

    const c8* getValue(const c8* section, const c8* key) const override;
    s32 getValueAsInt(const c8* section, const c8* key) const override;
    f32 getValueAsFloat(const c8* section, const c8* key) const override;
    bool getValueAsBool(const c8* section, const c8* key) const override;
    s32 getValueAsKeyCode(const c8* section, const c8* key) const override;
    video::E_DRIVER_TYPE getValueAsDriverType(const c8* section, const c8* key) const override;
    u32 getValueAsUInt(const c8* section, const c8* key) const override;

    void setValueAsUInt(const c8* section, const c8* key, u32 value) override;
    void setValueAsDriverType(const c8* section, const c8* key, video::E_DRIVER_TYPE value) override;
    void setValueAsKeyCode(const c8* section, const c8* key, s32 code) override;
    void setValueAsBool(const c8* section, const c8* key, bool value) override;
    void setValueAsFloat(const c8* section, const c8* key, f32 value) override;
    void setValueAsInt(const c8* section, const c8* key, s32 value) override;
    void setValue(const c8* section, const c8* key, const c8* value) override;

    core::array<SSection*> getSections() const override { return sections; }
    SSection* getSection(const c8* name) const override;
    void clear() override;
    SSection* addSection(const c8* name) override;

    // The text that save() writes, for callers that need it without a file system.
    core::stringc toText() const;
    // Why the file named at construction could not be read; empty when it was read or does
    // not exist. A settings file that exists but cannot be read must not be replaced.
    const core::stringc& getReadError() const { return readError; }

private:
    SKey* findKey(const c8* section, const c8* key) const;
    void parseLine(const core::stringc& line, SSection*& current, core::stringc& pendingComment);
    static SKey* parseKey(const core::stringc& line);

    core::array<SSection*> sections;
    EngineRef<IFileSystem> fileSystem;
    core::stringc text;
    core::stringc fileName;
    core::stringc readError;
    bool saveOnDestroy;
};

} // namespace io
} // namespace irr
