#include "world/MapArchiveCheck.h"

#include "world/MapFileLookup.h"
#include "world/SceneXmlCheck.h"
#include "world/VegetationCacheCheck.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <vector>

namespace
{
using Problem = std::optional<std::string>;

// ZIP record signatures and sizes, and the general-purpose flags the engine acts on.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndRecord = 0x06054b50;
constexpr std::uint32_t kDescriptor = 0x08074b50;
constexpr std::uint64_t kLocalHeaderSize = 30;
constexpr std::uint64_t kCentralHeaderSize = 46;
constexpr std::uint64_t kEndRecordSize = 22;
constexpr unsigned kEncrypted = 1u << 0;
constexpr unsigned kSizesAfterData = 1u << 3;

struct ZipDiscard
{
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;
using ZipEntryFile = std::unique_ptr<zip_file_t, ZipFileClose>;

// One entry as libzip lists it, and where the walk over the local headers found it.
struct Entry
{
    std::string name; // raw bytes, as the headers hold them
    zip_stat_t stat;
    std::uint64_t localOffset = 0;
};

// Reads of the archive file, each bounded by the file's size.
class ArchiveBytes
{
public:
    explicit ArchiveBytes(const std::string& path) : in(path, std::ios::binary)
    {
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        size = in && end > 0 ? std::uint64_t(end) : 0;
    }
    bool read(std::uint64_t offset, std::uint64_t count, std::string& out)
    {
        if (offset > size || count > size - offset)
            return false;
        out.assign(count, '\0');
        in.clear();
        in.seekg(std::streamoff(offset));
        return bool(in.read(&out[0], std::streamsize(count)));
    }
    std::uint64_t size = 0;

private:
    std::ifstream in;
};

std::uint32_t le(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

std::string quoted(const std::string& name)
{
    return "'" + name + "'";
}

std::string zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// How an entry's text is checked. The engine's XML reader opens any entry a name leads it
// to: scenes (".irr"; the map loader takes the first, but any of them is a scene), the XML
// mesh formats (".irrmesh", Collada's ".dae" and ".xml", which a scene may not name but an
// entry may still hold), and the game's own XML files of the media tree, which an entry of
// the same name shadows while the archive is mounted (".xml"). The vegetation cache is not
// XML by that measure (its attributes run together, as the engine's reader allows) and
// has a check of its own. Other entries go to the image and B3D readers.
enum class EntryText
{
    None,
    Scene,
    Xml,
    VegetationCache
};

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// As the engine lists entries: '\\' stands for '/', and case does not count.
EntryText textOf(const std::string& entryName)
{
    const std::string name = lowered(entryName);
    const std::size_t slash = name.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : base.substr(dot + 1);
    if (base == "vegetation.xml")
        return EntryText::VegetationCache;
    if (extension == "irr")
        return EntryText::Scene;
    if (extension == "xml" || extension == "irrmesh" || extension == "dae")
        return EntryText::Xml;
    return EntryText::None;
}

// The check of one entry's text, fed as it is unpacked.
class EntryTextCheck
{
public:
    EntryTextCheck(EntryText kind, const MapFileLookup& files) : kind(kind)
    {
        if (kind == EntryText::Scene || kind == EntryText::Xml)
            xml.emplace(kind == EntryText::Scene ? SceneXmlCheck::Content::Scene : SceneXmlCheck::Content::Xml, files);
    }
    // False once the text is known to be refused.
    bool feed(const char* data, std::size_t size)
    {
        if (xml)
            return xml->feed(data, size);
        if (kind == EntryText::VegetationCache)
        {
            cache.append(data, std::min(size, VegetationCacheCheck::kMaxBytes + 1 - cache.size()));
            return cache.size() <= VegetationCacheCheck::kMaxBytes;
        }
        return true;
    }
    Problem finish()
    {
        if (xml)
            return xml->finish();
        if (kind == EntryText::VegetationCache)
            return VegetationCacheCheck::findProblem(cache);
        return std::nullopt;
    }

private:
    EntryText kind;
    std::optional<SceneXmlCheck> xml;
    std::string cache;
};

Problem listEntries(zip_t* zip, std::vector<Entry>& entries)
{
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0 || std::uint64_t(count) > MapArchiveCheck::kMaxEntries)
        return "it lists " + std::to_string(count) + " entries";
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i)
    {
        Entry entry;
        const char* name = zip_get_name(zip, i, ZIP_FL_ENC_RAW);
        if (!name || zip_stat_index(zip, i, ZIP_FL_ENC_RAW, &entry.stat) != 0)
            return "entry " + std::to_string(i) + " cannot be listed";
        entry.name = name;
        const zip_stat_t& stat = entry.stat;
        if (stat.encryption_method != ZIP_EM_NONE)
            return "entry " + quoted(entry.name) + " is encrypted";
        if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
            return "entry " + quoted(entry.name) + " is packed with method " + std::to_string(stat.comp_method);
        if (stat.size > MapArchiveCheck::kMaxEntryBytes)
            return "entry " + quoted(entry.name) + " unpacks to " + std::to_string(stat.size) + " bytes";
        entries.push_back(std::move(entry));
    }
    return std::nullopt;
}

bool isPlainNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// The map's folder: a plain name that is not hidden and not the game's media tree.
Problem folderProblem(const std::string& folder)
{
    if (!std::all_of(folder.begin(), folder.end(), isPlainNameCharacter) || folder.front() == '.')
        return "the map's folder " + quoted(folder) + " is not a plain name";
    if (lowered(folder) == MapFileLookup::kMediaFolder)
        return "the map's folder " + quoted(folder) + " is the game's own";
    return std::nullopt;
}

// What follows the folder: printable ASCII parts, none empty (but a folder entry's last),
// none "." or "..", no '\\' or ':'.
bool hasPlainParts(const std::string& path)
{
    std::size_t start = 0;
    while (start < path.size())
    {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == ".." || !std::all_of(part.begin(), part.end(), [](char c) {
                return c >= 0x20 && c < 0x7F && c != '\\' && c != ':';
            }))
            return false;
        start = slash + 1;
    }
    return true;
}

