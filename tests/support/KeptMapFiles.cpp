/*
 * Lists the kept regression map names and reads each one's archive from the fuzz corpus in the
 * source tree. It can also rebuild an archive with every entry moved under "m/" and the scene's
 * references rewritten to match.
 */
#include "support/KeptMapFiles.h"

#include "support/TempDir.h"
#include "support/ZipBuilder.h"
#include "support/ZipContents.h"

namespace kept_maps
{

const std::vector<std::string>& names()
{
    // Built once, on the first call; every later call returns the same vector.
    static const std::vector<std::string> all = {
        "ambient-sound-absolute-path",
        "ambient-sound-fifo",
        "b3d-bone-vertex-out-of-range",
        "b3d-texture-absolute-path",
        "b3d-texture-fifo",
        "b3d-texture-pcx-rle",
        "b3d-texture-psd-rle",
        "b3d-texture-short-entry",
        "b3d-texture-tga-huge",
        "b3d-texture-tga-rle-raw",
        "minimap-jpg-holds-tga",
        "scene-texture-png-holds-bmp",
        "shadow-media-texture-tracks-png",
    };
    return all;
}

std::string archive(const std::string& name)
{
    return readWholeFile(std::string(BRAKMOR_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_map_files/regression_" + name +
                         ".map");
}

std::string inOwnFolder(const std::string& archive)
{
    const std::vector<ZipBuilder::Member> members = ZipContents::read(archive);
    ZipBuilder moved;
    // Each member is taken by value, so the rewrite works on a copy while members still holds the
    // original names to search for.
    for (ZipBuilder::Member member : members)
    {
        // Only the scene's text is rewritten. At each value="<entry name>", at += 7 steps past
        // value=" and "m/" goes in there, so value="tex.png" becomes value="m/tex.png". The search
        // then resumes at the inserted text, which no longer matches.
        if (member.name == "scene.irr")
            for (const ZipBuilder::Member& other : members)
                for (std::size_t at = 0;
                     (at = member.data.find("value=\"" + other.name + "\"", at)) != std::string::npos;)
                    member.data.insert(at += 7, "m/");
        member.name = "m/" + member.name;
        moved.add(member);
    }
    return moved.bytes();
}

} // namespace kept_maps
