# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages, built by CPack from the install rules in one run: "cpack -G DEB" in the
# build folder, or "./run package" from the repository. Two packages: kalvimbra-cli (the install
# component "cli": the terminal program, the data files, its manual page and completions; Qt Core
# only) and kalvimbra (the component "window": the window, its page, icon, menu entry, AppStream
# file and manual page), which depends on the first for the shared data files. Dependencies on
# shared libraries are computed by dpkg-shlibdeps; the Qt plugins the window loads at run time
# are named here.

set(KALVIMBRA_MAINTAINER "Responsable du paquet à renseigner <a-renseigner@paquet.invalid>" CACHE STRING
    "The Debian packages' maintainer, to be set by whoever builds and ships them: a name and an \
e-mail address (the default, in the reserved domain .invalid, is no one's)")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvimbra)
set(CPACK_PACKAGE_VENDOR "Équipe Kalvimbra")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli window)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # kalvimbra-cli_1.0.35-1_amd64.deb, kalvimbra_1.0.35-1_…
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SOURCE kalvimbra)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KALVIMBRA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME kalvimbra-cli)
set(CPACK_DEBIAN_CLI_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME kalvimbra)
# The window's platform plugins and its SVG icon are loaded as plugins, which dpkg-shlibdeps does
# not see; TIFF previews need the extra image formats.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "kalvimbra-cli (= ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}), qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")

# The descriptions: the synopsis, then the extended description.
set(CPACK_DEBIAN_CLI_DESCRIPTION
"rename the photos of a folder in one batch, in a terminal
kalvimbra-cli gives every picture of a folder a new name made from a template
of free text and variables: the old name, the folder's name, a running number,
the file's creation and modification dates, and the shot date that cameras
write into photos (EXIF). It shows each new name before renaming, never
overwrites nor deletes a picture, and can write a script that brings the old
names back. It also lists the EXIF tags of pictures. Its messages are in
French. The package kalvimbra holds the window that does the same.
.
kalvimbra-cli donne un nouveau nom à chacune des images d'un dossier, d'après
un modèle fait de texte libre et de variables : l'ancien nom, le nom du
dossier, un numéro, les dates de création et de modification du fichier, et
la date de prise de vue que les appareils inscrivent dans les photos (EXIF).
Il montre chaque nouveau nom avant de renommer, n'écrase ni n'efface jamais
une image, et peut écrire un script qui rend les anciens noms.")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
"rename the photos of a folder in one batch from a name template
Kalvimbra gives every picture of a folder a new name made from a template of
free text and variables: the old name, the folder's name, a running number,
the file's creation and modification dates, and the shot date that cameras
write into photos (EXIF). It shows each new name before renaming, never
overwrites nor deletes a picture, and can write a script that brings the old
names back. This package holds the window; kalvimbra-cli does the same in a
terminal. Its interface is in French.
.
Kalvimbra donne un nouveau nom à chacune des images d'un dossier, d'après un
modèle fait de texte libre et de variables : l'ancien nom, le nom du dossier,
un numéro, les dates de création et de modification du fichier, et la date de
prise de vue que les appareils inscrivent dans les photos (EXIF). Il montre
chaque nouveau nom avant de renommer, n'écrase ni n'efface jamais une image,
et peut écrire un script qui rend les anciens noms.")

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
foreach(component cli window)
    if(component STREQUAL cli)
        set(package kalvimbra-cli)
    else()
        set(package kalvimbra)
    endif()
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright
                  ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

include(CPack)
