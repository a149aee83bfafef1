#!/usr/bin/env python3
"""Writes the screens' kit (sprites/hud/): buttons, glyphs, the item bar, the level cell, the
loading bar, the splash and the win banner, and the board scene that shows them
(scenes/UiBoard.scene.json). The popups' plates, the toast and the flags are sprites/ui/, made by
scripts/make-ui-prefabs.

Run from anywhere: python3 scripts/art/make_ui.py. The output is committed; the game reads it as it is.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))

import ui  # noqa: E402
import uiboard  # noqa: E402
from svg import remove_stale  # noqa: E402


def main():
    uiboard.build(ui.build())
    remove_stale(["sprites/hud"])


if __name__ == "__main__":
    main()
