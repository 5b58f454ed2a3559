# `cpack` in the build folder makes a Debian package of what `cmake --install`
# puts in place: the program, its desktop entry, icons and AppStream data.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "skarvo")
set(CPACK_PACKAGE_VENDOR "Trovanik(주)")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer that follows growing log files")
set(CPACK_PACKAGE_DESCRIPTION
    "Skarvo shows the last part of each opened log file and appends what is\n"
    "written to it, with a line filter, bookmarks and find. Korean logs in\n"
    "code page 949 or UTF-8.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Skarvo developers <dev@skarvo.local>")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://skarvo.local/")
# Named by hand rather than by dpkg-shlibdeps: the Qt plugins the program
# loads at run time (the X11 platform, the SVG icon engine) appear in no
# link line. libqt6gui6 brings the xcb platform plugin, libqt6svg6 the SVG
# icon engine.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6svg6 (>= 6.4), libqscintilla2-qt6-15, libx11-6")
# Korean text needs a Korean face; NanumGothicCoding is the one the display
# looks for first.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-nanum, fonts-nanum-coding")
include(CPack)
