# Copies the fonts the windows and reports need, with their licence notices,
# into the program folder's fonts/ folder.

set(ACCOLIX_FONT_FILES
    /usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf
    /usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf
    /usr/share/fonts/truetype/liberation/LiberationMono-Italic.ttf
    /usr/share/fonts/truetype/liberation/LiberationMono-BoldItalic.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf
    /usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf
    )
# Each notice as SOURCE=NAME in the fonts folder.
set(ACCOLIX_FONT_NOTICES
    "/usr/share/doc/fonts-liberation/copyright=LICENSE-Liberation.txt"
    "/usr/share/common-licenses/GPL-2=GPL-2.txt"
    "/usr/share/doc/fonts-dejavu-core/copyright=LICENSE-DejaVu.txt"
    )

set(fonts_dir "${ACCOLIX_PROGRAM_DIR}/fonts")
set(copies)
set(pairs)
foreach(font IN LISTS ACCOLIX_FONT_FILES)
    get_filename_component(name "${font}" NAME)
    list(APPEND pairs "${font}=${name}")
endforeach()
list(APPEND pairs ${ACCOLIX_FONT_NOTICES})
foreach(pair IN LISTS pairs)
    string(REGEX REPLACE "=[^=]*$" "" source "${pair}")
    string(REGEX REPLACE "^.*=" "" name "${pair}")
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "${source} is missing: install fonts-liberation and fonts-dejavu-core "
                            "(scripts/install-deps.sh)")
    endif()
    add_custom_command(OUTPUT "${fonts_dir}/${name}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${fonts_dir}/${name}"
        DEPENDS "${source}" VERBATIM)
    list(APPEND copies "${fonts_dir}/${name}")
endforeach()
add_custom_target(accolix_fonts ALL DEPENDS ${copies})
