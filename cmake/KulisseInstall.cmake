# Exports the CMake package "kulisse" with the targets kulisse::<library>.
include(CMakePackageConfigHelpers)

set(KULISSE_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/kulisse")
install(EXPORT kulisseTargets NAMESPACE kulisse:: DESTINATION "${KULISSE_CMAKE_DIR}")
configure_package_config_file(
  "${PROJECT_SOURCE_DIR}/cmake/kulisseConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/kulisseConfig.cmake"
  INSTALL_DESTINATION "${KULISSE_CMAKE_DIR}")
write_basic_package_version_file(
  "${PROJECT_BINARY_DIR}/kulisseConfigVersion.cmake"
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/kulisseConfig.cmake"
  "${PROJECT_BINARY_DIR}/kulisseConfigVersion.cmake"
  DESTINATION "${KULISSE_CMAKE_DIR}")

# The pkg-config file kulisse.pc. Its prefix is found from the file's own
# place, so a staged prefix works. The libraries link their dependencies
# themselves: no Requires.private (Debian 12's CUPS has no .pc file).
file(RELATIVE_PATH KULISSE_PC_PREFIX_FROM_PCDIR "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" KULISSE_PC_PREFIX_FROM_PCDIR "${KULISSE_PC_PREFIX_FROM_PCDIR}")
get_property(kulisse_pc_libraries GLOBAL PROPERTY KULISSE_LIBRARIES)
# Users before what they use: the libraries were made in link order.
list(REVERSE kulisse_pc_libraries)
list(TRANSFORM kulisse_pc_libraries PREPEND "-lkulisse_")
list(JOIN kulisse_pc_libraries " " KULISSE_PC_LIBS)
configure_file("${PROJECT_SOURCE_DIR}/cmake/kulisse.pc.in" "${PROJECT_BINARY_DIR}/kulisse.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/kulisse.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
