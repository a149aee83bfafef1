#!/usr/bin/env python3
"""Writes every character, close-up and background picture and the skeleton files.

Run from anywhere: python3 scripts/art/make_art.py. The output is committed; the
game reads it as it is.
"""
import sys
import os

sys.path.insert(0, os.path.dirname(__file__))

import artboard  # noqa: E402
import backgrounds  # noqa: E402
import characters  # noqa: E402
import closeups  # noqa: E402
import docs  # noqa: E402
from svg import remove_stale  # noqa: E402


def main():
    skeletons = [characters.build(body) for body in ("girl", "boy")]
    skeletons += [closeups.hand_skeleton(), closeups.feet_skeleton()]
    docs.write_layers(skeletons)
    artboard.build(characters.GIRL_LOOKS, characters.BOY_LOOKS, backgrounds.build(), artboard.closeup_pages(closeups))
    remove_stale(["skeletons/girl", "skeletons/boy", "skeletons/face", "skeletons/hands", "skeletons/feet", "sprites/draw", "sprites/backgrounds"])


if __name__ == "__main__":
    main()
