# The font chain comes from Debian packages; copy the files and their
# licences into content/fonts so the game finds them next to its content.
set(MAKEOVER_FONTS
  "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf|/usr/share/doc/fonts-comfortaa/copyright|Comfortaa"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|/usr/share/doc/fonts-dejavu-core/copyright|DejaVuSans"
  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf|/usr/share/doc/fonts-dejavu-core/copyright|DejaVuSans"
  "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf|/usr/share/doc/fonts-nanum/copyright|NanumSquareRound"
  "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf|/usr/share/doc/fonts-droid-fallback/copyright|DroidSansFallback")
file(MAKE_DIRECTORY "${MAKEOVER_CONTENT_DIR}/fonts")
foreach(entry IN LISTS MAKEOVER_FONTS)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 font)
  list(GET parts 1 licence)
  list(GET parts 2 family)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "Font ${font} missing (run scripts/setup-deps)")
  endif()
  get_filename_component(fname "${font}" NAME)
  configure_file("${font}" "${MAKEOVER_CONTENT_DIR}/fonts/${fname}" COPYONLY)
  configure_file("${licence}" "${MAKEOVER_CONTENT_DIR}/fonts/${family}.LICENSE" COPYONLY)
endforeach()
