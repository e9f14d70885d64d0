/*
 * Makes engine devices for the benchmarks: one null-driver device shared by the whole process, and
 * a new OpenGL window on each call. Both device functions first make the run folder the working
 * directory and point Config at a settings file in the temp folder whose name carries the process
 * id. largestGeneratedMap resolves its relative "media/maps" against the current working
 * directory, which those functions set.
 */
#include "BenchDevice.h"

#include "core/Config.h"
#include "core/DefaultSettings.h"

#include <unistd.h>

#include <filesystem>

irr::IrrlichtDevice* benchDevice()
{
    // The lambda runs only on the first call, because a function-local static is initialised once,
    // so later calls skip the folder change and settings setup and return the same pointer.
    static irr::IrrlichtDevice* device = [] {
        std::filesystem::current_path(BRAKMOR_RUN_DIR);
        const auto settings =
            std::filesystem::temp_directory_path() / ("world-bench-" + std::to_string(getpid()) + ".ini");
        Config::setFileName(settings.c_str());
        irr::SIrrlichtCreationParameters params;
        params.DriverType = irr::video::EDT_NULL;
        params.LoggingLevel = irr::ELL_NONE;
        return irr::createDeviceEx(params);
    }();
    return device;
}

irr::IrrlichtDevice* openBenchWindow(const std::string& name)
{
    std::filesystem::current_path(BRAKMOR_RUN_DIR);
    const auto settings = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".ini");
    Config::setFileName(settings.c_str());
    // Unlike benchDevice, this installs the defaults of a 1280x720, 24-bit desktop before the
    // device is created.
    Config::getInstance()->setDefaults(createDefaultSettingsDocument(DesktopMode{1280, 720, 24}));
    irr::SIrrlichtCreationParameters parameters;
    parameters.DriverType = irr::video::EDT_OPENGL;
    parameters.WindowSize = irr::core::dimension2du(1280, 720);
    parameters.LoggingLevel = irr::ELL_ERROR;
    return irr::createDeviceEx(parameters);
}

std::string largestGeneratedMap()
{
    std::string largest;
    std::uintmax_t largestSize = 0;
    // The strict comparison keeps the first file met among equal sizes, and directory order is
    // unspecified; the result is empty when no ".map" file is larger than zero bytes.
    for (const auto& entry : std::filesystem::directory_iterator("media/maps"))
        if (entry.path().extension() == ".map" && entry.file_size() > largestSize)
        {
            largestSize = entry.file_size();
            largest = "media/maps/" + entry.path().filename().string();
        }
    return largest;
}
