// The hangar filters its surfaces as the match does: anisotropically when the player asked
// for it, except on a CPU renderer, where the workshop took the best part of a second for
// each frame and answered no key for minutes on a busy machine.
#include "WorkshopFixture.h"

#include "core/RendererName.h"
#include "core/ScopedSettings.h"
#include "core/SettingsSchema.h"
#include "scene/SceneWalk.h"
#include "ui/menus/Menu.h"

#include <gtest/gtest.h>

namespace
{
struct FilteringCase
{
    const char* renderer;
    bool filtered; // with the default settings, which ask for the filter
};

class WorkshopFiltering : public WorkshopFixture, public ::testing::WithParamInterface<FilteringCase>
{
protected:
    // The workshop's scene is built with the View, before any test body runs.
    void SetUp() override
    {
        setRendererNameOverride(GetParam().renderer);
        WorkshopFixture::SetUp();
    }

    void TearDown() override
    {
        setRendererNameOverride(nullptr);
        WorkshopFixture::TearDown();
    }

    // Every material of the hangar's meshes filtered anisotropically or none.
    void expectFiltered(bool filtered)
    {
        irr::core::array<irr::scene::ISceneNode*> nodes;
        irr::scene::collectNodesOfType(hangar().getRootSceneNode(), irr::scene::ESNT_ANY, nodes);
        irr::u32 materials = 0;
        for (irr::u32 i = 0; i < nodes.size(); ++i)
        {
            if (nodes[i]->getType() != irr::scene::ESNT_ANIMATED_MESH && nodes[i]->getType() != irr::scene::ESNT_MESH)
                continue;
            for (irr::u32 m = 0; m < nodes[i]->getMaterialCount(); ++m, ++materials)
                EXPECT_EQ(nodes[i]->getMaterial(m).TextureLayer[0].AnisotropicFilter != 0, filtered)
                    << nodes[i]->getName() << " material " << m;
        }
        EXPECT_GT(materials, 20u) << "the hangar, the carousels and the preview tank";
    }
};

TEST_P(WorkshopFiltering, HangarAndPartsFilterAsTheMatchDoes)
{
    showWorkshop();
    expectFiltered(GetParam().filtered);
}

// The hangar is built at the first visit; the setting is read at every visit, so that a
// change in the options between two visits applies (never on a CPU renderer).
TEST_P(WorkshopFiltering, AnOptionsChangeBetweenVisitsAppliesAtTheNextVisit)
{
    for (const bool setting : {true, false, true})
    {
        SCOPED_TRACE(setting ? "filter asked for" : "filter turned off");
        {
            ScopedSettings settings;
            ASSERT_TRUE(settings);
            setValueAsBool(*settings, Setting::kAnisotropicFiltering, setting);
            settings->save();
        }
        showWorkshop();
        expectFiltered(setting && GetParam().filtered);
        view.getMenu()->showMenu(kMenuInGame);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, WorkshopFiltering,
                         ::testing::Values(FilteringCase{"llvmpipe (LLVM 15.0.6, 256 bits)", false},
                                           FilteringCase{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6)", true}));

} // namespace
