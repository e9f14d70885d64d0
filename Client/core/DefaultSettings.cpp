#include "core/DefaultSettings.h"

#include "core/CIrrIniStub.h"

#include <string>

namespace
{
struct DefaultKey
{
    const char* name;
    const char* value;
};

void addSection(irr::io::IrrIni* document, const char* section, std::initializer_list<DefaultKey> keys)
{
    document->addSection(section);
    for (const DefaultKey& key : keys)
        document->setValue(section, key.name, key.value);
}
} // namespace

irr::io::IrrIni* createDefaultSettingsDocument(const DesktopMode& desktop)
{
    irr::io::IrrIni* document = new irr::io::CIrrIniStub();
    std::string width = std::to_string(desktop.width);
    std::string height = std::to_string(desktop.height);
    std::string depth = std::to_string(desktop.depth);

    addSection(document, "device",
               {{"driver", "EDT_DIRECT3D9"}, {"resolution_width", width.c_str()},
                {"resolution_height", height.c_str()}, {"bits", depth.c_str()}, {"fullscreen", "true"},
                {"stencil", "false"}, {"vsync", "true"}, {"antialias", "0"}});
    addSection(document, "video",
               {{"water_reflection", "false"}, {"anisotropic_filtering", "true"}, {"postprocess_effects", "true"},
                {"decal_level", "1"}, {"particle_effects_level", "1"}, {"tree_medium_detail_distance", "150"},
                {"tree_high_detail_distance", "10"}, {"vegetation_LOD", "1"}});
    addSection(document, "audio",
               {{"device", "0"}, {"master_volume", "100"}, {"music_volume", "50"}, {"sound_volume", "100"}});
    addSection(document, "controls",
               {{"move_forward", "W"},      {"move_backward", "S"},     {"move_left", "A"},
                {"move_right", "D"},        {"brake", "SPACE"},         {"reload", "R"},
                {"shoot_primary", "MOUSE_L"}, {"shoot_secondary", "MOUSE_R"}, {"stats", "TAB"},
                {"use_kit", "F"},           {"change_camera", "C"},     {"change_tank", "F1"},
                {"textarea_size", "F3"},    {"damage_box", "F4"},       {"screenshot", "F10"},
                {"toggle_hud", "F12"},      {"chat", "T"},              {"team_chat", "Y"},
                {"invert_mouse", "false"}});
    addSection(document, "tank",
               {{"armor", "0"}, {"platform", "0"}, {"turret", "0"}, {"primary_weapon", "0"},
                {"secondary_weapon", "0"}, {"kit", "0"}, {"camouflage", "0"}});
    addSection(document, "authentication", {{"username", ""}, {"password", ""}});
    return document;
}
