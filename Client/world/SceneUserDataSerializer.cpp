#include "world/SceneUserDataSerializer.h"

#include "core/Logger.h"
#include "world/MapFileLookup.h"
#include "world/MapNameRule.h"
#include "world/World.h"

#include <irrlicht.h>

#include <cmath>
#include <map>
#include <optional>

namespace irr::scene
{

namespace
{
const c8* const kWeatherNames[] = {"CLEAR", "RAIN", "SNOW", "DESERTWIND", "THUNDERSTORM"};

core::stringc spawnKey(s32 team, s32 index)
{
    core::stringc key("SpawnPositionTeam");
    key += team;
    key += "_";
    key += index;
    return key;
}

// Rounded half up; only the low 8 bits are kept, as the colour holds no more. The low bits
// are taken as a double, so a channel of any finite size keeps the rule; a channel that is
// not finite becomes 0 (a scene's such colour is refused before it gets here).
u32 channel(f32 value)
{
    const f64 rounded = std::floor(f64(value) * 255.0 + 0.5);
    if (!std::isfinite(rounded))
        return 0;
    f64 low = std::fmod(rounded, 256.0);
    if (low < 0.0)
        low += 256.0;
    return u32(low) & 0xFFu;
}

void found(const c8* key)
{
    Logger::getInstance().logf(0, "Found %s", key);
}

void added(const c8* key)
{
    Logger::getInstance().logf(0, "Added %s", key);
}

// A colour channel of a scene may be anything a float holds; one that is not finite has no
// colour to convert to, and the whole colour is ignored.
std::optional<video::SColor> readColor(io::IAttributes* userData, const c8* key)
{
    const video::SColorf color = userData->getAttributeAsColorf(key);
    for (f32 part : {color.a, color.r, color.g, color.b})
        if (!std::isfinite(part))
        {
            Logger::getInstance().logf(1, "%s is not a finite colour: ignored", key);
            return std::nullopt;
        }
    return SceneUserDataSerializer::toColor(color);
}

std::optional<s32> readWeather(io::IAttributes* userData, const c8* key)
{
    return SceneUserDataSerializer::weatherFromName(userData->getAttributeAsString(key));
}

std::optional<core::vector3df> readVector(io::IAttributes* userData, const c8* key)
{
    return userData->getAttributeAsVector3d(key);
}

// The sound layer opens the ambient sound on the disk by its name as it stands: a map may
// name only a regular file of the game's own ambient sounds. Anything else is refused with
// its line, and the map plays without an ambient sound.
std::optional<core::stringc> readAmbientSound(io::IAttributes* userData, const c8* key)
{
    const std::string name = userData->getAttributeAsString(key).c_str();
    std::optional<std::string> problem = MapNameRule::findProblem(name, MapFileKind::Sound);
    if (!problem && !name.empty() && !MapFileLookup::isRegularFileInside(name, "media/sounds/ambient"))
        problem = "'" + name.substr(0, 80) + "' is not a file of media/sounds/ambient";
    if (!problem)
        return core::stringc(name.c_str());
    Logger::getInstance().logf(1, "The map's ambient sound is refused: %s; the map plays without it", problem->c_str());
    return core::stringc();
}

std::optional<f32> readFloat(io::IAttributes* userData, const c8* key)
{
    return userData->getAttributeAsFloat(key);
}

// One map value of the block: logged when present, read, and given to the map's setter when
// the reader accepted it and the world has a map; without a map it is read and dropped.
template <typename Read, typename Setter>
void readMapValue(io::IAttributes* userData, const c8* key, Map* map, Read read, Setter setter)
{
    if (!userData->existsAttribute(key))
        return;
    found(key);
    const auto value = read(userData, key);
    if (value && map)
        (map->*setter)(*value);
}
} // namespace

SceneUserDataSerializer::SceneUserDataSerializer(World* world) : world(world) {}

void SceneUserDataSerializer::OnCreateNode(ISceneNode*) {}

video::SColor SceneUserDataSerializer::toColor(const video::SColorf& color)
{
    return video::SColor(channel(color.a), channel(color.r), channel(color.g), channel(color.b));
}

video::SColorf SceneUserDataSerializer::toColorf(video::SColor color)
{
    return video::SColorf(color.getRed() / 255.f, color.getGreen() / 255.f, color.getBlue() / 255.f,
                          color.getAlpha() / 255.f);
}

s32 SceneUserDataSerializer::weatherFromName(const core::stringc& name)
{
    for (s32 weather = 1; weather < 5; ++weather)
        if (name.equals_ignore_case(kWeatherNames[weather]))
            return weather;
    return 0;
}

const c8* SceneUserDataSerializer::weatherName(s32 weather)
{
    return weather >= 1 && weather <= 4 ? kWeatherNames[weather] : kWeatherNames[0];
}

void SceneUserDataSerializer::OnReadUserData(ISceneNode*, io::IAttributes* userData)
{
    if (!userData)
        return;
    ISceneManager* scene = world->getDevice()->getSceneManager();
    if (userData->existsAttribute("AmbientColor"))
    {
        found("AmbientColor");
        scene->setAmbientLight(userData->getAttributeAsColorf("AmbientColor"));
    }
    if (userData->existsAttribute("ShadowColor"))
    {
        found("ShadowColor");
        if (std::optional<video::SColor> shadow = readColor(userData, "ShadowColor"))
            scene->setShadowColor(*shadow);
    }
    readMapValues(userData);
    readSpawnPositions(userData);
}

void SceneUserDataSerializer::readMapValues(io::IAttributes* userData)
{
    Map* map = world->getMap();
    readMapValue(userData, "WeatherType", map, readWeather, &Map::setWeather);
    readMapValue(userData, "DustColor", map, readColor, &Map::setDustColor);
    readMapValue(userData, "CameraPosition", map, readVector, &Map::setCameraPosition);
    readMapValue(userData, "CameraTarget", map, readVector, &Map::setCameraTarget);
    readMapValue(userData, "AmbientSound", map, readAmbientSound, &Map::setAmbientSound);
    // Normalised by the map; a zero vector stays zero.
    readMapValue(userData, "WindDirection", map, readVector, &Map::setWindDirection);
    readMapValue(userData, "WindStrength", map, readFloat, &Map::setWindStrength);
}

// Each team's indices run from 1 without gaps: the first missing index ends that team.
void SceneUserDataSerializer::readSpawnPositions(io::IAttributes* userData)
{
    for (s32 team = 1; team <= kMaxTeam; ++team)
        for (s32 index = 1; index <= kMaxSpawnIndex; ++index)
        {
            core::stringc key = spawnKey(team, index);
            if (!userData->existsAttribute(key.c_str()))
                break;
            found(key.c_str());
            SpawnPosition spawn;
            spawn.position = userData->getAttributeAsVector3d(key.c_str());
            spawn.team = team;
            world->getMapScene().addSpawnPosition(spawn);
        }
}

io::IAttributes* SceneUserDataSerializer::createUserData(ISceneNode* forSceneNode)
{
    IrrlichtDevice* device = world->getDevice();
    ISceneManager* scene = device->getSceneManager();
    if (!forSceneNode || forSceneNode != scene->getRootSceneNode())
        return nullptr;
    io::IAttributes* userData = device->getFileSystem()->createEmptyAttributes(device->getVideoDriver());
    userData->addColorf("AmbientColor", scene->getAmbientLight());
    added("AmbientColor");
    userData->addColorf("ShadowColor", toColorf(scene->getShadowColor()));
    added("ShadowColor");
    writeMapValues(userData);
    writeSpawnPositions(userData);
    return userData;
}

void SceneUserDataSerializer::writeMapValues(io::IAttributes* userData)
{
    Map* map = world->getMap();
    if (!map)
        return;
    userData->addColorf("DustColor", toColorf(map->getDustColor()));
    added("DustColor");
    userData->addString("WeatherType", weatherName(map->getWeather()));
    added("WeatherType");
    userData->addVector3d("CameraPosition", map->getCameraPosition());
    added("CameraPosition");
    userData->addVector3d("CameraTarget", map->getCameraTarget());
    added("CameraTarget");
    userData->addString("AmbientSound", map->getAmbientSound().c_str());
    added("AmbientSound");
    userData->addVector3d("WindDirection", map->getWindDirection());
    added("WindDirection");
    userData->addFloat("WindStrength", map->getWindStrength());
    added("WindStrength");
}

void SceneUserDataSerializer::writeSpawnPositions(io::IAttributes* userData)
{
    std::map<s32, s32> writtenPerTeam;
    for (const SpawnPosition& spawn : world->getMapScene().getSpawnPositions())
    {
        core::stringc key = spawnKey(spawn.team, ++writtenPerTeam[spawn.team]);
        userData->addVector3d(key.c_str(), spawn.position);
        added(key.c_str());
    }
}

} // namespace irr::scene
