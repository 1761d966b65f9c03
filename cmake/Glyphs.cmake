# The game's own glyphs (tools/subset-glyphs): the glyphs of exactly the characters of the game's
# texts, cut at build time out of a Chinese font that Debian packages, for the systems that have
# no font for them. The Qt program carries the TrueType file in its resources, the page the WOFF2
# file and the list of its characters. The texts are those of the core (values/, app/, game/), the
# box buttons' captions (platform/classic_window.h) and the page's own messages; a file added
# there is found when the build is configured again, which a new file makes it do.
#
# The font: WenQuanYi Micro Hei (fonts-wqy-microhei, which tools/install-deps installs for the
# game's texts anyway), under the Apache License 2.0. Another font installed for the build alone
# would change the game's look on the machine that builds it: fonts-noto-cjk, say, comes with
# fontconfig rules that make it the first choice for Chinese text.
#
# Sets DRAVELO_GLYPHS_TTF and DRAVELO_GLYPHS_WOFF2 (its characters beside it, .txt), the target
# dravelo_glyphs that makes them, and DRAVELO_GLYPHS_LICENCE, the text of their licence (Debian's
# copy, which the page carries; the .deb's copyright file names it).
set(DRAVELO_GLYPHS_LICENCE "/usr/share/common-licenses/Apache-2.0")
set(DRAVELO_GLYPH_FONT "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" CACHE FILEPATH
    "The font collection whose first font gives the game's own glyphs")
if(NOT EXISTS "${DRAVELO_GLYPH_FONT}")
    message(FATAL_ERROR "${DRAVELO_GLYPH_FONT} is missing: install fonts-wqy-microhei "
                        "(tools/install-deps)")
endif()

file(GLOB dravelo_glyph_sources CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/values/*.cpp" "${PROJECT_SOURCE_DIR}/values/*.h"
     "${PROJECT_SOURCE_DIR}/app/*.cpp" "${PROJECT_SOURCE_DIR}/app/*.h"
     "${PROJECT_SOURCE_DIR}/game/*.cpp" "${PROJECT_SOURCE_DIR}/game/*.h"
     "${PROJECT_SOURCE_DIR}/platform/web/page/*.js"
     "${PROJECT_SOURCE_DIR}/platform/web/page/*.html")
list(APPEND dravelo_glyph_sources "${PROJECT_SOURCE_DIR}/platform/classic_window.h")

set(dravelo_glyphs "${PROJECT_BINARY_DIR}/glyphs/dravelo-glyphs")
set(DRAVELO_GLYPHS_TTF "${dravelo_glyphs}.ttf")
set(DRAVELO_GLYPHS_WOFF2 "${dravelo_glyphs}.woff2")
add_custom_command(OUTPUT "${DRAVELO_GLYPHS_TTF}" "${DRAVELO_GLYPHS_WOFF2}" "${dravelo_glyphs}.txt"
                   COMMAND "${PROJECT_SOURCE_DIR}/tools/subset-glyphs"
                           --font "${DRAVELO_GLYPH_FONT}:0"
                           --output-dir "${PROJECT_BINARY_DIR}/glyphs" ${dravelo_glyph_sources}
                   DEPENDS "${PROJECT_SOURCE_DIR}/tools/subset-glyphs" "${DRAVELO_GLYPH_FONT}"
                           ${dravelo_glyph_sources}
                   COMMENT "The game's own glyphs, from ${DRAVELO_GLYPH_FONT}"
                   VERBATIM)
add_custom_target(dravelo_glyphs
                  DEPENDS "${DRAVELO_GLYPHS_TTF}" "${DRAVELO_GLYPHS_WOFF2}" "${dravelo_glyphs}.txt")
