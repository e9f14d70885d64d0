#pragma once

#include <string>

// Where the settings file is really written. A settings file that is a symbolic link (a
// player who keeps it with the rest of the dotfiles) is saved to the file the link names,
// so the link stays; the temporary that save() renames into place lies in that file's
// folder, and a crash between the two leaves it behind: the next start removes it.
class SettingsFilePath
{
public:
    // The file the path ends at once every symbolic link of its last part is followed (a
    // relative link counts from the link's folder); the path itself when it is no link, or
    // when the links go round in a loop.
    static std::string followLinks(const std::string& path);
    // The pattern of the temporaries save() makes beside the file: a hidden name marked as
    // the game's own (".client.ini.brakmor-save-"), then mkstemp's six characters.
    static std::string temporaryPattern(const std::string& target);
    // Removes the temporaries save() left beside the file the path ends at (and beside the
    // link): only files of this user with the temporaries' marked name, and old enough that
    // no save of another running client can still be writing them.
    static void removeStaleTemporaries(const std::string& path);

private:
    static void removeStaleTemporariesBeside(const std::string& file);
};
