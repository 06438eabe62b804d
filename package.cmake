# The Debian package: `cpack -G DEB` in the build folder writes
# scriblet_<version>_<arch>.deb with both programs (stripped), both manual pages and
# the copyright file, depending on the shared libraries the programs link.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scriblet)
set(CPACK_PACKAGE_VENDOR "The Scriblet developers")
set(CPACK_PACKAGE_CONTACT "The Scriblet developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
  "scriblet reads the header of a dBase III data file, shows its structure, lets the
user set a few options in pop-up menus, and writes a procedure file of ten dBase
procedures that add, browse, edit, delete and display its records. scriblet-gen
writes the same file from the command line.")
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# `man scriblet` on a machine installed without manual pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS man-db)
include(CPack)
