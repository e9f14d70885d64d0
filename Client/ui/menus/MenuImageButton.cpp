/*
 * Builds caption-less image buttons for the menus. addMenuImageButton creates the button and asks
 * the environment for a new sprite bank under the given name. fillBank then loads the normal
 * texture and the active one, whose path activeImagePath derives, and adds each to the bank as a
 * sprite. The button draws the normal sprite while up or unfocused and the active sprite while
 * down or under the mouse. When the bank name is already taken, the existing bank's sprites 0 and
 * 1 are reused and nothing is loaded again.
 */
#include "ui/menus/MenuImageButton.h"

#include "core/Logger.h"

#include <IGUIButton.h>
#include <IGUIEnvironment.h>
#include <IGUISpriteBank.h>
#include <IVideoDriver.h>

#include <cstdio>
#include <cstring>
#include <string>

// Inserts "_a" before the last ".png" in the path, so "media/textures/menu/btn_back.png" becomes
// "media/textures/menu/btn_back_a.png". A name without ".png" is copied unchanged. snprintf cuts
// the result to bufferSize - 1 characters, and the returned pointer is buffer itself.
const char* activeImagePath(const char* normalImage, char* buffer, unsigned bufferSize)
{
    std::string path(normalImage);
    const std::string::size_type dot = path.rfind(".png");
    if (dot != std::string::npos)
        path.insert(dot, "_a");
    std::snprintf(buffer, bufferSize, "%s", path.c_str());
    return buffer;
}

namespace
{
// The bank's normal and active sprite indices; -1 for an image that could not be loaded.
void fillBank(irr::gui::IGUIEnvironment* environment, irr::gui::IGUISpriteBank* bank, const char* normalImage,
              bool singleImage, irr::s32& normal, irr::s32& active)
{
    irr::video::IVideoDriver* driver = environment->getVideoDriver();
    char activePath[512];
    irr::video::ITexture* normalTexture = driver->getTexture(normalImage);
    // With singleImage the active state uses the normal texture, and no "_a" file is looked up.
    irr::video::ITexture* activeTexture =
        singleImage ? normalTexture : driver->getTexture(activeImagePath(normalImage, activePath, sizeof activePath));
    if (!normalTexture || !activeTexture)
        Logger::getInstance().logf(1, "Missing button image for %s", normalImage);
    // The normal sprite is added before the active one. When both textures load into a new bank,
    // they become sprites 0 and 1, which is the layout the reuse branch below relies on.
    normal = normalTexture ? bank->addTextureAsSprite(normalTexture) : -1;
    active = activeTexture ? bank->addTextureAsSprite(activeTexture) : -1;
}
} // namespace

irr::gui::IGUIButton* addMenuImageButton(irr::gui::IGUIEnvironment* environment, irr::gui::IGUIElement* parent,
                                         const irr::core::recti& rectangle, irr::s32 id, const char* bankName,
                                         const char* normalImage, bool singleImage)
{
    irr::gui::IGUIButton* button = environment->addButton(rectangle, parent, id);
    if (!button)
        return nullptr;
    button->setDrawBorder(false);
    irr::s32 normal = -1;
    irr::s32 active = -1;
    // This call fails when the name is already registered in the environment; that failure is what
    // sends control to the reuse branch.
    irr::gui::IGUISpriteBank* bank = environment->addEmptySpriteBank(bankName);
    if (bank)
    {
        fillBank(environment, bank, normalImage, singleImage, normal, active);
    }
    else
    {
        // The name is taken (a second menu of the same GUI): its bank already has the images.
        bank = environment->getSpriteBank(bankName);
        // With fewer than two sprites, both indices stay -1. The button then gets the bank but no
        // image in any state.
        if (bank && bank->getSprites().size() >= 2)
        {
            normal = 0;
            active = 1;
        }
    }
    // Without any bank the button is still returned, borderless and without a caption.
    if (!bank)
        return button;
    const irr::video::SColor white(0xFFFFFFFF);
    button->setSpriteBank(bank);
    // An index of -1, from an image that failed to load, leaves the states that use it blank.
    button->setSprite(irr::gui::EGBS_BUTTON_UP, normal, white, false);
    button->setSprite(irr::gui::EGBS_BUTTON_NOT_FOCUSED, normal, white, false);
    button->setSprite(irr::gui::EGBS_BUTTON_DOWN, active, white, false);
    button->setSprite(irr::gui::EGBS_BUTTON_MOUSE_OVER, active, white, false);
    return button;
}
