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
