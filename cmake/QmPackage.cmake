# The Debian package that scripts/package makes with CPack. dpkg-shlibdeps finds the libraries
# the programs link; what they load at run time (Qt's platform and SVG plugins) is named here.
# The desktop's caches (MIME types, launcher entries, icons) are refreshed by the file triggers
# of shared-mime-info, desktop-file-utils and hicolor-icon-theme on the folders our files go
# to, so the package needs no maintainer scripts of its own.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR "The Quillmere developers")
set(CPACK_PACKAGE_CONTACT "${QM_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reminder of birthdays and anniversaries")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillmere reads the birthdays kept in its own list and the birthdays and
other dates of the people in an address book (folders of vCard files, as
vdirsyncer and khard keep them), and on start and on every new day shows a
small translucent window in a corner of the screen with the events missed,
the coming ones and the locked ones. It runs in the tray, and
'quillmere --print' writes the announcement in a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QM_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QM_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, hicolor-icon-theme, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "vdirsyncer, khard")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# One package for each part: quillmere itself, and quillmere-eds with the module for GNOME's
# address books, so that quillmere never depends on EDS (some 180 packages).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL quillmere)
set(CPACK_DEBIAN_QUILLMERE_PACKAGE_NAME quillmere)
set(CPACK_COMPONENT_QUILLMERE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_QUILLMERE_PACKAGE_SUGGESTS "vdirsyncer, khard, quillmere-eds")
if(TARGET quillmere-eds)
    list(APPEND CPACK_COMPONENTS_ALL eds)
    set(CPACK_DEBIAN_EDS_PACKAGE_NAME quillmere-eds)
    set(CPACK_DEBIAN_EDS_PACKAGE_SECTION gnome)
    # The daemons answer on the session bus; dpkg-shlibdeps finds libebook and GLib.
    set(CPACK_DEBIAN_EDS_PACKAGE_DEPENDS
        "quillmere (= ${PROJECT_VERSION}), evolution-data-server")
    set(CPACK_DEBIAN_EDS_PACKAGE_RECOMMENDS "gnome-contacts")
    set(CPACK_DEBIAN_EDS_PACKAGE_SUGGESTS "")
    # (CPack gives every part the one summary line above.)
    set(CPACK_COMPONENT_EDS_DESCRIPTION
        "The module for GNOME's address books: with it Quillmere reads the
birthdays and other dates of the contacts kept in Evolution Data Server
(GNOME Contacts, Evolution and the online accounts of GNOME), follows their
changes as they happen and keeps its flags in their cards.")
endif()
include(CPack)
