// Checks the generated media tree against the generator's own registry: every picture,
// font, sound and text file the game names exists in the run folder and loads through
// the engine or libsndfile the way the game will load it. Models and maps have their own
// check next to this one.
#include "MediaRegistry.h"
#include "support/NullDeviceFixture.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using mediagen::MediaEntry;
using mediagen::MediaKind;

// Picks out the registry entries whose kind appears in the given list, keeping the registry's
// order; an empty list selects nothing.
std::vector<MediaEntry> entriesOfKind(std::initializer_list<MediaKind> kinds)
{
    // Built on the first call and shared by every later call in the run, so all tests in this file
    // see the same entries without rebuilding the registry.
    static const mediagen::MediaRegistry registry = mediagen::buildRegistry();
    std::vector<MediaEntry> selected;
    for (const MediaEntry& entry : registry.entries())
        if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end())
            selected.push_back(entry);
    return selected;
}

// Joins the run folder fixed at build time and a registry path with one slash, e.g.
// "media/fonts/a.xml" becomes "<run folder>/media/fonts/a.xml"; a path that already starts with a
// slash would get a doubled one.
std::string runPath(const std::string& relative)
{
    return std::string(BRAKMOR_RUN_DIR) + "/" + relative;
}

// Reads the whole file in binary mode, so line endings come back untranslated; a file that cannot
// be opened yields an empty string rather than an error.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Decodes a whole sound into interleaved float samples and fills info with its format; an empty
// result means libsndfile could not open the file or it held no frames, and the callers treat
// empty as a failure.
std::vector<float> decodeSound(const std::string& path, SF_INFO& info)
{
    // libsndfile reads the format field on open, and it must be zero for ordinary read mode, so
    // info is reset before every open.
    info = SF_INFO{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    // One slot per sample across all channels, e.g. 1000 frames in stereo give 2000 floats.
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_count_t got = sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    // Trims to what was actually read, so a short read leaves no trailing zeros that would skew
    // the loudness check or the loop-join check.
    samples.resize(static_cast<size_t>(got * info.channels));
    return samples;
}

// Gives the engine-dependent tests below the device and driver they use.
class MediaCheck : public NullDeviceFixture
{
};

// set::insert reports false for a path already seen, so each extra occurrence of a path fails once
// with its name.
TEST(MediaRegistry, NamesEveryPathOnce)
{
    const mediagen::MediaRegistry registry = mediagen::buildRegistry();
    std::set<std::string> seen;
    for (const MediaEntry& entry : registry.entries())
        EXPECT_TRUE(seen.insert(entry.path).second) << entry.path << " is registered twice";
}

// The set compares bytes, so a registry path that differs from the listed spelling only in letter
// case counts as absent.
TEST(MediaRegistry, SpellsCaseSensitiveNamesAsTheGameDoes)
{
    const mediagen::MediaRegistry registry = mediagen::buildRegistry();
    std::set<std::string> paths;
    for (const MediaEntry& entry : registry.entries())
        paths.insert(entry.path);
    for (const char* path :
         {"media/models/POWERUP.JPG", "media/models/CRATE_NORMAL.PNG", "media/textures/hud/crosshair_Damage.png",
          "media/textures/quillfen_logo.png", "media/fonts/fontlucida.png", "media/sounds/ambient/wind.ogg"})
        EXPECT_EQ(paths.count(path), 1u) << path;
}

TEST_F(MediaCheck, EveryImageLoadsWithItsRequiredSize)
{
    // Image fonts are pictures too, so they get the same load and size check as plain images.
    auto images = entriesOfKind({MediaKind::Image, MediaKind::ImageFont});
    ASSERT_FALSE(images.empty());
    for (const MediaEntry& entry : images)
    {
        SCOPED_TRACE(entry.path);
        irr::video::IImage* image = driver->createImageFromFile(runPath(entry.path).c_str());
        // ASSERT ends the whole test at the first unreadable file, so the entries after it go
        // unchecked in that run.
        ASSERT_NE(image, nullptr);
        irr::core::dimension2du size = image->getDimension();
        image->drop();
        // A zero width or height in the registry means no size is required on that axis.
        if (entry.width)
        {
            EXPECT_EQ(static_cast<int>(size.Width), entry.width);
        }
        if (entry.height)
        {
            EXPECT_EQ(static_cast<int>(size.Height), entry.height);
        }
    }
}

TEST_F(MediaCheck, EveryFontLoadsAndMeasuresText)
{
    auto fonts = entriesOfKind({MediaKind::ImageFont, MediaKind::XmlFont});
    // Six image and XML fonts together; with the three XML fonts required below, this leaves three
    // image fonts, so a font added to the registry means changing these counts.
    ASSERT_EQ(fonts.size(), 6u);
    for (const MediaEntry& entry : fonts)
    {
        SCOPED_TRACE(entry.path);
        irr::gui::IGUIFont* font = device->getGUIEnvironment()->getFont(runPath(entry.path).c_str());
        ASSERT_NE(font, nullptr);
        irr::core::dimension2du ag = font->getDimension(L"Ag");
        EXPECT_GT(ag.Width, 0u);
        EXPECT_GT(ag.Height, 0u);
        // Proportional glyphs in the right slots: a misread marker would shift or merge them.
        EXPECT_GT(font->getDimension(L"W").Width, font->getDimension(L"i").Width);
        // Quote, ampersand and angle bracket are the characters escaped in XML font files; they
        // must still measure wider than zero.
        EXPECT_GT(font->getDimension(L"&<\"").Width, 0u);
        // A space must be at least 3 pixels wide.
        EXPECT_GE(font->getDimension(L" ").Width, 3u);
    }
}

// Text areas place a glyph at a time, advancing by its width plus the font's kerning for the
// pair: for the XML fonts that kerning is 0, or each letter would stand further apart than
// the text measures.
TEST_F(MediaCheck, XmlFontsAddNoKerningBetweenLetters)
{
    const auto fonts = entriesOfKind({MediaKind::XmlFont});
    ASSERT_EQ(fonts.size(), 3u);
    for (const MediaEntry& entry : fonts)
    {
        SCOPED_TRACE(entry.path);
        irr::gui::IGUIFont* font = device->getGUIEnvironment()->getFont(runPath(entry.path).c_str());
        ASSERT_NE(font, nullptr);
        // If nothing is added between letters, measuring a word equals measuring its parts, e.g.
        // PRESS = PR + ESS; any gap inserted at the R–E join breaks the equality.
        EXPECT_EQ(font->getDimension(L"PRESS").Width,
                  font->getDimension(L"PR").Width + font->getDimension(L"ESS").Width);
        // getKerningWidth takes the current letter first and the previous one second, so &pair[1],
        // &pair[0] asks for the gap placed before the second letter of each pair.
        for (const wchar_t* pair : {L"PR", L"AV", L"Jo", L"T."})
            EXPECT_EQ(font->getKerningWidth(&pair[1], &pair[0]), 0) << irr::core::stringc(pair).c_str();
    }
}

// The HUD's centre area is 400 pixels wide with 10 of padding on each side and does not wrap:
// its lines, in its big font, fit in one line or are cut at both ends.
TEST_F(MediaCheck, TheHudsCentreLinesFitTheCentreAreaInItsBigFont)
{
    // Loaded by its fixed path rather than from the registry, because this one named font is the
    // one measured against the centre area.
    irr::gui::IGUIFont* font = device->getGUIEnvironment()->getFont(runPath("media/fonts/stencil_big.xml").c_str());
    ASSERT_NE(font, nullptr);
    // 380 is the 400-pixel area minus 10 pixels of padding on each side.
    for (const wchar_t* line : {L"PRESS - ENTER - TO JOIN", L"GAME STARTING!", L"Respawn in: -100"})
        EXPECT_LE(font->getDimension(line).Width, 380u) << irr::core::stringc(line).c_str();
}

TEST_F(MediaCheck, ImageFontsReadAsManyGlyphsAsTheyHold)
{
    for (const MediaEntry& entry : entriesOfKind({MediaKind::ImageFont}))
    {
        SCOPED_TRACE(entry.path);
        irr::gui::IGUIFont* font = device->getGUIEnvironment()->getFont(runPath(entry.path).c_str());
        ASSERT_NE(font, nullptr);
        // '~' is the last glyph: it has its own box only when every box before it was closed
        // in order; a missing glyph would be drawn as the space.
        EXPECT_NE(font->getDimension(L"~").Width, font->getDimension(L" ").Width);
        // An ordinary capital must also come out with a box of its own, not the space's width.
        EXPECT_NE(font->getDimension(L"M").Width, font->getDimension(L" ").Width);
    }
}

TEST(MediaSounds, EverySoundDecodesAnd3DSoundsAreMono)
{
    auto sounds = entriesOfKind({MediaKind::Sound});
    ASSERT_FALSE(sounds.empty());
    for (const MediaEntry& entry : sounds)
    {
        SCOPED_TRACE(entry.path);
        SF_INFO info;
        std::vector<float> samples = decodeSound(runPath(entry.path), info);
        // An empty result means the open failed or the file had no frames; sf_strerror with a null
        // handle reports the last open error.
        ASSERT_FALSE(samples.empty()) << sf_strerror(nullptr);
        // Only entries marked mono must have one channel; the others may have any channel count.
        if (entry.mono)
        {
            EXPECT_EQ(info.channels, 1);
        }
        float loudest = 0.0f;
        for (float sample : samples)
            loudest = std::max(loudest, std::fabs(sample));
        // A peak above 0.1 means above a tenth of full scale, so a silent or near-silent file
        // fails.
        EXPECT_GT(loudest, 0.1f) << "silent";
    }
}

TEST(MediaSounds, LoopedEffectsJoinWithoutAClick)
{
    // The jump from the last sample back to the first must be no larger than the steps the
    // waveform takes anyway (a saw's own reset included); a click stands out above them.
    for (int set = 0; set < 3; ++set)
    {
        // Three numbered sets, 0 to 2, each with five looped files: fifteen files in all.
        std::string index = std::to_string(set);
        for (std::string path :
             {"platform_" + index + "/idle.wav", "platform_" + index + "/move.wav", "turret_" + index + "/rotate.wav",
              "primary_weapon_" + index + "/projectile_flyby.wav", "secondary_weapon_" + index + "/shoot.wav"})
        {
            SCOPED_TRACE(path);
            SF_INFO info;
            std::vector<float> samples = decodeSound(runPath("media/sounds/tanks/" + path), info);
            ASSERT_GT(samples.size(), 2u);
            float largestStep = 0.0f;
            for (size_t i = 1; i < samples.size(); ++i)
                largestStep = std::max(largestStep, std::fabs(samples[i] - samples[i - 1]));
            // The allowed jump is 5% above the largest step plus 0.01, e.g. a largest step of 0.2
            // allows a wrap of up to 0.22.
            EXPECT_LE(std::fabs(samples.front() - samples.back()), largestStep * 1.05f + 0.01f);
        }
    }
}

TEST(MediaText, EveryTextFileHasContent)
{
    for (const MediaEntry& entry : entriesOfKind({MediaKind::Text}))
    {
        SCOPED_TRACE(entry.path);
        std::error_code error;
        // With an error code, file_size returns the all-ones value on failure, which is greater
        // than zero, so only the error check below catches a missing file.
        EXPECT_GT(fs::file_size(runPath(entry.path), error), 0u);
        EXPECT_FALSE(error);
    }
}

TEST(MediaText, ShadersDeclareTheUniformsTheGameSets)
{
    // Each shader is searched for plain substrings, so a declaration must spell its type and name
    // with exactly one space between them; a commented-out line would still match.
    const std::map<std::string, std::vector<std::string>> uniforms = {
        {"bump_vs.glsl",
         {"mat4 matWorldInverse", "vec3 fvLightPosition1", "vec3 fvLightPosition4", "gl_MultiTexCoord1",
          "gl_MultiTexCoord2", "gl_ModelViewProjectionMatrix"}},
        {"bump_ps.glsl",
         {"sampler2D baseMap", "sampler2D bumpMap", "float fLightStrength1", "float fLightStrength4", "vec4 fvAmbient",
          "vec4 fvLight1Color", "vec4 fvLight4Color", "float fSpecularPower", "float fSpecularStrength",
          "float fBumpStrength"}},
        {"vegetation.vert", {"mat4 ModelViewProjectionMatrix", "float time", "float windStrength"}},
    };
    for (const auto& [file, names] : uniforms)
    {
        std::string source = readText(runPath("media/shaders/" + file));
        // The entry point must be spelled exactly, with no space inside the parentheses.
        EXPECT_NE(source.find("void main()"), std::string::npos) << file;
        for (const std::string& name : names)
            EXPECT_NE(source.find(name), std::string::npos) << file << " lacks " << name;
    }
}

// Models and maps are not among the kinds checked here, so the manifest is only required to cover
// pictures, fonts, sounds and text.
TEST(MediaManifest, ListsEveryGeneratedFileWithItsSize)
{
    std::map<std::string, uintmax_t> listed;
    std::istringstream manifest(readText(runPath("media/MANIFEST.txt")));
    std::string line;
    while (std::getline(manifest, line))
    {
        std::istringstream fields(line);
        std::string path;
        uintmax_t size = 0;
        // A line counts only if it is not blank, does not start with '#', and parses as a path
        // followed by a size; a path listed twice keeps its last size.
        if (line.empty() || line[0] == '#' || !(fields >> path >> size))
            continue;
        listed[path] = size;
    }
    for (const MediaEntry& entry :
         entriesOfKind({MediaKind::Image, MediaKind::ImageFont, MediaKind::XmlFont, MediaKind::Sound, MediaKind::Text}))
    {
        SCOPED_TRACE(entry.path);
        ASSERT_EQ(listed.count(entry.path), 1u);
        // Indexing with [] cannot insert here because the line above has already asserted that the
        // path is present.
        EXPECT_EQ(listed[entry.path], fs::file_size(runPath(entry.path)));
    }
}

// Each cell is a rectangle given as fractions of the 512-pixel atlas: left, top, right, bottom.
TEST_F(MediaCheck, ParticleAtlasHasASpriteInEveryCellThePresetsUse)
{
    irr::video::IImage* atlas =
        driver->createImageFromFile(runPath("media/textures/particles/explosion_particles_alpha.png").c_str());
    ASSERT_NE(atlas, nullptr);
    // 1/12 splits the quarter from 0.5 to 0.75 into three columns of about 42.67 pixels; the cells
    // use its first and last column in the top row and its first column in the bottom row.
    const float third = 1.0f / 12.0f;
    const float cells[][4] = {{0, 0, 0.25f, 0.25f},
                              {0.25f, 0.25f, 0.5f, 0.5f},
                              {0.25f, 0, 0.5f, 0.25f},
                              {0, 0.25f, 0.25f, 0.5f},
                              {0.5f, 0, 0.75f, 0.25f},
                              {0.75f, 0, 1, 0.25f},
                              {0, 0.5f, 0.5f, 0.625f},
                              {0, 0.625f, 0.5f, 0.75f},
                              {0, 0.75f, 0.5f, 0.875f},
                              {0.5f, 0.5f, 0.5f + third, 0.5f + third},
                              {0.5f + 2 * third, 0.5f, 0.75f, 0.5f + third},
                              {0.5f, 0.5f + 2 * third, 0.5f + third, 0.75f},
                              {0.75f, 0.5f, 1, 0.75f},
                              {0.5f, 0.75f, 0.75f, 1},
                              {0.75f, 0.75f, 1, 1}};
    for (const auto& cell : cells)
    {
        // Truncation takes the floor of each pixel bound, e.g. 0.5 + 1/12 = 0.58333, times 512
        // gives 298.67, which becomes 298; right and bottom bounds are exclusive.
        int x0 = static_cast<int>(cell[0] * 512), y0 = static_cast<int>(cell[1] * 512);
        int x1 = static_cast<int>(cell[2] * 512), y1 = static_cast<int>(cell[3] * 512);
        int opaque = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                opaque += atlas->getPixel(static_cast<irr::u32>(x), static_cast<irr::u32>(y)).getAlpha() > 128;
        // More than 20 mostly opaque pixels are needed for the cell to count as holding a sprite.
        EXPECT_GT(opaque, 20) << "cell at (" << cell[0] << ", " << cell[1] << ") is empty";
        // The border stays clear so that neighbouring sprites never bleed into the cell.
        EXPECT_LT(atlas->getPixel(static_cast<irr::u32>(x0), static_cast<irr::u32>(y0)).getAlpha(), 16u);
    }
    atlas->drop();
}

} // namespace
