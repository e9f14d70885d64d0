/*
 * Keeps entries and recipes in two parallel lists that grow together, giving an entry without a
 * recipe an empty one. buildRegistry fills one registry by calling each group's register function
 * in a fixed order.
 */
#include "MediaRegistry.h"

namespace mediagen
{

void MediaRegistry::add(const MediaEntry& entry, Recipe recipe)
{
    all.push_back(entry);
    allRecipes.push_back(std::move(recipe));
}

void MediaRegistry::addWithoutRecipe(const MediaEntry& entry)
{
    all.push_back(entry);
    allRecipes.emplace_back();
}

MediaRegistry buildRegistry()
{
    MediaRegistry registry;
    registerGuiTextures(registry);
    registerEffectTextures(registry);
    registerFonts(registry);
    registerSounds(registry);
    registerShaders(registry);
    registerModels(registry);
    registerDesigns(registry);
    registerMaps(registry);
    return registry;
}

} // namespace mediagen
