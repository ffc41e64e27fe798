# Where an installed host keeps its pieces (GNU layout under the install prefix):
#   bin/halvern-mis                                  the host
#   <libdir>/halvern/libzorva.so, libhalvern_win.so  the plug-in and the process-wide window layer
#   share/halvern/templates/advance_receipt.hrt      the default bill template
#   share/applications/halvern-mis.desktop, share/icons/hicolor/scalable/apps/halvern-mis.svg
# The host finds the plug-in relative to its own executable, so the installed tree can move as a
# whole (a DESTDIR, a package unpacked elsewhere). The share/halvern folder beside bin marks an
# installed host: its settings then live in the user's configuration folder.
include(GNUInstallDirs)
set(HALVERN_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/halvern)
set(HALVERN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/halvern)
file(RELATIVE_PATH HALVERN_BIN_TO_LIBDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/halvern)
file(RELATIVE_PATH HALVERN_BIN_TO_DATADIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/halvern)
