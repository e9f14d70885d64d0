#pragma once

#include <EDriverTypes.h>
#include <irrTypes.h>

#include <cstddef>

namespace irr
{
namespace io
{
class IrrIni;
}
} // namespace irr

// Every section and key of the settings file "client.ini", with its default, in file order:
// the one place where the program names a setting. The default document is generated from
// this table, so a fresh file and the repair know every key, and code names a key only as a
// Setting, so no reader can ask for a key that the table (and so the defaults) lacks.

inline constexpr const char* kDeviceSection = "device";
inline constexpr const char* kVideoSection = "video";
inline constexpr const char* kAudioSection = "audio";
inline constexpr const char* kControlsSection = "controls";
inline constexpr const char* kTankSection = "tank";
inline constexpr const char* kAuthenticationSection = "authentication";

// One value per row of kSettingsSchema, in the same order.
enum class Setting : std::size_t
{
    // device: the engine device
    kDriver,
    kResolutionWidth,
    kResolutionHeight,
    kBits,
    kFullscreen,
    kStencil,
    kVsync,
    kAntialias,
    // video: effects
    kWaterReflection,
    kAnisotropicFiltering,
    kPostprocessEffects,
    kDecalLevel,
    kParticleEffectsLevel,
    kTreeMediumDetailDistance,
    kTreeHighDetailDistance,
    kTreeDetailDistance,
    kVegetationLod,
    // audio
    kAudioDevice,
    kMasterVolume,
    kMusicVolume,
    kSoundVolume,
    // controls: key names, and the mouse axis
    kMoveForward,
    kMoveBackward,
    kMoveLeft,
    kMoveRight,
    kBrake,
    kReload,
    kShootPrimary,
    kShootSecondary,
    kStats,
    kUseKit,
    kChangeCamera,
    kChangeTank,
    kTextAreaSize,
    kDamageBox,
    kScreenshot,
    kToggleHud,
    kChat,
    kTeamChat,
    kInvertMouse,
    // tank: the last tank sent, as catalogue indices
    kArmor,
    kPlatform,
    kTurret,
    kPrimaryWeapon,
    kSecondaryWeapon,
    kKit,
    kCamouflage,
    // authentication: the stored account (the password only as its MD5 digest)
    kUserName,
    kPassword,
    kCount
};

// Where a key's default comes from.
enum class SettingDefault
{
    kText, // the row's text
    kDesktopWidth, // the desktop's, known only when the defaults are built
    kDesktopHeight, //
    kDesktopDepth, //
    kNone, // no default: a fresh file lacks the key and the repair does not add it
};

struct SettingDefinition
{
    Setting id;
    const char* section;
    const char* name;
    SettingDefault source;
    const char* text; // the default when source is kText
};

inline constexpr SettingDefinition kSettingsSchema[] = {
    {Setting::kDriver, kDeviceSection, "driver", SettingDefault::kText, "EDT_DIRECT3D9"},
    {Setting::kResolutionWidth, kDeviceSection, "resolution_width", SettingDefault::kDesktopWidth, nullptr},
    {Setting::kResolutionHeight, kDeviceSection, "resolution_height", SettingDefault::kDesktopHeight, nullptr},
    {Setting::kBits, kDeviceSection, "bits", SettingDefault::kDesktopDepth, nullptr},
    {Setting::kFullscreen, kDeviceSection, "fullscreen", SettingDefault::kText, "true"},
    {Setting::kStencil, kDeviceSection, "stencil", SettingDefault::kText, "false"},
    {Setting::kVsync, kDeviceSection, "vsync", SettingDefault::kText, "true"},
    {Setting::kAntialias, kDeviceSection, "antialias", SettingDefault::kText, "0"},

    {Setting::kWaterReflection, kVideoSection, "water_reflection", SettingDefault::kText, "false"},
    {Setting::kAnisotropicFiltering, kVideoSection, "anisotropic_filtering", SettingDefault::kText, "true"},
    {Setting::kPostprocessEffects, kVideoSection, "postprocess_effects", SettingDefault::kText, "true"},
    {Setting::kDecalLevel, kVideoSection, "decal_level", SettingDefault::kText, "1"},
    {Setting::kParticleEffectsLevel, kVideoSection, "particle_effects_level", SettingDefault::kText, "1"},
    // Two keys every client.ini holds, though nothing reads them: files written by other
    // clients carry them too.
    {Setting::kTreeMediumDetailDistance, kVideoSection, "tree_medium_detail_distance", SettingDefault::kText, "150"},
    {Setting::kTreeHighDetailDistance, kVideoSection, "tree_high_detail_distance", SettingDefault::kText, "10"},
    // The distance of the "Low" preset, which the options' list shows selected at first (its
    // second entry, after "Very Low"): nearer trees show their leaves.
    {Setting::kTreeDetailDistance, kVideoSection, "tree_detail_distance", SettingDefault::kText, "50"},
    {Setting::kVegetationLod, kVideoSection, "vegetation_LOD", SettingDefault::kText, "1"},

    {Setting::kAudioDevice, kAudioSection, "device", SettingDefault::kText, "0"},
    {Setting::kMasterVolume, kAudioSection, "master_volume", SettingDefault::kText, "100"},
    {Setting::kMusicVolume, kAudioSection, "music_volume", SettingDefault::kText, "50"},
    {Setting::kSoundVolume, kAudioSection, "sound_volume", SettingDefault::kText, "100"},

    {Setting::kMoveForward, kControlsSection, "move_forward", SettingDefault::kText, "W"},
    {Setting::kMoveBackward, kControlsSection, "move_backward", SettingDefault::kText, "S"},
    {Setting::kMoveLeft, kControlsSection, "move_left", SettingDefault::kText, "A"},
    {Setting::kMoveRight, kControlsSection, "move_right", SettingDefault::kText, "D"},
    {Setting::kBrake, kControlsSection, "brake", SettingDefault::kText, "SPACE"},
    {Setting::kReload, kControlsSection, "reload", SettingDefault::kText, "R"},
    {Setting::kShootPrimary, kControlsSection, "shoot_primary", SettingDefault::kText, "MOUSE_L"},
    {Setting::kShootSecondary, kControlsSection, "shoot_secondary", SettingDefault::kText, "MOUSE_R"},
    {Setting::kStats, kControlsSection, "stats", SettingDefault::kText, "TAB"},
    {Setting::kUseKit, kControlsSection, "use_kit", SettingDefault::kText, "F"},
    {Setting::kChangeCamera, kControlsSection, "change_camera", SettingDefault::kText, "C"},
    {Setting::kChangeTank, kControlsSection, "change_tank", SettingDefault::kText, "F1"},
    {Setting::kTextAreaSize, kControlsSection, "textarea_size", SettingDefault::kText, "F3"},
    {Setting::kDamageBox, kControlsSection, "damage_box", SettingDefault::kText, "F4"},
    {Setting::kScreenshot, kControlsSection, "screenshot", SettingDefault::kText, "F10"},
    {Setting::kToggleHud, kControlsSection, "toggle_hud", SettingDefault::kText, "F12"},
    {Setting::kChat, kControlsSection, "chat", SettingDefault::kText, "T"},
    {Setting::kTeamChat, kControlsSection, "team_chat", SettingDefault::kText, "Y"},
    {Setting::kInvertMouse, kControlsSection, "invert_mouse", SettingDefault::kText, "false"},

    {Setting::kArmor, kTankSection, "armor", SettingDefault::kText, "0"},
    {Setting::kPlatform, kTankSection, "platform", SettingDefault::kText, "0"},
    {Setting::kTurret, kTankSection, "turret", SettingDefault::kText, "0"},
    {Setting::kPrimaryWeapon, kTankSection, "primary_weapon", SettingDefault::kText, "0"},
    {Setting::kSecondaryWeapon, kTankSection, "secondary_weapon", SettingDefault::kText, "0"},
    {Setting::kKit, kTankSection, "kit", SettingDefault::kText, "0"},
    {Setting::kCamouflage, kTankSection, "camouflage", SettingDefault::kText, "0"},

    {Setting::kUserName, kAuthenticationSection, "username", SettingDefault::kText, ""},
    {Setting::kPassword, kAuthenticationSection, "password", SettingDefault::kText, ""},
};