// Every entry lies in one folder, the map's own, as the generated maps are laid out. The
// mounted archive is searched before the disk, so an entry anywhere else could answer for
// a file of the game's while the map is mounted: a media path, a bare texture name a media
// model uses, the settings file.
Problem checkLayout(const std::vector<Entry>& entries)
{
    std::string folder;
    for (const Entry& entry : entries)
    {
        const std::size_t slash = entry.name.find('/');
        if (slash == std::string::npos || slash == 0)
            return "entry " + quoted(entry.name) + " lies outside a folder of the map's own";
        const std::string top = entry.name.substr(0, slash);
        if (folder.empty())
        {
            if (Problem problem = folderProblem(top))
                return problem;
            folder = top;
        }
        else if (lowered(top) != lowered(folder))
            return "entry " + quoted(entry.name) + " lies outside the map's folder " + quoted(folder + "/");
        if (!hasPlainParts(entry.name.substr(slash + 1)))
            return "entry " + quoted(entry.name) + " is not named by plain parts";
    }
    return std::nullopt;
}

// The length of the data descriptor at the offset: its signature is optional.
std::uint64_t descriptorLength(ArchiveBytes& file, std::uint64_t offset)
{
    std::string signature;
    return file.read(offset, 4, signature) && le(signature, 0, 4) == kDescriptor ? 16 : 12;
}

// The engine's own listing: local headers one after the other from the first byte. It
// stops at the first four bytes that are not a local header's signature.
Problem walkLocalHeaders(ArchiveBytes& file, std::vector<Entry>& entries, bool& sizesAfterData)
{
    std::uint64_t offset = 0;
    std::string header, name;
    for (Entry& entry : entries)
    {
        if (!file.read(offset, kLocalHeaderSize, header) || le(header, 0, 4) != kLocalHeader)
            return "entry " + quoted(entry.name) + " does not begin where the one before ends";
        const unsigned flags = le(header, 6, 2);
        if (!file.read(offset + kLocalHeaderSize, le(header, 26, 2), name) || name != entry.name ||
            le(header, 8, 2) != entry.stat.comp_method)
            return "the local header of " + quoted(entry.name) + " is not the central directory's";
        if (flags & kEncrypted)
            return "entry " + quoted(entry.name) + " is encrypted";
        entry.localOffset = offset;
        offset += kLocalHeaderSize + le(header, 26, 2) + le(header, 28, 2) + entry.stat.comp_size;
        if (flags & kSizesAfterData)
        {
            sizesAfterData = true;
            offset += descriptorLength(file, offset);
        }
        else if (le(header, 18, 4) != entry.stat.comp_size || le(header, 22, 4) != entry.stat.size)
            return "the sizes of " + quoted(entry.name) + " differ from the central directory's";
    }
    if (file.read(offset, 4, header) && le(header, 0, 4) == kLocalHeader)
        return "a local header follows the last entry";
    return std::nullopt;
}

