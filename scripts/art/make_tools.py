#!/usr/bin/env python3
"""Writes every tool and effect picture, their skeletons, their documentation and the tool board.

Run from anywhere: python3 scripts/art/make_tools.py. The output is committed;
the game reads it as it is.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import docs  # noqa: E402
import effects  # noqa: E402
import toolboard  # noqa: E402
import tools  # noqa: E402
from svg import remove_stale  # noqa: E402


def main():
    built = [make() for make in tools.TOOLS]
    fx = [make() for make in effects.EFFECTS]
    flat = effects.sprites()
    effects.prefabs(fx)
    docs.write_tools(built, fx)
    toolboard.build(built, toolboard.effect_pages(fx, flat))
    remove_stale([t.sk.folder for t in built + fx] + ["sprites/toolboard", "sprites/tools", "sprites/effects", "prefabs/effects"])


if __name__ == "__main__":
    main()
