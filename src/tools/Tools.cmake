# Tools the build runs; none of them ships. A cross build takes the native
# build's (ACCOLIX_HOST_TOOLS), so their outputs stay beside this file's
# other outputs, in the build's src folder.

if(NOT CMAKE_CROSSCOMPILING)
    # The pictures of the windows for the guide; the guide maker and its test
    # drive the windows through it.
    add_library(accolix_guidepictures STATIC tools/GuidePictures.cpp tools/GuidePictures.h)
    target_link_libraries(accolix_guidepictures PUBLIC accolix_app)
    accolix_hold_late_libraries(accolix_guidepictures)

    # Draws the pictures as PNG for a build without Qt Svg, and the first
    # window's picture as the build's drawing.
    add_executable(accolix_renderpictures tools/RenderPictures.cpp widgets/PictureScales.h
        widgets/BuildDrawing.h widgets/ProgramFonts.cpp widgets/ProgramFonts.h)
    target_link_libraries(accolix_renderpictures PRIVATE accolix_core Qt6::Gui Qt6::Svg)
    if(NOT WIN32)
        target_link_libraries(accolix_renderpictures PRIVATE Fontconfig::Fontconfig)
    endif()
    target_include_directories(accolix_renderpictures PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()

include(tools/InitialStore.cmake)
include(tools/Guide.cmake)
