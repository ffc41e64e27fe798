# cmake --install and the Debian package (cpack -G DEB) of the host and its plug-in; the layout
# is set in HalvernInstallLayout.cmake.
set_target_properties(halvern-mis PROPERTIES INSTALL_RPATH "$ORIGIN/${HALVERN_BIN_TO_LIBDIR}")
set_target_properties(zorva PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS halvern-mis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zorva platform_win LIBRARY DESTINATION ${HALVERN_INSTALL_LIBDIR} NAMELINK_SKIP)
install(FILES src/mis/templates/advance_receipt.hrt DESTINATION ${HALVERN_INSTALL_DATADIR}/templates)
install(FILES src/mis/app/desktop/halvern-mis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES src/mis/app/desktop/halvern-mis.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME halvern-mis)
set(CPACK_PACKAGE_VENDOR "Halvern")
set(CPACK_PACKAGE_CONTACT "Halvern developers <dev@halvern.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Halvern shop host with the advance-receipt module")
set(CPACK_PACKAGE_DESCRIPTION "The Halvern shop management host halvern-mis and its advance-receipt\
 plug-in libzorva.so (预收款单): bills of money paid in advance, their browsing, voiding,\
 modification, detail query and printing, over an SQLite shop file or a PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# dpkg-shlibdeps declares the libraries the binaries link (Qt, whose libqt6gui6 carries the
# xcb and offscreen platform plug-ins, SQLite, the C++ runtime); the forms' Chinese text wants a
# CJK font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_GENERATOR DEB)
include(CPack)
