#pragma once

#include <irrlicht.h>

#include <string>

// A null engine device for the benchmarks, working in the run folder, with the settings
// service pointed at a private file. One per process; never dropped before exit.
irr::IrrlichtDevice* benchDevice();

// The largest ".map" file in media/maps (relative to the run folder).
std::string largestGeneratedMap();
