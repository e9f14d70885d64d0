#pragma once

#include <irrlicht.h>

#include <string>

// A null engine device for the benchmarks, working in the run folder, with the settings
// service pointed at a private file. One per process; never dropped before exit.
irr::IrrlichtDevice* benchDevice();

// An OpenGL window of 1280x720 for a benchmark that draws, working in the run folder, with
// the default settings of that desktop in a private file named after the benchmark. The
// caller drops it; null without an X server.
irr::IrrlichtDevice* openBenchWindow(const std::string& name);

// The largest ".map" file in media/maps (relative to the run folder).
std::string largestGeneratedMap();
