// mediagen --out DIR [--only TEXT] [--fonts DIR]
// Writes the game's whole media tree under DIR (the run folder), reads it back through the
// engine, and writes media/MANIFEST.txt. --only runs just the entries whose path contains
// TEXT (e.g. "fonts", "sounds/music"). Exit status 0 only when every file was written and
// loads again.
#include "MediaRegistry.h"
#include "SelfCheck.h"

#include <irrlicht.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

namespace
{

// Command-line settings; fontDir keeps its default unless --fonts is given, and an empty only
// means no filter.
struct Options
{
    std::string outRoot;
    std::string only;
    std::string fontDir = "/usr/share/fonts/truetype/dejavu";
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // Every option takes a value, so any argument in last position, such as a bare trailing
        // --out, fails parsing.
        if (i + 1 >= argc)
            return false;
        if (arg == "--out")
            options.outRoot = argv[++i];
        else if (arg == "--only")
            options.only = argv[++i];
        else if (arg == "--fonts")
            options.fontDir = argv[++i];
        else
            return false;
    }
    // --out is required: for example mediagen --only fonts returns false and main exits with 2.
    return !options.outRoot.empty();
}

// Runs the recipes of the selected entries; returns how many failed.
int generate(const mediagen::MediaRegistry& registry, const mediagen::GenContext& context,
             std::vector<mediagen::MediaEntry>& selected, const std::string& only)
{
    int failures = 0;
    // The same index i reaches entries() and recipes(), so recipe i belongs to entry i.
    for (size_t i = 0; i < registry.entries().size(); ++i)
    {
        const mediagen::MediaEntry& entry = registry.entries()[i];
        if (!only.empty() && entry.path.find(only) == std::string::npos)
            continue;
        // Selected before its recipe runs, so entries with no recipe or a failed one are still
        // self-checked and counted in the summary.
        selected.push_back(entry);
        // An empty recipe is skipped without counting as a failure.
        if (!registry.recipes()[i])
            continue;
        try
        {
            registry.recipes()[i](context, entry);
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "mediagen: %s: %s\n", entry.path.c_str(), error.what());
            // A throwing recipe is reported and counted, and the loop goes on with the remaining
            // entries.
            ++failures;
        }
    }
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: mediagen --out DIR [--only TEXT] [--fonts DIR]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    irr::SIrrlichtCreationParameters parameters;
    // The null driver renders nothing, so no window or display is needed.
    parameters.DriverType = irr::video::EDT_NULL;
    parameters.LoggingLevel = irr::ELL_ERROR;
    irr::IrrlichtDevice* device = irr::createDeviceEx(parameters);
    if (!device)
    {
        std::fprintf(stderr, "mediagen: the engine's null device could not be created\n");
        return 1;
    }
    mediagen::MediaRegistry registry = mediagen::buildRegistry();
    mediagen::GenContext context{options.outRoot, options.fontDir, device};
    std::vector<mediagen::MediaEntry> selected;
    int failures = generate(registry, context, selected, options.only);
    std::vector<std::string> problems = mediagen::checkGeneratedFiles(context, selected);
    for (const std::string& problem : problems)
        std::fprintf(stderr, "mediagen: self-check: %s\n", problem.c_str());
    // The manifest is written even after recipe failures or self-check problems; its own exception
    // counts as one more failure.
    try
    {
        mediagen::writeManifest(options.outRoot);
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "mediagen: %s\n", error.what());
        ++failures;
    }
    device->drop();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("mediagen: %zu files in %.1f s, %d recipe failures, %zu self-check problems\n", selected.size(),
                seconds, failures, problems.size());
    // Status 1 covers any failure or self-check problem, keeping 2 for usage errors.
    return failures == 0 && problems.empty() ? 0 : 1;
}
