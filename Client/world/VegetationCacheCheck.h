#pragma once

#include <cstddef>
#include <optional>
#include <string>

// Checks a map's vegetation cache ("vegetation.xml" beside its scene) before the engine's
// XML reader sees it: that reader runs past its buffer on malformed text (a quote or a tag
// that never closes), and a map archive's cache is a player's file. The cache's attributes
// run together (c="1 2 3"n="..."), which the engine's reader takes and XML does not, so the
// check reads it with a blank after each closing quote that a name follows, and its patches
// under one root; the rest is SceneXmlCheck's.
class VegetationCacheCheck
{
public:
    // Far above any cache a map needs (the generated ones are a few hundred kilobytes).
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    // Why the cache's bytes must not reach the engine's reader; nothing when they may.
    static std::optional<std::string> findProblem(const std::string& bytes);
};
