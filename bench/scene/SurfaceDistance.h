#pragma once

#include <vector>

// Distance of a simplified surface from the original one: points sampled evenly (by area)
// on the simplified triangles, plus its vertices, each measured to the nearest point of
// the original triangles, found through a uniform grid over the original's x-z extent.
// Results are divided by the original's bounding-box diagonal.
struct SurfaceDistance
{
    double mean = 0.0;
    double max = 0.0;
};

SurfaceDistance measureSurfaceDistance(const std::vector<float>& originalPositions,
                                       const std::vector<unsigned>& originalIndices,
                                       const std::vector<float>& simplifiedPositions,
                                       const std::vector<unsigned>& simplifiedIndices, int samples);
