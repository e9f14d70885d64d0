#pragma once

#include "scene/CTreeGenerator.h"

#include <irrlicht.h>

#include <string>

// Tree designs written in memory and read by a generator, for the tree tests.
irr::scene::CTreeGenerator* generatorFromText(irr::io::IFileSystem* files, const std::string& design);

// A trunk of one level: a single tapered segment `length` high, with or without one leaf.
std::string trunkDesign(float length, bool withLeaf = false);

// Seed 1234 of this design was worked out by hand: 2 children, 9 leaves, 42 vertices,
// 108 indices, and the first ring vertex at (1.0127743, 0, 0).
extern const char* const kGoldenDesign;
