"""No class of the game may carry a name the engine's shared library exports: such a class
silently takes the place of the engine's own code at run time (the engine's tab control,
for one, then crashes in addTabControl)."""
import glob
import os
import re
import subprocess
import sys

TYPEINFO = re.compile(r"typeinfo for (\S+)$")


def class_names(arguments):
    output = subprocess.run(["nm", "-C"] + arguments, check=True, capture_output=True, text=True).stdout
    names = set()
    for line in output.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in "VvWwRrDdBb":
            match = TYPEINFO.search(parts[2])
            if match:
                names.add(match.group(1))
    return names


def public_header(name):
    return os.path.exists("/usr/include/irrlicht/" + name.split("::")[-1] + ".h")


def main():
    game = sys.argv[1]
    libraries = sorted(glob.glob("/usr/lib/x86_64-linux-gnu/libIrrlicht.so*"))
    if not libraries:
        print("the engine's shared library is missing")
        return 1
    engine = class_names(["-D", libraries[0]])
    ours = class_names(["--defined-only", game])
    # Our classes defined in the game itself; the engine's interfaces (vague linkage of
    # their typeinfo in both) are not classes of ours.
    # Classes the engine's public headers define inline (CVertexBuffer) are its own too.
    clashes = sorted(name for name in ours & engine
                     if re.match(r"irr::\w+::C\w+$|irr::C\w+$", name) and not public_header(name))
    for name in clashes:
        print("the game defines the engine's class", name)
    if not engine:
        print("no class names read from", libraries[0])
        return 1
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
