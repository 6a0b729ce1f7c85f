# The password store delivered with the program, written at build time by the
# program's own scrambler so that its constants and the store cannot drift
# apart. The writer runs at every build but writes the store only when it is
# missing or the setting changed (a stamp of the setting beside the writer's
# outputs tells), so a password changed in the program folder survives any
# rebuild, a relink of the writer included.

if(NOT CMAKE_CROSSCOMPILING)
    add_executable(accolix_makestore tools/MakeStore.cpp)
    target_link_libraries(accolix_makestore PRIVATE accolix_core)
endif()

set(initial_password_file "${CMAKE_CURRENT_BINARY_DIR}/access/initial_password.txt")
file(CONFIGURE OUTPUT "${initial_password_file}" CONTENT "@ACCOLIX_INITIAL_PASSWORD@" @ONLY)

set(delivered_store "${ACCOLIX_PROGRAM_DIR}/unins000.dll")
add_custom_target(accolix_store ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ACCOLIX_PROGRAM_DIR}"
    COMMAND accolix_makestore "${initial_password_file}" "${delivered_store}"
            "${CMAKE_CURRENT_BINARY_DIR}/access/delivered_store.stamp"
    BYPRODUCTS "${delivered_store}"
    COMMENT "Writing the delivered password store when it is missing or its setting changed"
    VERBATIM)
