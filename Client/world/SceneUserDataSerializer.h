#pragma once

#include <ISceneUserDataSerializer.h>
#include <SColor.h>
#include <irrString.h>

class World;

namespace irr::scene
{

// The map-wide settings a map scene keeps in its root's user data: ambient light and shadow
// colour (into the scene manager), weather, dust colour, camera start, ambient sound and
// wind (into the World's current map, when there is one) and each team's spawn positions
// (appended to the MapScene's spawn list). Writes the same block back when a scene is saved.
// Owned by the World's MapScene; main thread only.
class SceneUserDataSerializer : public ISceneUserDataSerializer
{
public:
    // Spawn keys "SpawnPositionTeam<t>_<i>": teams 1..15, indices 1..19 within a team.
    static constexpr s32 kMaxTeam = 15;
    static constexpr s32 kMaxSpawnIndex = 19;

    explicit SceneUserDataSerializer(World* world);

    void OnCreateNode(ISceneNode* node) override;
    // Every user-data block of the file, the root's and any node's alike.
    void OnReadUserData(ISceneNode* forSceneNode, io::IAttributes* userData) override;
    // A new attribute block (the caller drops it) for the scene root; null for any other node.
    io::IAttributes* createUserData(ISceneNode* forSceneNode) override;

    // Channel x 255 rounded half up, low 8 bits kept (0 for a channel that is not finite);
    // and back (channel / 255).
    static video::SColor toColor(const video::SColorf& color);
    static video::SColorf toColorf(video::SColor color);
    // "RAIN" 1, "SNOW" 2, "DESERTWIND" 3, "THUNDERSTORM" 4 (any case); anything else 0.
    static s32 weatherFromName(const core::stringc& name);
    static const c8* weatherName(s32 weather);

private:
    void readMapValues(io::IAttributes* userData);
    void readSpawnPositions(io::IAttributes* userData);
    void writeMapValues(io::IAttributes* userData);
    void writeSpawnPositions(io::IAttributes* userData);

    World* world;
};

} // namespace irr::scene
