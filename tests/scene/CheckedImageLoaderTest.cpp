// The gate every image passes before an engine reader decodes it.
#include "scene/CheckedImageLoader.h"
#include "core/EngineRef.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "support/ZipContents.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The image entry of a map file kept as a regression case.
std::string regressionImage(const std::string& map, const std::string& entry)
{
    const std::string corpus = std::string(BRAKMOR_SOURCE_DIR) + "/tests/fuzz/corpus/fuzz_map_files/regression_";
    return ZipContents::entry(fileBytes(corpus + map + ".map"), entry);
}

// A reader asked before the gate would be, were the gate to let the engine go on: it claims
// every name and every file, and counts what it is shown.
class CountingReader : public irr::video::IImageLoader
{
public:
    bool isALoadableFileExtension(const irr::io::path&) const override { return ++asked, true; }
    bool isALoadableFileFormat(irr::io::IReadFile*) const override { return ++asked, true; }
    irr::video::IImage* loadImage(irr::io::IReadFile*) const override { return ++asked, nullptr; }
    mutable int asked = 0;
};

class CheckedImages : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        counting = adoptRef(new CountingReader());
        driver->addExternalImageLoader(counting.get());
        CheckedImageLoader::installOn(driver);
        CheckedImageLoader::installOn(driver);
    }

    // The image the driver makes of the bytes read from a file of that name.
    EngineRef<irr::video::IImage> decode(const std::string& bytes, const std::string& name)
    {
        EngineRef<irr::io::IReadFile> file = adoptRef(fileSystem->createMemoryReadFile(
            const_cast<char*>(bytes.data()), irr::s32(bytes.size()), name.c_str(), false));
        return adoptRef(driver->createImageFromFile(file.get()));
    }

    std::string encoded(irr::u32 width, irr::u32 height, const char* name)
    {
        EngineRef<irr::video::IImage> image =
            adoptRef(driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(width, height)));
        image->fill(irr::video::SColor(255, 10, 200, 30));
        std::vector<char> buffer(width * height * 4 + 4096);
        EngineRef<irr::io::IWriteFile> file =
            adoptRef(fileSystem->createMemoryWriteFile(buffer.data(), irr::s32(buffer.size()), name, false));
        EXPECT_TRUE(driver->writeImageToFile(image.get(), file.get(), 90));
        return std::string(buffer.data(), std::size_t(file->getPos()));
    }

    static bool isBlank(const irr::video::IImage* image)
    {
        return image && image->getDimension() == irr::core::dimension2du(1, 1) &&
               image->getPixel(0, 0) == irr::video::SColor(0, 255, 255, 255);
    }

    EngineRef<CountingReader> counting;
};

// Chosen by the bytes, not the name: a PNG called ".bmp" (as the media's particle picture
// is) is decoded as the PNG it is.
TEST_F(CheckedImages, PngAndJpegBytesAreDecodedWhateverTheFileIsCalled)
{
    const std::string png = encoded(24, 16, "a.png");
    const std::string jpeg = encoded(40, 8, "a.jpg");
    for (const char* name : {"a.png", "a.bmp", "a.tga", "a", "A.JPG"})
    {
        EngineRef<irr::video::IImage> fromPng = decode(png, name);
        ASSERT_TRUE(fromPng) << name;
        EXPECT_EQ(fromPng->getDimension(), irr::core::dimension2du(24, 16)) << name;
        EXPECT_EQ(fromPng->getPixel(3, 3), irr::video::SColor(255, 10, 200, 30)) << name;
        EngineRef<irr::video::IImage> fromJpeg = decode(jpeg, name);
        ASSERT_TRUE(fromJpeg) << name;
        EXPECT_EQ(fromJpeg->getDimension(), irr::core::dimension2du(40, 8)) << name;
    }
    EXPECT_EQ(counting->asked, 0) << "no other reader is asked";
}

// The files that corrupted memory in the engine's old readers, each under its own name and
// as the PNG or JPEG it claims to be, a header that asks for gigabytes, and broken bytes of
// the two formats the gate lets through: each gives the blank, with one line per file, and
// no other reader ever sees it.
TEST_F(CheckedImages, EverythingElseGivesTheBlankWithOneLinePerFile)
{
    std::string hugePng = encoded(4, 4, "h.png");
    hugePng.replace(16, 8, std::string("\x00\x00\xFF\xFF\x00\x00\xFF\xFF", 8));
    std::string hugeJpeg = encoded(4, 4, "h.jpg");
    const std::size_t frame = hugeJpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    hugeJpeg.replace(frame + 5, 4, std::string("\x23\x28\x23\x28", 4)); // 9000 x 9000
    const std::string png = encoded(4, 4, "p.png");
    struct Case
    {
        std::string bytes;
        std::string name;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {regressionImage("minimap-jpg-holds-tga", "minimap.jpg"), "minimap.jpg", "neither PNG nor JPEG bytes"},
        {regressionImage("scene-texture-png-holds-bmp", "evil.png"), "evil.png", "neither PNG nor JPEG bytes"},
        {regressionImage("b3d-texture-tga-rle-raw", "evil.tga"), "evil.tga", "neither PNG nor JPEG bytes"},
        {regressionImage("b3d-texture-pcx-rle", "evil.pcx"), "evil.pcx.png", "neither PNG nor JPEG bytes"},
        {regressionImage("b3d-texture-psd-rle", "evil.psd"), "evil.psd", "neither PNG nor JPEG bytes"},
        {regressionImage("b3d-texture-tga-huge", "evil.tga"), "huge.tga", "neither PNG nor JPEG bytes"},
        {regressionImage("b3d-texture-short-entry", "evil.ppm"), "evil.ppm", "neither PNG nor JPEG bytes"},
        {"", "empty.png", "too short for an image"},
        {hugePng, "huge.png", "an image of 65535 x 65535 pixels"},
        {hugeJpeg, "huge.jpg", "an image of 9000 x 9000 pixels"},
        {png.substr(0, 20), "cut.png", "a PNG too short for its header"},
        {png.substr(0, png.size() / 2), "half.png", "its reader could not decode it"},
        {"\xFF\xD8\xFF\xD9", "end.jpg", "a JPEG whose image data comes before its frame header"},
        {"\xFF\xD8\xFF\xE0\x00\x01", "segment.jpg", "a JPEG segment that does not fit"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(isBlank(decode(c.bytes, c.name).get()));
        EXPECT_TRUE(isBlank(decode(c.bytes, c.name).get()));
        const std::string line = "Refused the image '" + c.name + "': " + c.reason + "; a blank stands in for it";
        EXPECT_TRUE(log.contains(line)) << log.text();
        const std::string text = log.text();
        EXPECT_EQ(text.find("Refused the image"), text.rfind("Refused the image")) << "once per file";
    }
    EXPECT_EQ(counting->asked, 0) << "no other reader is asked";
}

// Every picture the game ships passes the gate at its own size.
TEST_F(CheckedImages, EveryImageOfTheMediaTreePasses)
{
    int images = 0;
    LogCapture log;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("media"))
    {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension != ".png" && extension != ".jpg" && extension != ".bmp")
            continue;
        ++images;
        EngineRef<irr::video::IImage> image = adoptRef(driver->createImageFromFile(entry.path().c_str()));
        EXPECT_TRUE(image && !isBlank(image.get())) << entry.path();
    }
    EXPECT_GT(images, 50);
    EXPECT_FALSE(log.contains("Refused the image")) << log.text();
}

} // namespace
