# The Debian package: `cpack -G DEB` in the build folder writes
# scriblet_<version>_<arch>.deb with both programs (stripped), both manual pages
# (compressed), the copyright file, the changelog in Debian's format, bash completion
# and the lintian overrides, depending on the shared libraries the programs link.
set(SCRIBLET_MAINTAINER "Scriblet developers <scriblet@example.org>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scriblet)
set(CPACK_PACKAGE_VENDOR "The Scriblet developers")
set(CPACK_PACKAGE_CONTACT "${SCRIBLET_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SCRIBLET_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Each line within 80 columns with the space the control file puts before it.
set(CPACK_PACKAGE_DESCRIPTION
  "scriblet reads the header of a dBase III data file, shows its structure, lets
the user set a few options in pop-up menus, and writes a procedure file of ten
dBase procedures that add, browse, edit, delete and display its records.
scriblet-gen writes the same file from the command line.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# `man scriblet` on a machine installed without manual pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS man-db)

# The changelog, made from CHANGELOG.md; configuring again follows its changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/scripts/debian-changelog)
string(TIMESTAMP today "%Y-%m-%d" UTC)
execute_process(
  COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/debian-changelog ${CMAKE_SOURCE_DIR}/CHANGELOG.md
          "${SCRIBLET_MAINTAINER}" ${today}
  OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "scripts/debian-changelog could not read CHANGELOG.md")
endif()
write_compressed(${CMAKE_BINARY_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The overrides go into the package only, not into `make install`.
install(FILES ${CMAKE_SOURCE_DIR}/package/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME scriblet
  COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};scriblet;Unspecified;/"
  "${CMAKE_BINARY_DIR};scriblet;debian;/")
include(CPack)
