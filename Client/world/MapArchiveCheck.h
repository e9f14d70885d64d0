#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Checks a map archive before the engine mounts it. Maps are files that players install,
// and the engine's ZIP reader believes every header it meets: a few dozen crafted bytes
// make it loop for ever, read past its buffers or ask for gigabytes. So an archive is
// mounted only when
// - libzip opens it with its consistency check (each local header against the central
//   directory);
// - the engine, walking the local headers from the first byte, would meet exactly the
//   entries libzip lists, one after the other, and nothing after the last; where an
//   entry's sizes follow its data the engine lists the archive from the central directory
//   instead, whose end record must then close the file and whose sizes must be libzip's;
// - no entry is encrypted, packed otherwise than stored or deflated, or larger unpacked
//   than kMaxEntryBytes;
// - every entry lies in one folder, the map's own (a plain name, not "media"), by plain
//   parts: while the archive is mounted nothing of it answers for a file of the game's;
// - every entry reads back whole with its CRC, and every text the engine's XML reader may
//   open passes its check: a scene (".irr") SceneXmlCheck's as a scene (well-formed, not
//   nested too deep, naming only files of the formats the maps use, which lead into this
//   archive's entries or the media tree), the other XML texts
//   (".xml", ".irrmesh", ".dae") SceneXmlCheck's as XML, and the vegetation cache
//   ("vegetation.xml", whose attributes run together as the engine's reader allows)
//   VegetationCacheCheck's.
class MapArchiveCheck
{
public:
    // The generated maps' largest entry is well under a megabyte.
    static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t(256) << 20;
    // The engine counts the entries of an archive in 16 bits.
    static constexpr std::uint64_t kMaxEntries = 0xFFFF;

    // Why the archive at the path must not be mounted; nothing when it is sound.
    static std::optional<std::string> findProblem(const std::string& path);
};
