"""Writes a seed corpus the seed scripts of this folder make: each seed a file of the
folder given as the first argument, named as the script names it."""

import os
import sys


def write(seeds):
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in sorted(seeds.items()):
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