namespace settings_schema_detail
{
constexpr bool sameText(const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
    {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Each row stands at its Setting's index, and each section's rows form one run, so the
// generated document holds every section once, in the order of the table.
constexpr bool isWellFormed()
{
    constexpr std::size_t count = sizeof(kSettingsSchema) / sizeof(kSettingsSchema[0]);
    if (count != static_cast<std::size_t>(Setting::kCount))
        return false;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (static_cast<std::size_t>(kSettingsSchema[i].id) != i)
            return false;
        if ((kSettingsSchema[i].source == SettingDefault::kText) != (kSettingsSchema[i].text != nullptr))
            return false;
        for (std::size_t earlier = 0; i > 0 && earlier + 1 < i; ++earlier)
            if (sameText(kSettingsSchema[earlier].section, kSettingsSchema[i].section) &&
                !sameText(kSettingsSchema[i - 1].section, kSettingsSchema[i].section))
                return false;
    }
    return true;
}
} // namespace settings_schema_detail

static_assert(settings_schema_detail::isWellFormed(),
              "kSettingsSchema: one row per Setting in its order, each section in one run");

constexpr const SettingDefinition& settingDefinition(Setting setting)
{
    return kSettingsSchema[static_cast<std::size_t>(setting)];
}

// The document's typed getters and setters, by schema key.
const irr::c8* getValue(const irr::io::IrrIni& settings, Setting setting);
irr::s32 getValueAsInt(const irr::io::IrrIni& settings, Setting setting);
// As getValueAsInt, but a key the document lacks reads as the row's default: a file written
// before the key had a default, or a document that was never repaired.
irr::s32 getValueOrDefaultAsInt(const irr::io::IrrIni& settings, Setting setting);
irr::u32 getValueAsUInt(const irr::io::IrrIni& settings, Setting setting);
irr::f32 getValueAsFloat(const irr::io::IrrIni& settings, Setting setting);
bool getValueAsBool(const irr::io::IrrIni& settings, Setting setting);
irr::s32 getValueAsKeyCode(const irr::io::IrrIni& settings, Setting setting);
irr::video::E_DRIVER_TYPE getValueAsDriverType(const irr::io::IrrIni& settings, Setting setting);
void setValue(irr::io::IrrIni& settings, Setting setting, const irr::c8* value);
void setValueAsUInt(irr::io::IrrIni& settings, Setting setting, irr::u32 value);
void setValueAsInt(irr::io::IrrIni& settings, Setting setting, irr::s32 value);
void setValueAsBool(irr::io::IrrIni& settings, Setting setting, bool value);
void setValueAsKeyCode(irr::io::IrrIni& settings, Setting setting, irr::s32 code);
void setValueAsDriverType(irr::io::IrrIni& settings, Setting setting, irr::video::E_DRIVER_TYPE value);
