#pragma once

#include "OpenGlViewFixture.h"

#include "ui/menus/Menu.h"

// The View on OpenGL with the menus put away, so that the scene shows. A test builds what it
// looks at in setUpScene().
class OpenGlSceneFixture : public OpenGlViewFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenGlViewFixture::SetUp());
        view->getMenu()->hideMenu();
        setUpScene();
    }
    virtual void setUpScene() {}

    // The camera at the origin looking along +z, where the tests put what they draw.
    void lookAlongZ()
    {
        view->getCamera()->setPosition(irr::core::vector3df(0.f, 0.f, 0.f));
        view->getCamera()->setTarget(irr::core::vector3df(0.f, 0.f, 100.f));
    }
};
