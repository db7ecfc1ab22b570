# The Debian package `cpack -G DEB` makes from the installation (scripts/package.sh drives it).
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "Quillmere")
set(CPACK_PACKAGE_CONTACT "Quillmere developers <quillmere@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lay out JPEG pictures on photo pages and save them as a PDF")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillmere shows every JPEG picture of a folder as a thumbnail, collects the\n"
    "chosen ones into an ordered list and lays them out on photo pages: full\n"
    "pages, prints of 20x25 to 9x13 cm, wallet photos or a contact sheet. Each\n"
    "picture goes into the PDF byte for byte, without re-encoding. The same\n"
    "pages can be printed through CUPS. quillmere-pdf does it from the command\n"
    "line.")
list(JOIN CPACK_DEBIAN_PACKAGE_DESCRIPTION "" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the programs load at run time, which dpkg-shlibdeps cannot see: Qt's window-system plugins,
# and the fonts the window is laid out for (its labels have fixed widths measured in Arial's metrics,
# which Liberation Sans shares); DejaVu Sans draws the captions of the prints. A CJK font with
# TrueType outlines lets Chinese, Japanese and Korean names print. xdg-open hands the help page and a
# made PDF to the desktop.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2 | fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, cups-client, fonts-wqy-microhei | fonts-wqy-zenhei")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
include(CPack)
