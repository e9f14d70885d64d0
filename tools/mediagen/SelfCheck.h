#pragma once

#include "MediaRegistry.h"

#include <string>
#include <vector>

namespace mediagen
{

// Reads every generated entry back through the engine (images, fonts, meshes and their
// joints) or libsndfile (sounds), so a broken recipe fails the build and not a later test.
// Returns one line per problem; empty when everything loads.
std::vector<std::string> checkGeneratedFiles(const GenContext& context, const std::vector<MediaEntry>& entries);

// Writes media/MANIFEST.txt: one "path<TAB>size<TAB>crc32" line per file under media/,
// sorted by path, so tests and tools compare against what this run really wrote.
void writeManifest(const std::string& outRoot);

} // namespace mediagen
