#include "world/SceneUserDataSerializer.h"

#include "core/Logger.h"
#include "world/World.h"

#include <irrlicht.h>

#include <cmath>
#include <map>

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

u32 channel(f32 value)
{
    // Rounded half up; only the low 8 bits are kept, as the colour holds no more.
    return u32(s64(std::floor(f64(value) * 255.0 + 0.5))) & 0xFFu;
}

void found(const c8* key)
{
    Logger::getInstance().logf(0, "Found %s", key);
}

void added(const c8* key)
{
    Logger::getInstance().logf(0, "Added %s", key);
}
} // namespace

SceneUserDataSerializer::SceneUserDataSerializer(World* world) : world(world)
{
}

void SceneUserDataSerializer::OnCreateNode(ISceneNode*)
{
}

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
        scene->setShadowColor(toColor(userData->getAttributeAsColorf("ShadowColor")));
    }
    readMapValues(userData);
    readSpawnPositions(userData);
}

// Without a current map the values are read and dropped.
void SceneUserDataSerializer::readMapValues(io::IAttributes* userData)
{
    Map* map = world->getMap();
    if (userData->existsAttribute("WeatherType"))
    {
        found("WeatherType");
        s32 weather = weatherFromName(userData->getAttributeAsString("WeatherType"));
        if (map)
            map->setWeather(weather);
    }
    if (userData->existsAttribute("DustColor"))
    {
        found("DustColor");
        video::SColor dust = toColor(userData->getAttributeAsColorf("DustColor"));
        if (map)
            map->setDustColor(dust);
    }
    if (userData->existsAttribute("CameraPosition"))
    {
        found("CameraPosition");
        core::vector3df position = userData->getAttributeAsVector3d("CameraPosition");
        if (map)
            map->setCameraPosition(position);
    }
    if (userData->existsAttribute("CameraTarget"))
    {
        found("CameraTarget");
        core::vector3df target = userData->getAttributeAsVector3d("CameraTarget");
        if (map)
            map->setCameraTarget(target);
    }
    if (userData->existsAttribute("AmbientSound"))
    {
        found("AmbientSound");
        core::stringc sound = userData->getAttributeAsString("AmbientSound");
        if (map)
            map->setAmbientSound(sound);
    }
    if (userData->existsAttribute("WindDirection"))
    {
        found("WindDirection");
        core::vector3df wind = userData->getAttributeAsVector3d("WindDirection");
        if (map)
            map->setWindDirection(wind); // normalised there; a zero vector stays zero
    }
    if (userData->existsAttribute("WindStrength"))
    {
        found("WindStrength");
        f32 strength = userData->getAttributeAsFloat("WindStrength");
        if (map)
            map->setWindStrength(strength);
    }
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
            world->addSpawnPosition(spawn);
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
    for (const SpawnPosition& spawn : world->getSpawnPositions())
    {
        core::stringc key = spawnKey(spawn.team, ++writtenPerTeam[spawn.team]);
        userData->addVector3d(key.c_str(), spawn.position);
        added(key.c_str());
    }
}

} // namespace irr::scene