// Where an entry's sizes follow its data the engine lists the archive from the central
// directory, which it finds by an end record in the last 22 bytes and reads until the
// first record that is not a central header.
Problem walkCentralDirectory(ArchiveBytes& file, const std::vector<Entry>& entries)
{
    std::string record, name;
    const std::uint64_t endOffset = file.size < kEndRecordSize ? 0 : file.size - kEndRecordSize;
    if (!file.read(endOffset, kEndRecordSize, record) || le(record, 0, 4) != kEndRecord)
        return "the end record does not close the archive";
    std::uint64_t offset = le(record, 16, 4);
    for (const Entry& entry : entries)
    {
        if (!file.read(offset, kCentralHeaderSize, record) || le(record, 0, 4) != kCentralHeader ||
            le(record, 20, 4) != entry.stat.comp_size || le(record, 24, 4) != entry.stat.size ||
            le(record, 42, 4) != entry.localOffset)
            return "the central directory's record of " + quoted(entry.name) + " is not what libzip read";
        offset += kCentralHeaderSize + le(record, 28, 2) + le(record, 30, 2) + le(record, 32, 2);
    }
    if (offset != endOffset)
        return "the central directory does not end at the end record";
    return std::nullopt;
}

// Unpacks the whole entry: libzip checks its length and CRC at the end. Texts the engine's
// XML reader may open go through their check on the way.
Problem readEntry(zip_t* zip, zip_uint64_t index, const Entry& entry, const MapFileLookup& files)
{
    ZipEntryFile file(zip_fopen_index(zip, index, 0));
    if (!file)
        return "entry " + quoted(entry.name) + " cannot be opened: " + zip_error_strerror(zip_get_error(zip));
    const EntryText kind = textOf(entry.name);
    EntryTextCheck text(kind, files);
    char buffer[16384];
    std::uint64_t total = 0;
    for (zip_int64_t got; (got = zip_fread(file.get(), buffer, sizeof buffer)) != 0;)
    {
        if (got < 0)
            return "entry " + quoted(entry.name) + ": " + zip_error_strerror(zip_file_get_error(file.get()));
        total += std::uint64_t(got);
        if (!text.feed(buffer, std::size_t(got)))
            break;
    }
    if (Problem problem = text.finish())
        return "entry " + quoted(entry.name) +
               (kind == EntryText::Scene ? " is not a scene the game reads: " : " is not well-formed XML: ") + *problem;
    if (total != entry.stat.size)
        return "entry " + quoted(entry.name) + " is not as long as it says";
    return std::nullopt;
}
} // namespace

std::optional<std::string> MapArchiveCheck::findProblem(const std::string& path)
{
    int error = 0;
    ZipArchive zip(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip)
        return "not a consistent ZIP archive: " + zipErrorText(error);
    std::vector<Entry> entries;
    if (Problem problem = listEntries(zip.get(), entries))
        return problem;
    ArchiveBytes file(path);
    bool sizesAfterData = false;
    if (Problem problem = walkLocalHeaders(file, entries, sizesAfterData))
        return problem;
    if (sizesAfterData)
        if (Problem problem = walkCentralDirectory(file, entries))
            return problem;
    std::vector<std::string> names;
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    const MapFileLookup files = MapFileLookup::ofEntries(names);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Problem problem = readEntry(zip.get(), i, entries[i], files))
            return problem;
    return checkLayout(entries);
}
