# The font chain comes from Debian packages. The files and their licences go
# into the build folder's own content root, searched before the source
# tree's, so configuring never writes into the source tree.
set(MAKEOVER_GENERATED_CONTENT_DIR "${CMAKE_BINARY_DIR}/content")
set(MAKEOVER_FONTS
  "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf|/usr/share/doc/fonts-comfortaa/copyright|Comfortaa"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|/usr/share/doc/fonts-dejavu-core/copyright|DejaVuSans"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|/usr/share/doc/fonts-dejavu-core/copyright|DejaVuSans"
  "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf|/usr/share/doc/fonts-nanum/copyright|NanumSquareRound"
  "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf|/usr/share/doc/fonts-droid-fallback/copyright|DroidSansFallback")
foreach(entry IN LISTS MAKEOVER_FONTS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 font)
  list(GET parts 1 licence)
  list(GET parts 2 family)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "Font ${font} missing (run scripts/setup-deps)")
  endif()
  get_filename_component(fname "${font}" NAME)
  configure_file("${font}" "${MAKEOVER_GENERATED_CONTENT_DIR}/fonts/${fname}" COPYONLY)
  configure_file("${licence}" "${MAKEOVER_GENERATED_CONTENT_DIR}/fonts/${family}.LICENSE" COPYONLY)
endforeach()
file(CONFIGURE OUTPUT "${MAKEOVER_GENERATED_CONTENT_DIR}/content-root.txt" CONTENT
  "Marks this folder as a Makeover content root: what the build generates (fonts with their licences),\nsearched before the source tree's content/. Configuring rewrites it.\n")
