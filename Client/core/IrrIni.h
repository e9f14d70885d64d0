/*
 * Declares the abstract INI document that the settings code reads and writes through; concrete
 * documents implement it. Each section holds its keys as a list of pointers, and every value is
 * kept as text, with typed getters and setters converting on access.
 */
#pragma once

#include <EDriverTypes.h>
#include <IReferenceCounted.h>
#include <irrArray.h>
#include <irrString.h>

namespace irr
{
namespace io
{
// Forward-declared, so this header need not include the file-system header.
class IFileSystem;

// An INI document (sections of keys, with ";" and "##" comment lines), reference counted
// like every engine object. Names of sections and keys compare ignoring ASCII case;
// duplicates are allowed and every lookup takes the first match.
class IrrIni : public IReferenceCounted
{
public:
    // One key line: its name, its value text and the comment kept with it.
    struct SKey
    {
        core::stringc name;
        core::stringc value;
        core::stringc comment;
    };

    struct SSection
    {
        ~SSection();
        core::stringc name;
        core::array<SKey*> keys;
        core::stringc comment;
    };

    // Every method is pure virtual; a document is only reached through a subclass such as the one
    // the defaults are built from.
    virtual bool load() = 0;
    virtual bool save() = 0;
    virtual void setSaveOnDestroy(bool enable) = 0;
    virtual void setFileName(const c8* path) = 0;
    virtual void setFileSystem(IFileSystem* fileSystem) = 0;

    virtual bool keyExists(const c8* section, const c8* key) const = 0;
    virtual const c8* getComment(const c8* section, const c8* key) const = 0;
    virtual void setSectionComment(const c8* section, const c8* comment) = 0;
    virtual void setKeyComment(const c8* section, const c8* key, const c8* comment) = 0;

    virtual const c8* getValue(const c8* section, const c8* key) const = 0;
    virtual s32 getValueAsInt(const c8* section, const c8* key) const = 0;
    virtual f32 getValueAsFloat(const c8* section, const c8* key) const = 0;
    virtual bool getValueAsBool(const c8* section, const c8* key) const = 0;
    virtual s32 getValueAsKeyCode(const c8* section, const c8* key) const = 0;
    virtual video::E_DRIVER_TYPE getValueAsDriverType(const c8* section, const c8* key) const = 0;
    virtual u32 getValueAsUInt(const c8* section, const c8* key) const = 0;

    virtual void setValueAsUInt(const c8* section, const c8* key, u32 value) = 0;
    virtual void setValueAsDriverType(const c8* section, const c8* key, video::E_DRIVER_TYPE value) = 0;
    virtual void setValueAsKeyCode(const c8* section, const c8* key, s32 code) = 0;
    virtual void setValueAsBool(const c8* section, const c8* key, bool value) = 0;
    virtual void setValueAsFloat(const c8* section, const c8* key, f32 value) = 0;
    virtual void setValueAsInt(const c8* section, const c8* key, s32 value) = 0;
    virtual void setValue(const c8* section, const c8* key, const c8* value) = 0;

    // Returned by value: the caller gets its own copy of the pointer list, while the sections it
    // points to stay shared with the document.
    virtual core::array<SSection*> getSections() const = 0;
    virtual SSection* getSection(const c8* name) const = 0;
    virtual void clear() = 0;
    virtual SSection* addSection(const c8* name) = 0;
};

} // namespace io
} // namespace irr
