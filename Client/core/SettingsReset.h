#pragma once

// The options menus' Default: every section of "client.ini" becomes the built-in defaults,
// except [authentication] (the stored login) and [tank] (the last tank built), which stay.
// Written through the open settings document, so a reader holding it open sees the same
// values and cannot later write the old ones back. Returns false when nothing was written.
bool resetSettingsToDefaults();
