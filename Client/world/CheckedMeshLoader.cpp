/*
 * Puts a checking loader in front of the engine's B3D reader. installOn registers one gate per
 * scene manager. For each .b3d it is asked for, createMesh reads the whole file and runs
 * findProblem: B3dCheck on the structure first, then each listed texture's name and the places it
 * may be opened from. Only a file that passes is rewound and handed to the engine's reader. Every
 * failure ends in refuse, which logs once per file name and returns an empty mesh.
 */
#include "world/CheckedMeshLoader.h"

#include "core/EngineRef.h"
#include "core/Logger.h"
#include "world/B3dCheck.h"
#include "world/MapFileLookup.h"
#include "world/MapNameRule.h"

#include <IFileSystem.h>
#include <IReadFile.h>
#include <ISceneManager.h>
#include <SAnimatedMesh.h>
#include <SMesh.h>

#include <vector>

namespace
{
constexpr const char* kExtension = "b3d";

// Where the engine's B3D reader looks for a texture the mesh names, in its order; it opens
// the first that exists, and the last one whether or not it does.
std::vector<std::string> placesOf(const std::string& texture, const std::string& meshFile, irr::io::IFileSystem& files)
{
    // For texture "tex/a.png" named by "maps/x/m.b3d", the places are "tex/a.png", "maps/x/a.png"
    // and "a.png".
    const std::string lastPart = files.getFileBasename(texture.c_str()).c_str();
    return {texture, std::string(files.getFileDir(meshFile.c_str()).c_str()) + "/" + lastPart, lastPart};
}

// Where the texture leads, and why it must not be opened.
std::optional<std::string> textureProblem(const std::string& texture, const std::string& meshFile,
                                          irr::io::IFileSystem& files)
{
    if (std::optional<std::string> problem = MapNameRule::findProblem(texture, MapFileKind::Image))
        return "it names " + *problem;
    const MapFileLookup lookup = MapFileLookup::ofMounted(files);
    // A place with a problem refuses the mesh. The first place that exists ends the search, as the
    // reader stops there, so later places are not judged.
    for (const std::string& place : placesOf(texture, meshFile, files))
    {
        const MapFileLookup::Found found = lookup.find(place);
        if (found.problem)
            return "its texture '" + texture + "' " + *found.problem;
        if (found.place != MapFileLookup::Place::Nowhere)
            return std::nullopt;
    }
    return std::nullopt;
}

std::string readWhole(irr::io::IReadFile& file)
{
    std::string bytes;
    // An empty or unseekable file gives empty bytes, which B3dCheck then judges.
    if (file.getSize() <= 0 || !file.seek(0))
        return bytes;
    bytes.resize(std::size_t(file.getSize()));
    const irr::s32 got = file.read(&bytes[0], irr::u32(bytes.size()));
    // A failed read (negative count) leaves no bytes; a short read keeps only what arrived.
    bytes.resize(got > 0 ? std::size_t(got) : 0);
    return bytes;
}
} // namespace

CheckedMeshLoader::CheckedMeshLoader(irr::scene::ISceneManager* sceneManager) : sceneManager(sceneManager) {}

CheckedMeshLoader* CheckedMeshLoader::installOn(irr::scene::ISceneManager* sceneManager)
{
    if (!sceneManager)
        return nullptr;
    // A second install returns the loader already registered, so the gate is never added twice.
    for (irr::u32 i = 0; i < sceneManager->getMeshLoaderCount(); ++i)
        if (auto* installed = dynamic_cast<CheckedMeshLoader*>(sceneManager->getMeshLoader(i)))
            return installed;
    // The scene manager takes its own reference when it adds the loader; the local one ends with
    // this scope.
    EngineRef<CheckedMeshLoader> gate = adoptRef(new CheckedMeshLoader(sceneManager));
    sceneManager->addExternalMeshLoader(gate.get());
    return gate.get();
}

std::optional<std::string> CheckedMeshLoader::findProblem(const std::string& bytes, const std::string& fileName,
                                                          irr::io::IFileSystem& files)
{
    std::vector<std::string> textures;
    // Textures are followed only once the structure passed, and the first problem found is the one
    // reported.
    if (std::optional<std::string> problem = B3dCheck::findProblem(bytes, &textures))
        return problem;
    for (const std::string& texture : textures)
        if (std::optional<std::string> problem = textureProblem(texture, fileName, files))
            return problem;
    return std::nullopt;
}

bool CheckedMeshLoader::isALoadableFileExtension(const irr::io::path& filename) const
{
    return MapNameRule::extensionOf(filename.c_str()) == kExtension;
}

irr::scene::IAnimatedMesh* CheckedMeshLoader::createMesh(irr::io::IReadFile* file)
{
    if (!file)
        return nullptr;
    const std::string bytes = readWhole(*file);
    if (std::optional<std::string> problem =
            findProblem(bytes, file->getFileName().c_str(), *sceneManager->getFileSystem()))
        return refuse(*file, *problem);
    irr::scene::IMeshLoader* reader = engineReader();
    // readWhole left the position at the end; the engine's reader must start at byte 0.
    if (!reader || !file->seek(0))
        return refuse(*file, "no reader for it");
    irr::scene::IAnimatedMesh* mesh = reader->createMesh(file);
    // A null from the engine's reader is replaced too, so the scene never gets nothing for a file
    // this loader took.
    return mesh ? mesh : refuse(*file, "its reader could not read it");
}

// The engine's own B3D reader: the first other loader that takes the extension.
irr::scene::IMeshLoader* CheckedMeshLoader::engineReader() const
{
    const irr::io::path name = "mesh.b3d";
    for (irr::u32 i = 0; i < sceneManager->getMeshLoaderCount(); ++i)
    {
        irr::scene::IMeshLoader* loader = sceneManager->getMeshLoader(i);
        // Skipping every CheckedMeshLoader keeps the gate from handing the file back to itself.
        if (loader && !dynamic_cast<CheckedMeshLoader*>(loader) && loader->isALoadableFileExtension(name))
            return loader;
    }
    return nullptr;
}

irr::scene::IAnimatedMesh* CheckedMeshLoader::refuse(const irr::io::IReadFile& file, const std::string& why)
{
    const std::string name = file.getFileName().c_str();
    // Later refusals of the same name stay silent until forgetReportedFiles.
    if (reported.first(name))
        Logger::getInstance().logf(1, "Refused the mesh '%s': %s; it is left out", name.c_str(), why.c_str());
    // SAnimatedMesh holds its own reference on the empty mesh; the placeholder's single reference
    // passes to the caller.
    EngineRef<irr::scene::SMesh> empty = adoptRef(new irr::scene::SMesh());
    irr::scene::SAnimatedMesh* placeholder = new irr::scene::SAnimatedMesh(empty.get());
    placeholder->recalculateBoundingBox();
    return placeholder;
}
