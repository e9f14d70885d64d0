#pragma once

#include "core/EngineRef.h"
#include "scene/VegetationGroup.h"
#include "world/PlantedVegetation.h"
#include "world/VegetationPatch.h"

#include <irrlicht.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// The vegetation catalogue (groups of plant kinds keyed by their colour in a map's
// vegetation map image) and the placement of a map's vegetation from that image or from a
// map's vegetation cache. Each planted (patch, group) pair becomes one patch node in the
// scene. The World's MapScene owns one for the World's whole life; the catalogue borrows
// meshes and textures from the device's caches, so it must be preloaded again whenever the
// device is replaced.
// Main thread only.
class VegetationLoader
{
public:
    using PatchTable = std::vector<std::unique_ptr<VegetationPatch>>; // empty slots are null

    // The definitions the World reads, and a device restart reads again on the new device.
    static constexpr const char* kDefinitionsPath = "./media/vegetation.xml";

    // Reads the catalogue at once through the device (none: the catalogue stays empty).
    VegetationLoader(irr::IrrlichtDevice* device, const irr::io::path& path);
    virtual ~VegetationLoader();
    VegetationLoader(const VegetationLoader&) = delete;
    VegetationLoader& operator=(const VegetationLoader&) = delete;

    // Replaces the catalogue with the definitions file's groups and entries.
    void preload(const irr::io::path& path);
    // Empties the catalogue and lets go of the terrain and its image.
    void clear();

    // Reads a map's vegetation cache, thinned by the quality, and makes the patch nodes.
    void loadFromXml(const irr::io::path& path);
    // Writes the planted patches to "vegetation.xml" in the working directory.
    void writeCache(const PatchTable& patches) const;

    // Plants the image's groups over the terrain, makes the patch nodes and writes the
    // cache. Nothing without both; the image stays the caller's.
    void loadFromImage(irr::video::IImage* image, irr::scene::ITerrainSceneNode* terrainNode);
    // The last planting kept under the key (see PlantedVegetation) is put back in the
    // scene: true. False when none was kept under it: the caller plants.
    bool replant(const std::string& key);
    // Keeps the nodes the last reading or planting made, under the key (empty: keeps none).
    void keepPlanting(const std::string& key);
    void forgetPlanting() { planted.forget(); }
    const PlantedVegetation& getPlanted() const { return planted; }

    // Turns the cell reference points of each of the patch's groups into instances.
    void plantPatch(VegetationPatch& patch);
    // The unit normal of the terrain triangle under the point; (0, 0, 0) on a miss.
    irr::core::vector3df getTerrainNormal(const irr::core::vector3df& point) const;
    // The terrain texture's colour under the point.
    irr::video::SColor getGroundColor(const irr::core::vector3df& point) const;

    const VegetationGroup* findGroup(irr::u32 color) const;
    const std::map<irr::u32, std::unique_ptr<VegetationGroup>>& getGroups() const { return groups; }
    irr::video::IImage* getTerrainImage() const { return terrainImage.get(); }
    irr::scene::ITerrainSceneNode* getTerrain() const { return terrain; }
    // The ground texture the colours come from (tests; loadFromImage copies the terrain's).
    void setTerrainImage(irr::video::IImage* image) { terrainImage = shareRef(image); }

    // A device restart: the catalogue is read again on the new device, since its entries
    // borrowed the old device's meshes and textures.
    void moveToDevice(irr::IrrlichtDevice* newDevice);

    irr::s32 quality = 0; // 0 none, 1..3 denser; written by the World before each map
    irr::s32 patchSize = 35; // world units; written by the World before each map
    irr::f32 cellSizeX = 0.f;
    irr::f32 cellSizeZ = 0.f;

private:
    irr::IrrlichtDevice* getDevice() const;
    void readGroup(irr::io::IXMLReader& reader);
    void readEntry(irr::io::IXMLReader& reader, const irr::core::stringc& prefix);
    irr::scene::IAnimatedMesh* loadBatchableMesh(const irr::io::path& file) const;
    bool copyTerrainTexture();
    PatchTable gatherCells(irr::video::IImage& image, irr::s32 nx, irr::s32 nz) const;
    void plantCandidate(VegetationPatch& patch, size_t index, irr::f32 x, irr::f32 z,
                        std::vector<irr::core::vector3df>& planted) const;
    int makeNodes(const VegetationPatch& patch);
    bool keepByQuality() const;

    irr::IrrlichtDevice* device;
    irr::scene::ITerrainSceneNode* terrain = nullptr; // borrowed while placing from an image
    EngineRef<irr::video::IImage> terrainImage;
    irr::core::aabbox3df terrainBox;
    irr::video::SColor fallbackGroundColor{255, 255, 255, 255}; // when the texture cannot be copied
    std::map<irr::u32, std::unique_ptr<VegetationGroup>> groups;
    // Groups whose key was taken already: their entries are read but never planted.
    std::vector<std::unique_ptr<VegetationGroup>> shadowedGroups;
    VegetationGroup* currentGroup = nullptr;
    std::vector<EngineRef<irr::scene::ISceneNode>> lastMade; // by the last reading or planting
    PlantedVegetation planted; // borrows the groups: forgotten before they go
};
