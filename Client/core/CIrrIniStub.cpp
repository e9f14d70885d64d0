#include "core/CIrrIniStub.h"

#include "core/KeyNames.h"
#include "core/Logger.h"
#include "core/SettingsFilePath.h"

#include <IFileSystem.h>
#include <IWriteFile.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace irr
{
namespace io
{
namespace
{
const c8* const kBlanks = " \t\n\r";
const c8* const kCommentMarks = ";# \t\n\r";

const c8* const kDriverNames[] = {"EDT_NULL",      "EDT_SOFTWARE",  "EDT_BURNINGSVIDEO",
                                  "EDT_DIRECT3D8", "EDT_DIRECT3D9", "EDT_OPENGL"};

bool isOneOf(c8 c, const c8* set)
{
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

core::stringc trimmed(const core::stringc& text, const c8* set)
{
    s32 begin = 0;
    s32 end = static_cast<s32>(text.size());
    while (begin < end && isOneOf(text[begin], set))
        ++begin;
    while (end > begin && isOneOf(text[end - 1], set))
        --end;
    return text.subString(begin, end - begin);
}

c8 lowerAscii(c8 c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<c8>(c - 'A' + 'a') : c;
}

bool namesEqual(const core::stringc& a, const c8* b)
{
    if (!b)
        return false;
    u32 i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return i == a.size() && b[i] == 0;
}

// Only a regular file is read: a named pipe or a device in its place would block the
// start or never end. Opened without blocking, so even a pipe cannot stall the open.
// Returns the reason when the file exists but cannot be read; empty when it was read or
// is missing (a missing file is a first start, not a fault).
std::string readRegularFile(const c8* path, std::string& bytes)
{
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? std::string() : std::strerror(errno);
    struct stat info = {};
    std::string reason;
    if (::fstat(fd, &info) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reason = "not a regular file";
    char buffer[4096];
    while (reason.empty())
    {
        ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got == 0)
            break;
        if (got > 0)
            bytes.append(buffer, static_cast<size_t>(got));
        else if (errno != EINTR)
            reason = std::strerror(errno);
    }
    ::close(fd);
    return reason;
}

// The bytes that reached the disk: the engine's writer buffers, so a short write (a full
// disk, a file size limit) shows only here. Flushed to the disk before the rename.
bool fileHoldsSize(const c8* path, size_t expected)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool complete = ::fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) == expected && ::fsync(fd) == 0;
    ::close(fd);
    return complete;
}

bool refuseSave(const core::stringc& path, const char* reason)
{
    Logger::getInstance().logf(1, "Cannot write settings file %s (%s): the settings are kept for this run only",
                               path.c_str(), reason);
    return false;
}

// A comment begins in the very first column, before any trimming.
bool isCommentLine(const core::stringc& line)
{
    return line.size() > 0 && (line[0] == ';' || (line.size() > 1 && line[0] == '#' && line[1] == '#'));
}

// The text of one line as written: it ends at its first line feed, so one key, section or
// comment can never become two lines in the file.
core::stringc oneLine(const core::stringc& text)
{
    s32 feed = text.findFirst('\n');
    return feed < 0 ? text : text.subString(0, feed);
}

// The writer writes only what the reader reads back. A key whose name begins with a comment
// mark (";" or "##": the reader has such keys from indented lines) gets one blank before it:
// the reader then sees no mark in the first column and trims the blank off again. The
// reader never makes a key that opens with "[" on a line holding "]", the one key no line
// can hold (see load()).
core::stringc keyLine(const IrrIni::SKey& key)
{
    core::stringc name = oneLine(key.name);
    return core::stringc(isCommentLine(name) ? " " : "") + name + "=" + oneLine(key.value);
}

bool isHeaderLine(const core::stringc& content)
{
    return content.size() > 0 && content[0] == '[' && content.findLast(']') > 0;
}
} // namespace

IrrIni::SSection::~SSection()
{
    for (u32 i = 0; i < keys.size(); ++i)
        delete keys[i];
}

CIrrIniStub::CIrrIniStub(const c8* name) : saveOnDestroy(false)
{
    if (!name)
        return;
    fileName = name;
    std::string bytes;
    readError = readRegularFile(name, bytes).c_str();
    // The text ends at the file's first zero byte, as a C string would.
    text = bytes.c_str();
}

CIrrIniStub::~CIrrIniStub()
{
    if (saveOnDestroy)
        save();
    clear();
}

void CIrrIniStub::setFileSystem(IFileSystem* newFileSystem)
{
    fileSystem = shareRef(newFileSystem);
}

bool CIrrIniStub::load()
{
    if (text.empty())
        return false;
    SSection* current = nullptr;
    core::stringc pendingComment;
    s32 lineStart = 0;
    for (s32 feed = text.findFirst('\n'); feed >= 0; feed = text.findNext('\n', feed + 1))
    {
        parseLine(text.subString(lineStart, feed - lineStart), current, pendingComment);
        lineStart = feed + 1;
    }
    if (!current)
        return true;
    // The last line without a line end can only hold a key, and takes no comment. A line
    // that would be a section header anywhere else is no key here either: written back
    // with its line end it would come back as a section.
    if (lineStart < static_cast<s32>(text.size()))
    {
        core::stringc rest = text.subString(lineStart, text.size() - lineStart);
        SKey* key = isHeaderLine(trimmed(rest, kBlanks)) ? nullptr : parseKey(rest);
        if (key)
            current->keys.push_back(key);
    }
    sections.push_back(current);
    return true;
}

void CIrrIniStub::parseLine(const core::stringc& line, SSection*& current, core::stringc& pendingComment)
{
    if (isCommentLine(line))
    {
        pendingComment = trimmed(line, kCommentMarks);
        return;
    }
    core::stringc content = trimmed(line, kBlanks);
    // Only a line that starts with "[" is a header: a value holding brackets (a user name
    // such as "[x]") stays a key, so a saved login is not lost.
    if (isHeaderLine(content))
    {
        s32 close = content.findLast(']');
        if (current)
            sections.push_back(current);
        current = new SSection();
        current->name = trimmed(content.subString(1, close - 1), kBlanks);
        current->comment = pendingComment;
        pendingComment = "";
        return;
    }
    SKey* key = parseKey(line);
    if (!key)
        return;
    key->comment = pendingComment;
    pendingComment = "";
    if (current)
        current->keys.push_back(key);
    else
        delete key;
}

IrrIni::SKey* CIrrIniStub::parseKey(const core::stringc& line)
{
    core::stringc content = trimmed(line, kBlanks);
    s32 equals = content.findFirst('=');
    if (equals < 0)
        return nullptr;
    SKey* key = new SKey();
    key->name = trimmed(content.subString(0, equals), kBlanks);
    key->value = trimmed(content.subString(equals + 1, content.size() - equals - 1), kBlanks);
    return key;
}

core::stringc CIrrIniStub::toText() const
{
    core::stringc out;
    for (u32 s = 0; s < sections.size(); ++s)
    {
        const SSection* section = sections[s];
        if (!section->comment.empty())
            out += core::stringc("; ") + oneLine(section->comment) + "\r\n";
        out += core::stringc("[") + oneLine(section->name) + "]\r\n";
        for (u32 k = 0; k < section->keys.size(); ++k)
        {
            const SKey* key = section->keys[k];
            if (!key->comment.empty())
                out += core::stringc("; ") + oneLine(key->comment) + "\r\n";
            out += keyLine(*key) + "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

// The file is written to a private temporary beside it (created anew with mode 0600, so the
// stored password digest is never readable by other users) and renamed over it only once
// every byte is on the disk: a crash, a full disk or a refused write leaves the old file
// whole. A file the user made read-only is left as it is. A settings file that is a symbolic
// link is saved to the file it names, so the link stays a link.
bool CIrrIniStub::save()
{
    if (fileName.empty() || !fileSystem)
        return false;
    const std::string target = SettingsFilePath::followLinks(fileName.c_str());
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT)
        return refuseSave(fileName, std::strerror(errno));
    std::string pattern = SettingsFilePath::temporaryPattern(target);
    int fd = ::mkstemp(&pattern[0]);
    if (fd < 0)
        return refuseSave(fileName, std::strerror(errno));
    ::close(fd);
    const core::stringc out = toText();
    EngineRef<IWriteFile> file = adoptRef(fileSystem->createAndWriteFile(pattern.c_str(), false));
    const bool opened = static_cast<bool>(file);
    s32 written = (file && out.size()) ? file->write(out.c_str(), out.size()) : 0;
    file.reset(); // closed, so its size on the disk is the whole of it
    bool complete = opened && written == static_cast<s32>(out.size()) && fileHoldsSize(pattern.c_str(), out.size());
    if (!complete || std::rename(pattern.c_str(), target.c_str()) != 0)
    {
        const std::string reason = complete ? std::strerror(errno) : "the write did not complete";
        std::remove(pattern.c_str());
        return refuseSave(fileName, reason.c_str());
    }
    return true;
}

IrrIni::SSection* CIrrIniStub::getSection(const c8* name) const
{
    for (u32 i = 0; i < sections.size(); ++i)
        if (namesEqual(sections[i]->name, name))
            return sections[i];
    return nullptr;
}

IrrIni::SKey* CIrrIniStub::findKey(const c8* section, const c8* key) const
{
    SSection* found = getSection(section);
    if (!found || !key)
        return nullptr;
    for (u32 i = 0; i < found->keys.size(); ++i)
        if (namesEqual(found->keys[i]->name, key))
            return found->keys[i];
    return nullptr;
}

bool CIrrIniStub::keyExists(const c8* section, const c8* key) const
{
    return findKey(section, key) != nullptr;
}

const c8* CIrrIniStub::getComment(const c8* section, const c8* key) const
{
    if (!section)
        return nullptr;
    if (!key)
    {
        SSection* found = getSection(section);
        return found ? found->comment.c_str() : nullptr;
    }
    SKey* found = findKey(section, key);
    return found ? found->comment.c_str() : nullptr;
}

void CIrrIniStub::setSectionComment(const c8* section, const c8* comment)
{
    if (SSection* found = getSection(section))
        found->comment = comment ? comment : "";
}

void CIrrIniStub::setKeyComment(const c8* section, const c8* key, const c8* comment)
{
    if (SKey* found = findKey(section, key))
        found->comment = comment ? comment : "";
}

const c8* CIrrIniStub::getValue(const c8* section, const c8* key) const
{
    if (!section || !key)
        return nullptr;
    // Falls through to a later section of the same name when the first lacks the key.
    for (u32 s = 0; s < sections.size(); ++s)
    {
        if (!namesEqual(sections[s]->name, section))
            continue;
        for (u32 k = 0; k < sections[s]->keys.size(); ++k)
            if (namesEqual(sections[s]->keys[k]->name, key))
                return sections[s]->keys[k]->value.c_str();
    }
    return nullptr;
}

s32 CIrrIniStub::getValueAsInt(const c8* section, const c8* key) const
{
    const c8* value = getValue(section, key);
    return value ? static_cast<s32>(std::strtol(value, nullptr, 10)) : 0;
}

f32 CIrrIniStub::getValueAsFloat(const c8* section, const c8* key) const
{
    const c8* value = getValue(section, key);
    return value ? static_cast<f32>(std::atof(value)) : 0.0f;
}

bool CIrrIniStub::getValueAsBool(const c8* section, const c8* key) const
{
    const c8* value = getValue(section, key);
    return value && core::stringc(value) == "true";
}

s32 CIrrIniStub::getValueAsKeyCode(const c8* section, const c8* key) const
{
    const c8* value = getValue(section, key);
    return value ? keyCodeFromName(value) : 0;
}

video::E_DRIVER_TYPE CIrrIniStub::getValueAsDriverType(const c8* section, const c8* key) const
{
    const c8* value = getValue(section, key);
    if (!value)
        return video::EDT_NULL;
    core::stringc name(value);
    for (s32 type = 1; type <= 5; ++type)
        if (namesEqual(name, kDriverNames[type]))
            return static_cast<video::E_DRIVER_TYPE>(type);
    return video::EDT_NULL;
}

u32 CIrrIniStub::getValueAsUInt(const c8* section, const c8* key) const
{
    return static_cast<u32>(getValueAsInt(section, key));
}

void CIrrIniStub::setValueAsUInt(const c8* section, const c8* key, u32 value)
{
    setValueAsInt(section, key, static_cast<s32>(value));
}

void CIrrIniStub::setValueAsDriverType(const c8* section, const c8* key, video::E_DRIVER_TYPE value)
{
    s32 type = static_cast<s32>(value);
    setValue(section, key, (type >= 0 && type <= 5) ? kDriverNames[type] : "");
}

void CIrrIniStub::setValueAsKeyCode(const c8* section, const c8* key, s32 code)
{
    setValue(section, key, keyNameFromCode(code));
}

void CIrrIniStub::setValueAsBool(const c8* section, const c8* key, bool value)
{
    setValue(section, key, value ? "true" : "false");
}

void CIrrIniStub::setValueAsFloat(const c8* section, const c8* key, f32 value)
{
    // Large enough for any float in "%.4f" (39 integer digits, sign, point, 4 decimals).
    c8 buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.4f", static_cast<double>(value));
    setValue(section, key, buffer);
}

void CIrrIniStub::setValueAsInt(const c8* section, const c8* key, s32 value)
{
    c8 buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    setValue(section, key, buffer);
}

void CIrrIniStub::setValue(const c8* section, const c8* key, const c8* value)
{
    if (!section || !key)
        return;
    if (SKey* found = findKey(section, key))
    {
        found->value = value ? value : "";
        return;
    }
    SSection* found = getSection(section);
    if (!found)
        return; // setters never create sections
    SKey* added = new SKey();
    added->name = key;
    added->value = value ? value : "";
    found->keys.push_back(added);
}

void CIrrIniStub::clear()
{
    for (u32 i = 0; i < sections.size(); ++i)
        delete sections[i];
    sections.clear();
}

IrrIni::SSection* CIrrIniStub::addSection(const c8* name)
{
    SSection* section = new SSection();
    section->name = name ? name : "";
    sections.push_back(section);
    return section;
}

} // namespace io
} // namespace irr
