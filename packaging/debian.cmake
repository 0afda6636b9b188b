# The Debian package, built by CPack from the install rules: "cpack -G DEB" in the build folder,
# or "./run package" from the repository. Its dependencies on shared libraries are computed by
# dpkg-shlibdeps; the Qt plugins the window loads at run time are named here.

set(KALVIMBRA_MAINTAINER "Équipe Kalvimbra <kalvimbra@example.org>" CACHE STRING
    "The Debian package's maintainer: a name and an e-mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvimbra)
set(CPACK_PACKAGE_VENDOR "Équipe Kalvimbra")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename the photos of a folder in one batch from a name template")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # kalvimbra_1.0.35-1_amd64.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KALVIMBRA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's platform plugins and its SVG icon are loaded as plugins, which dpkg-shlibdeps does
# not see; TIFF previews need the extra image formats.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The extended description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Kalvimbra gives every picture of a folder a new name made from a template of
free text and variables: the old name, the folder's name, a running number,
the file's creation and modification dates, and the shot date that cameras
write into JPEG photos (EXIF). It shows each new name before renaming, never
overwrites nor deletes a picture, and can write a script that brings the old
names back. The program kalvimbra-cli does the same in a terminal. Its
interface is in French.

Kalvimbra donne un nouveau nom à chacune des images d'un dossier, d'après un
modèle fait de texte libre et de variables : l'ancien nom, le nom du dossier,
un numéro, les dates de création et de modification du fichier, et la date de
prise de vue que les appareils inscrivent dans les photos JPEG (EXIF). Il
montre chaque nouveau nom avant de renommer, n'écrase ni n'efface jamais une
image, et peut écrire un script qui rend les anciens noms. Le programme
kalvimbra-cli fait de même dans un terminal.")

# The package's own documents: its copyright and its Debian changelog, compressed as Debian
# wants (gzip -9n).
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian
               ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
    COMMAND ${GZIP_PROGRAM} -9nf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian -c
            > ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
    VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalvimbra)

include(CPack)
