/*
 * Builds tree generators from design text held in memory. The text is wrapped as a read file, an
 * XML reader is made over it, and the reader is handed to a new generator, which the caller
 * receives and must drop. The file and reader are released before returning. trunkDesign writes
 * the smallest growable design, and kGoldenDesign adds ranges, a child branch and leaves over two
 * levels.
 */
#include "TreeDesignFixtures.h"

#include <sstream>

irr::scene::CTreeGenerator* generatorFromText(irr::io::IFileSystem* files, const std::string& design)
{
    auto* generator = new irr::scene::CTreeGenerator();
    irr::io::IReadFile* file =
        files->createMemoryReadFile(const_cast<char*>(design.data()), irr::s32(design.size()), "design.xml");
    irr::io::IXMLReader* reader = files->createXMLReader(file);
    generator->loadFromXml(reader);
    // The generator is returned with its reference, whatever the reader held.
    if (reader)
        reader->drop();
    file->drop();
    return generator;
}

std::string trunkDesign(float length, bool withLeaf)
{
    std::ostringstream out;
    // The length goes out in the stream's default float format; the optional leaf element sits
    // inside the branch, before its end tag.
    out << "<tree><branch id=\"1\"><length value=\"" << length << "\" /><radius value=\"1\" />";
    if (withLeaf)
        out << "<leaf><width value=\"2\" /><height value=\"4\" /><roll value=\"0\" /></leaf>";
    out << "</branch><root ref=\"1\" levels=\"1\" /></tree>";
    return out.str();
}

const char* const kGoldenDesign = R"(<?xml version="1.0"?>
<tree>
  <branch id="1">
    <length min="8" max="12" /><radius min="0.5" max="1.5" /><radiusEnd value="0.5" />
    <child ref="2"><count min="1" max="3" /><position min="0.2" max="1" /><pitch value="40" /></child>
  </branch>
  <branch id="2">
    <length value="4" /><radius value="0.3" />
    <leaf><count min="2" max="6" /><width value="1" /><height value="2" /></leaf>
  </branch>
  <root ref="1" levels="2" />
</tree>
)";
