#pragma once

class CameraDirector;
class VegetationShaderCallback;
class Weather;
struct VideoDetail;

// What the effects read of the rest of the View: the camera they judge distances from, the
// water volume, the detail settings and the wind clock the tank pass advances. All are
// parts of the View, which outlive its effects.
struct EffectSurroundings
{
    const CameraDirector& cameras;
    const Weather& weather;
    const VideoDetail& detail;
    VegetationShaderCallback& wind;
};
