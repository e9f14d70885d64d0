/*
 * Defines the two process-wide engine pointers, null until set.
 */
#include "core/Globals.h"

irr::IrrlichtDevice* gDevice = nullptr;
irr::scene::ISceneManager* gSceneManager = nullptr;
