# The Debian package: `cpack -G DEB` in a built build folder gives elevator-sizer_<version>_<arch>.deb.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME elevator-sizer)
set(CPACK_PACKAGE_VENDOR "Elevator Sizer developers")
set(CPACK_PACKAGE_CONTACT "${CPACK_PACKAGE_VENDOR} <elevatorsizer@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sizing of regulating water-jet elevators for heating substations")
# Debian wants the long description in lines of fewer than 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop calculator for engineers who design district-heating substations."
  "From the pressures at the inlet and the outlet, the temperature schedule, the"
  "heat load and the resistance of the heating system it computes the network"
  "water flow, the mixing coefficient, the available head, the throat and nozzle"
  "diameters, and picks the fitting size of the elevator from the catalogue."
  "The results can be saved as a spreadsheet workbook and opened in the"
  "desktop's spreadsheet application. The program's interface is in Russian."
  "elevator-sizer-batch sizes every substation of a CSV table at once and"
  "writes the results as CSV or as a workbook, without a display.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its platform plugin and the SVG support that draws the window's icon at run time, and the
# report its workbook library, so dpkg-shlibdeps cannot see that the program needs them. Debian
# names a library's package after its soname (libxlsxwriter.so.4 is in libxlsxwriter4).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
foreach(library IN LISTS ELEVATOR_LOADED_LIBRARIES)
  string(REGEX REPLACE "^(.*)\\.so\\.([0-9]+)$" "\\1\\2" package ${library})
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${package}")
endforeach()
# The workbook is handed to the desktop's opener, which needs a spreadsheet application to show it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libreoffice-calc | gnumeric")

include(CPack)
