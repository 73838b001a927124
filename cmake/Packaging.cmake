# A Debian package of the installed tree: the "package" target, or cpack -G DEB in the
# build folder.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orbenza")
set(CPACK_PACKAGE_VENDOR "Orbenza developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Experiments with a small 3-D system of interacting particles")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orbenza developers <orbenza@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "science")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps adds the libraries the programs link, Qt Charts among them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orbenza holds up to 60 particles (taons or gravons), integrates their motion\n under three interaction laws in 80-bit extended precision, and shows them in a\n rotatable picture with a listing. orbenza-cli runs configurations in batch.")
include(CPack)
