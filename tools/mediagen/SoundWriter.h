#pragma once

#include "Synth.h"

#include <string>

namespace mediagen
{

// Writes a mono sound through libsndfile, the format chosen by the extension: .wav (PCM
// 16-bit), .ogg (Vorbis) or .mp3 (MPEG layer III, constant bit rate, no tags). The Ogg
// stream's serial number, random in libsndfile, is rewritten to a fixed value so that
// runs give the same bytes. Throws std::runtime_error on failure.
void writeSound(const std::string& path, const Synth& sound);

} // namespace mediagen
