# Read by CPack for each generator of the Linux package (CPACK_PROJECT_CONFIG_FILE). Every
# entry takes the commit's time (SOURCE_DATE_EPOCH, which CPack's DEB and archive writers
# use, and which documentos_linux.cmake dates the manual page by). The .deb installs under
# /usr; the .tar.gz holds the same files in a folder of its own, as they lie under a prefix
# (bin/, share/), to be copied to /usr/local or ~/.local.
include(${CMAKE_CURRENT_LIST_DIR}/epoca.cmake)
set(ENV{SOURCE_DATE_EPOCH} ${epoca})

if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  set(CPACK_PACKAGING_INSTALL_PREFIX /)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-linux-${CPACK_CARREGA_ARQUITETURA})
endif()
