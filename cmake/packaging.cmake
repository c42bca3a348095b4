# The publisher's tools as a Debian package (cpack -G DEB in the native tree): vpack in
# /usr/bin, the launcher stub and the reference engine from the Windows tree in
# /usr/share/vellum, the README and the manual in /usr/share/doc/vellum, vpack's man page.
set(VELLUM_WINDOWS_PROGRAMS ${CMAKE_BINARY_DIR}/../win32 CACHE PATH
    "The build tree of the Windows programs the package ships (launcher.exe, Engine.exe)")

install(TARGETS vpack RUNTIME DESTINATION bin)
install(FILES ${VELLUM_WINDOWS_PROGRAMS}/launcher.exe ${VELLUM_WINDOWS_PROGRAMS}/Engine.exe
        DESTINATION share/vellum)
install(FILES ${PROJECT_SOURCE_DIR}/tools/vpack/vpack.1 DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION share/doc/vellum)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION share/doc/vellum)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellum)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Vellum publishers' tools <tools@vellum.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Builds, inspects and signs setups for the Vellum launcher")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS osslsigncode)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
