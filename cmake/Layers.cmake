# The module order of the code (design.md, "Layers and folders"), lowest
# first: a module may include and link only modules listed before it. Modules
# joined by "|" are peers and may not use each other. A module is a folder under
# src/ (the engine's own core is the files of src/engine itself); app/ is the
# executable on top. A folder of src/ that is not listed is an error, so a new
# library takes its place here. Checked by cmake/CheckLayers.cmake.
set(MAKEOVER_LAYERS
  "engine"
  "engine/content"
  "engine/text"
  "engine/render"
  "engine/physics2d"
  "engine/input"
  "engine/tween"
  "engine/scratch"
  "engine/skeleton"
  "engine/ui"
  "engine/book"
  "engine/audio"
  "platform"
  "core"
  "data/nrbf"
  "data|localization|ui/panels"
  "audio"
  "services"
  "ads"
  "tools"
  "level"
  "game"
  "ui"
  "app")
