# Turns the installation's settings into the generated header and pictures.

function(accolix_c_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(accolix_xml_text out value)
    string(REPLACE "&" "&amp;" value "${value}")
    string(REPLACE "<" "&lt;" value "${value}")
    string(REPLACE ">" "&gt;" value "${value}")
    string(REPLACE "\"" "&quot;" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

string(REGEX REPLACE "^[A-Za-z][A-Za-z0-9+.-]*://" "" ACCOLIX_WEBSITE_HOST "${ACCOLIX_WEBSITE}")
string(REGEX REPLACE "[/?#].*$" "" ACCOLIX_WEBSITE_HOST "${ACCOLIX_WEBSITE_HOST}")

accolix_c_string(ACCOLIX_WEBSITE_C "${ACCOLIX_WEBSITE}")
accolix_c_string(ACCOLIX_WEBSITE_HOST_C "${ACCOLIX_WEBSITE_HOST}")
accolix_c_string(ACCOLIX_CREDIT_LINE_C "${ACCOLIX_CREDIT_LINE}")
accolix_c_string(ACCOLIX_CONTACT_EMAIL_C "${ACCOLIX_CONTACT_EMAIL}")
accolix_c_string(ACCOLIX_INITIAL_PASSWORD_C "${ACCOLIX_INITIAL_PASSWORD}")
configure_file(core/BuildSettings.h.in ${CMAKE_CURRENT_BINARY_DIR}/core/BuildSettings.h @ONLY)

function(accolix_add_pictures target)
    set(images_dir "${PROJECT_SOURCE_DIR}/resources/images")
    file(GLOB pictures CONFIGURE_DEPENDS "${images_dir}/*.svg")
    file(GLOB templates CONFIGURE_DEPENDS "${images_dir}/*.svg.in")

    # Pictures that show a setting get its value written in.
    accolix_xml_text(ACCOLIX_CREDIT_LINE "${ACCOLIX_CREDIT_LINE}")
    accolix_xml_text(ACCOLIX_WEBSITE_HOST "${ACCOLIX_WEBSITE_HOST}")
    if(DEFINED ACCOLIX_INITIAL_PASSWORD)
        accolix_xml_text(ACCOLIX_INITIAL_PASSWORD "${ACCOLIX_INITIAL_PASSWORD}")
    endif()
    foreach(template IN LISTS templates)
        get_filename_component(name "${template}" NAME)
        string(REGEX REPLACE "\\.in$" "" name "${name}")
        set(generated "${CMAKE_CURRENT_BINARY_DIR}/images/${name}")
        configure_file("${template}" "${generated}" @ONLY)
        list(APPEND pictures "${generated}")
    endforeach()

    if(WIN32)
        # Without Qt Svg, each picture as PNG at the scalings of
        # widgets/PictureScales.h, drawn by the native build's renderer.
        set(pngs)
        foreach(picture IN LISTS pictures)
            get_filename_component(stem "${picture}" NAME_WE)
            set(outputs)
            foreach(percent 100 125 150 200 300)
                list(APPEND outputs "${CMAKE_CURRENT_BINARY_DIR}/images/${stem}-${percent}.png")
            endforeach()
            add_custom_command(OUTPUT ${outputs}
                COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/images"
                COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                        $<TARGET_FILE:accolix_renderpictures> "${CMAKE_CURRENT_BINARY_DIR}/images"
                        "${picture}"
                DEPENDS "$<TARGET_FILE:accolix_renderpictures>" "${picture}"
                VERBATIM)
            list(APPEND pngs ${outputs})
        endforeach()
        set(pictures ${pngs})
    else()
        # The first window's picture as the build draws it (widgets/BuildDrawing.h),
        # with the program's fonts, kept uncompressed: shown at start-up as it is.
        set(drawings)
        foreach(picture IN LISTS pictures)
            get_filename_component(stem "${picture}" NAME_WE)
            if(stem STREQUAL "logo")
                # The window icon, at the sizes of widgets/BuildDrawing.h.
                set(icons)
                foreach(pixels 16 32 64 128)
                    set(icon "${CMAKE_CURRENT_BINARY_DIR}/images/${stem}-icon${pixels}.argb")
                    set_source_files_properties("${icon}" PROPERTIES QT_RESOURCE_ALIAS "${stem}-icon${pixels}.argb")
                    list(APPEND icons "${icon}")
                endforeach()
                add_custom_command(OUTPUT ${icons}
                    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                            $<TARGET_FILE:accolix_renderpictures> --icon
                            "${CMAKE_CURRENT_BINARY_DIR}/images" "${picture}"
                    DEPENDS "$<TARGET_FILE:accolix_renderpictures>" "${picture}"
                    VERBATIM)
                list(APPEND drawings ${icons})
            endif()
            if(NOT stem STREQUAL "login_logo")
                continue()
            endif()
            set(drawing "${CMAKE_CURRENT_BINARY_DIR}/images/${stem}-100.argb")
            add_custom_command(OUTPUT "${drawing}"
                COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
                        $<TARGET_FILE:accolix_renderpictures> --drawn "${ACCOLIX_PROGRAM_DIR}/fonts"
                        "${CMAKE_CURRENT_BINARY_DIR}/images" "${picture}"
                DEPENDS "$<TARGET_FILE:accolix_renderpictures>" "${picture}" accolix_fonts
                VERBATIM)
            set_source_files_properties("${drawing}" PROPERTIES QT_RESOURCE_ALIAS "${stem}-100.argb")
            list(APPEND drawings "${drawing}")
        endforeach()
        qt_add_resources(${target} "drawings" PREFIX "/images" OPTIONS --no-compress FILES ${drawings})
    endif()
    foreach(picture IN LISTS pictures)
        get_filename_component(name "${picture}" NAME)
        set_source_files_properties("${picture}" PROPERTIES QT_RESOURCE_ALIAS "${name}")
    endforeach()
    qt_add_resources(${target} "pictures" PREFIX "/images" FILES ${pictures})
endfunction()
