# The password store delivered with the program, written at build time by the
# program's own scrambler so that its constants and the store cannot drift
# apart. It is written again only when the setting or the writer changes, so a
# password changed in the program folder survives an ordinary rebuild.

if(NOT CMAKE_CROSSCOMPILING)
    add_executable(accolix_makestore access/MakeStore.cpp)
    target_link_libraries(accolix_makestore PRIVATE accolix_core)
endif()

# Rewritten only when its content changes, which is what reruns the writer.
set(initial_password_file "${CMAKE_CURRENT_BINARY_DIR}/access/initial_password.txt")
file(CONFIGURE OUTPUT "${initial_password_file}" CONTENT "@ACCOLIX_INITIAL_PASSWORD@" @ONLY)

set(delivered_store "${ACCOLIX_PROGRAM_DIR}/unins000.dll")
add_custom_command(OUTPUT "${delivered_store}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ACCOLIX_PROGRAM_DIR}"
    COMMAND accolix_makestore "${initial_password_file}" "${delivered_store}"
    DEPENDS "$<TARGET_FILE:accolix_makestore>" "${initial_password_file}"
    COMMENT "Writing the delivered password store"
    VERBATIM)
add_custom_target(accolix_store ALL DEPENDS "${delivered_store}")
