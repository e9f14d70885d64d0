#pragma once

#include "core/OncePerName.h"

#include <IMeshLoader.h>

#include <optional>
#include <string>

namespace irr
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
class ISceneManager;
} // namespace scene
} // namespace irr

// The gate every B3D mesh passes before the engine's B3D reader sees it: a mesh of a map's
// archive, or of the media tree. Registered last, this loader is asked first for a ".b3d";
// it reads the whole file with B3dCheck and follows each texture the mesh names the way the
// engine's reader will (the name itself, then the mesh's own folder with the name's last
// part, then that last part alone; the first that exists is opened), holding the names to
// the map name rule and what they lead to to the map's archive and the media tree
// (MapFileLookup). A mesh that passes goes on to the engine's reader; one that fails is
// left out: the scene gets an empty mesh in its place (never nothing, which would send the
// bytes on to the engine's reader) and one log line per file.
class CheckedMeshLoader : public irr::scene::IMeshLoader
{
public:
    // Registers the gate with the scene manager, once, after the engine's own loaders.
    static CheckedMeshLoader* installOn(irr::scene::ISceneManager* sceneManager);

    // A new map is read: each of its refused files gets its line again.
    void forgetReportedFiles() { reported = OncePerName(); }

    // Why the mesh, read from a file of that name, must not reach the engine's reader.
    static std::optional<std::string> findProblem(const std::string& bytes, const std::string& fileName,
                                                  irr::io::IFileSystem& files);

    bool isALoadableFileExtension(const irr::io::path& filename) const override;
    irr::scene::IAnimatedMesh* createMesh(irr::io::IReadFile* file) override;

private:
    explicit CheckedMeshLoader(irr::scene::ISceneManager* sceneManager);
    irr::scene::IMeshLoader* engineReader() const;
    irr::scene::IAnimatedMesh* refuse(const irr::io::IReadFile& file, const std::string& why);

    irr::scene::ISceneManager* sceneManager; // not grabbed: the scene manager holds this loader
    OncePerName reported;
};
