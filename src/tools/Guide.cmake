# The PDF user guide in the program folder, made from its HTML source at build
# time with Qt's own text layout, with pictures the windows draw of themselves
# on a screen of their own (offscreen), in the program folder's fonts. What
# the windows leave allocated at the tool's exit is of no interest in a
# sanitizer build, as in the tests.

if(CMAKE_CROSSCOMPILING)
    # The native build's guide maker, with that build's fonts.
    set(guide_fonts "${ACCOLIX_HOST_TOOLS}/Accolix/fonts")
    set(guide_font_target)
else()
    add_executable(accolix_makeguide tools/MakeGuide.cpp)
    target_link_libraries(accolix_makeguide PRIVATE accolix_guidepictures)
    set(guide_fonts "${ACCOLIX_PROGRAM_DIR}/fonts")
    set(guide_font_target accolix_fonts)
endif()

accolix_xml_text(ACCOLIX_INITIAL_PASSWORD_HTML "${ACCOLIX_INITIAL_PASSWORD}")
accolix_xml_text(ACCOLIX_CONTACT_EMAIL_HTML "${ACCOLIX_CONTACT_EMAIL}")
accolix_xml_text(ACCOLIX_WEBSITE_HOST_HTML "${ACCOLIX_WEBSITE_HOST}")
set(guide_source "${CMAKE_CURRENT_BINARY_DIR}/help/Guida.html")
configure_file("${PROJECT_SOURCE_DIR}/docs/Guida.html.in" "${guide_source}" @ONLY)

set(guide "${ACCOLIX_PROGRAM_DIR}/Guida.pdf")
add_custom_command(OUTPUT "${guide}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ACCOLIX_PROGRAM_DIR}"
    COMMAND ${CMAKE_COMMAND} -E env
            --unset=QT_SCALE_FACTOR --unset=QT_SCREEN_SCALE_FACTORS --unset=QT_FONT_DPI
            QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:accolix_makeguide> "${guide_source}" "${guide}"
            "${guide_fonts}"
    DEPENDS "$<TARGET_FILE:accolix_makeguide>" ${guide_font_target} "${guide_source}"
    COMMENT "Writing the PDF user guide"
    VERBATIM)
add_custom_target(accolix_guide ALL DEPENDS "${guide}")
