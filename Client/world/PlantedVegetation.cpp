#include "world/PlantedVegetation.h"

void PlantedVegetation::keep(const std::string& plantingKey, std::vector<EngineRef<irr::scene::ISceneNode>> planted)
{
    forget();
    if (plantingKey.empty())
        return;
    key = plantingKey;
    nodes = std::move(planted);
}

int PlantedVegetation::restore(const std::string& plantingKey, irr::scene::ISceneNode* root) const
{
    if (plantingKey.empty() || plantingKey != key || !root)
        return 0;
    // A node still standing in a scene (a join of the same map without a clear) moves over.
    for (const EngineRef<irr::scene::ISceneNode>& node : nodes)
        root->addChild(node.get());
    return static_cast<int>(nodes.size());
}

void PlantedVegetation::forget()
{
    key.clear();
    nodes.clear();
}
