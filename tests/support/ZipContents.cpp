/*
 * Opens an archive held in a string with libzip, without writing it to disk, and unpacks every
 * entry into ZipBuilder members. Each failure to open the archive, open or stat an entry, or read
 * all its bytes throws. entry() reads the whole archive each time and picks one name from it.
 */
#include "support/ZipContents.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace
{
struct ZipDiscard
{
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
} // namespace

std::vector<ZipBuilder::Member> ZipContents::read(const std::string& archive)
{
    zip_error_t error;
    zip_error_init(&error);
    // The buffer is not copied or freed by libzip (freep 0), so archive must outlive the source.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    std::unique_ptr<zip_t, ZipDiscard> zip(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
    zip_error_fini(&error);
    if (!zip)
    {
        // No archive took ownership of the source, so it is freed here.
        if (source)
            zip_source_free(source);
        throw std::runtime_error("not a ZIP archive");
    }
    std::vector<ZipBuilder::Member> members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i)
    {
        zip_stat_t stat;
        zip_file_t* file = zip_fopen_index(zip.get(), zip_uint64_t(i), 0);
        if (zip_stat_index(zip.get(), zip_uint64_t(i), 0, &stat) != 0 || !file)
            throw std::runtime_error("an entry cannot be read");
        ZipBuilder::Member member;
        member.name = stat.name;
        member.data.resize(stat.size);
        // An empty entry skips the read, since &member.data[0] needs a character to point at.
        const zip_int64_t got = stat.size ? zip_fread(file, &member.data[0], stat.size) : 0;
        zip_fclose(file);
        if (got != zip_int64_t(stat.size))
            throw std::runtime_error("an entry is shorter than it says");
        members.push_back(std::move(member));
    }
    return members;
}

std::string ZipContents::entry(const std::string& archive, const std::string& name)
{
    // The first entry with that name wins when names repeat.
    for (const ZipBuilder::Member& member : read(archive))
        if (member.name == name)
            return member.data;
    throw std::runtime_error("no entry " + name);
}
