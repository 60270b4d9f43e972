# Run by CPack between the install into its staging folder and the packing
# (CPACK_PRE_BUILD_SCRIPTS): every folder there is made 0755, as Debian has them. mkdir takes
# the builder's umask away from the mode that the install asks for, and the package must not
# depend on it.
set(pastas ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
file(GLOB_RECURSE tudo LIST_DIRECTORIES true ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(caminho ${tudo})
  if(IS_DIRECTORY ${caminho} AND NOT IS_SYMLINK ${caminho})
    list(APPEND pastas ${caminho})
  endif()
endforeach()
file(CHMOD ${pastas} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
