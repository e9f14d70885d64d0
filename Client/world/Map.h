#pragma once

#include <SColor.h>
#include <irrString.h>
#include <irrTypes.h>
#include <vector3d.h>

// The current map: what the map status message announced, its match timer, and the values
// the map scene's user data supplies while the scene loads.
class Map
{
public:
    enum Weather : irr::s32
    {
        CLEAR = 0,
        RAIN = 1,
        SNOW = 2,
        DESERT_WIND = 3,
        THUNDERSTORM = 4
    };

    Map(const irr::core::stringc& name, const irr::core::stringc& filePath, irr::s32 timeLimitSec,
        irr::s32 maxPlayers, bool timerRunning);
    virtual ~Map() = default;

    const irr::core::stringc& getName() const { return name; }
    irr::core::stringc getFileName() const { return filePath; }
    // Directory of the scene file inside the map archive, set while the map loads.
    irr::core::stringc getScenePath() const { return sceneDirectory; }
    void setScenePath(const irr::core::stringc& directory) { sceneDirectory = directory; }
    const irr::core::stringc& getHash() const { return hash; }
    void setHash(const irr::core::stringc& md5Hex) { hash = md5Hex; }

    irr::s32 getTimeLimit() const { return timeLimitSec; }
    void setTimeLimit(irr::s32 seconds) { timeLimitSec = seconds; }
    irr::s32 getMaxPlayers() const { return maxPlayers; }

    // Match timer: the match time now is the match time at the timer start plus the seconds
    // since the timer start.
    irr::u32 getTimerStart() const { return timerStartSec; }
    void setTimerStart(irr::u32 timeSec) { timerStartSec = timeSec; }
    irr::s32 getMatchTimeAtTimerStart() const { return matchTimeAtStartSec; }
    void setMatchTimeAtTimerStart(irr::s32 seconds) { matchTimeAtStartSec = seconds; }
    bool isTimerRunning() const { return timerRunning; }
    void setTimerRunning(bool running) { timerRunning = running; }
    irr::s32 getMatchTime(irr::u32 nowSec) const;
    // What the score table shows after "Time Left: ": the whole time limit while the timer
    // is not running, else what is left of it, never below 0.
    irr::s32 getTimeLeft(irr::u32 nowSec) const;

    const irr::core::vector3df& getCameraPosition() const { return cameraPosition; }
    void setCameraPosition(const irr::core::vector3df& position) { cameraPosition = position; }
    const irr::core::vector3df& getCameraTarget() const { return cameraTarget; }
    void setCameraTarget(const irr::core::vector3df& target) { cameraTarget = target; }
    irr::core::stringc getAmbientSound() const { return ambientSound; }
    void setAmbientSound(const irr::core::stringc& soundName) { ambientSound = soundName; }
    irr::s32 getWeather() const { return weather; }
    void setWeather(irr::s32 value) { weather = value; }
    irr::video::SColor getDustColor() const { return dustColor; }
    void setDustColor(irr::video::SColor color) { dustColor = color; }
    const irr::core::vector3df& getWindDirection() const { return windDirection; }
    // Stored normalised; a zero vector stays zero.
    void setWindDirection(const irr::core::vector3df& direction);
    irr::f32 getWindStrength() const { return windStrength; }
    void setWindStrength(irr::f32 strength) { windStrength = strength; }

private:
    irr::core::stringc name;
    irr::core::stringc filePath;
    irr::core::stringc sceneDirectory;
    irr::core::stringc hash;
    irr::s32 timeLimitSec;
    irr::core::vector3df cameraPosition;
    irr::core::vector3df cameraTarget;
    irr::s32 maxPlayers;
    irr::u32 timerStartSec = 0;
    irr::s32 matchTimeAtStartSec = 0;
    bool timerRunning;
    irr::core::stringc ambientSound;
    irr::s32 weather = CLEAR;
    irr::video::SColor dustColor{0};
    irr::core::vector3df windDirection;
    irr::f32 windStrength = 0.0f;
};
