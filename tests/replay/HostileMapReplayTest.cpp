// A game server announces, one after the other, map files that reached the engine's binary
// readers, opened files outside their archive or stood in for the game's own files, each
// with its right digest: the whole program's road of a map (the map status through the
// network, the match host, the map, its minimap) refuses each with its line or loads it
// with its hostile part left out, and goes on; the generated map announced last plays.
#include "MatchReplay.h"

#include "core/MD5.h"
#include "support/GameProcess.h"
#include "support/KeptMapFiles.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "world/Map.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr irr::u32 kMapApartMs = 500;

std::string mapStatus(irr::u32 atMs, const std::string& name, const std::string& path)
{
    return std::to_string(atMs) + " MAP_STATUS server_name=Hostile map_name=" + name + " map_path=\"" + path +
           "\" map_md5=" + getFileHash(path.c_str()).c_str() +
           " max_players=16 time_limit=600 respawn_delay=5 game_mode=0\n";
}
} // namespace

class HostileMapReplayTest : public MatchReplay
{
};

TEST_F(HostileMapReplayTest, EachHostileMapIsRefusedOrLosesItsHostilePartAndTheNextMapPlays)
{
    TempDir dir;
    linkMedia(dir.path());
    std::string stream;
    irr::u32 at = 0;
    for (const std::string& name : kept_maps::names())
    {
        writeWholeFile(name + ".map", kept_maps::archive(name));
        stream += mapStatus(at += kMapApartMs, name, name + ".map");
        writeWholeFile(name + "-own.map", kept_maps::inOwnFolder(kept_maps::archive(name)));
        stream += mapStatus(at += kMapApartMs, name, name + "-own.map");
    }
    stream += mapStatus(at += kMapApartMs, "proving_ground", "media/maps/proving_ground.map");
    load(ServerStream::parse(stream, MessageCatalogue::generated(), "hostile maps").messages());

    LogCapture log;
    playUntil(at + 1000);
    for (const std::string& name : kept_maps::names())
        EXPECT_TRUE(log.contains("Could not open map archive '" + name + ".map': entry '")) << name;
    for (const char* line : {"The map's ambient sound is refused: a sound named by an absolute path",
                             "Refused the mesh 'm/m.b3d': it names an image named by an absolute path",
                             "Refused the mesh 'm/m.b3d': it names an image of a format the game's maps do not use",
                             "a weight on vertex 50000000 of 3; it is left out",
                             "Refused the image 'm/minimap.jpg': neither PNG nor JPEG bytes",
                             "Refused the image 'm/evil.png': neither PNG nor JPEG bytes"})
        EXPECT_TRUE(log.contains(line)) << line;
    ASSERT_NE(world->getMap(), nullptr);
    EXPECT_EQ(world->getMap()->getName(), "proving_ground");
    EXPECT_NE(device->getSceneManager()->getSceneNodeFromName("terrain"), nullptr) << "the last map plays";
}
