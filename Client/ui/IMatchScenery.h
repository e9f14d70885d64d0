#pragma once

#include <irrTypes.h>

// The match's surroundings on screen: the frame drawn at once while a map loads, weather,
// shader materials, night vision and the fader.
class IMatchScenery
{
public:
    virtual ~IMatchScenery() = default;
    // Draws one whole frame now: the loading screen stays up during a long load. Never
    // restarts the device (a restart waits for the end of the frame loop's frame).
    virtual void render() = 0;
    // Water volume, sun, rain or snow of the current map.
    virtual void addWeatherEffect() = 0;
    // Normal-map materials get the bump shader: of the match's scene, of the workshop's.
    virtual void fixSceneBumpMaps() = 0;
    virtual void fixWorkshopBumpMaps() = 0;
    // The wind materials for vegetation and trees.
    virtual void applyWindShader() = 0;
    virtual void setNightVision(bool on) = 0;
    virtual bool isNightVisionOn() const = 0;
    // The screen comes out of black over the given milliseconds.
    virtual void fadeIn(irr::u32 durationMs) = 0;
    // The screenshot key: the next frame drawn is written to a file.
    virtual void takeScreenshot() = 0;
};

// Stands in while no view is built: nothing is drawn.
class NoMatchScenery final : public IMatchScenery
{
public:
    void render() override {}
    void addWeatherEffect() override {}
    void fixSceneBumpMaps() override {}
    void fixWorkshopBumpMaps() override {}
    void applyWindShader() override {}
    void setNightVision(bool) override {}
    bool isNightVisionOn() const override { return false; }
    void fadeIn(irr::u32) override {}
    void takeScreenshot() override {}
};
