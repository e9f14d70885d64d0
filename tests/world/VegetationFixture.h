#pragma once

#include "support/NullDeviceFixture.h"
#include "support/TempDir.h"
#include "world/VegetationLoader.h"

#include <memory>
#include <string>

// A null device working in a fresh directory, with a one-triangle model "tuft.obj" and
// helpers to write a catalogue, make a small terrain and count what was planted.
class VegetationFixture : public NullDeviceFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the text as "plants.xml" and makes a loader from it.
    std::unique_ptr<VegetationLoader> loaderFor(const std::string& xml);
    // One group of key colour 0 255 0 growing tuft.obj.
    static std::string oneGroup(int density, bool groundColor);

    // A terrain over 65x65 height samples spanning `extent` units along X and Z, flat at
    // height 0 but for a bump in the corner at the origin (so the box has a height), with
    // its triangle selector.
    irr::scene::ITerrainSceneNode* makeTerrain(irr::f32 extent);
    // A vegetation map of the size, all transparent, with the given pixels set.
    irr::video::IImage* makeImage(irr::u32 width, irr::u32 height);

    irr::u32 countPatchNodes() const;
    // The plants of all patch nodes (one triangle each).
    irr::u32 countPlants() const;
    // Lines of the written cache that start with the text.
    static int countCacheLines(const std::string& start);

    std::unique_ptr<TempDir> dir;
    std::vector<EngineRef<irr::video::IImage>> images;
};
