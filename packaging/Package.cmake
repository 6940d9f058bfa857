# The Debian package, built by CPack from the install rules:
#   cpack -G DEB            (in the build folder)
# packaging/build-deb.sh builds it the way Debian builds its own, with the
# distribution's hardening flags. The libraries the programs link come from
# dpkg-shlibdeps; the packages they only open at run time are named here: the
# Qt platform plugins, the soundfont that plays the march and the fonts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pocketmin)
set(CPACK_PACKAGE_VENDOR "Pocketmin developers")
set(CPACK_PACKAGE_CONTACT "Pocketmin developers <pocketmin@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "satirical Prime Minister as a desktop pet")
set(CPACK_PACKAGE_DESCRIPTION "\
Pimbo Ploxby, a grinning caricature of a Prime Minister, lives in a small
window on the desktop that can be kept on top of the others. Left alone he gets hungry, wanders about,
sleeps, drinks, plays football and makes policy statements. Feed him, punch
him, vote on what he says, feed ideas into his policy forum, sell headlines
to sponsors and play the MP shooting gallery; treated well he may become a
dictator, treated badly he can die in many ways and asks to be brought back.
.
The package holds the pet program pimbopet, its idle companion pimdoze, the
start-up launcher pimboload where it is built, and their sounds and data.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pocketmin developers <pocketmin@example.org>")
# Debian's games section wants its programs in /usr/games; these stay in
# /usr/bin beside the other desktop programs.
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pocketmin.example.org/)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL_mixer is loaded at the first sound, so dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, qt6-qpa-plugins, timgm6mb-soundfont, libsqlite3-0, fonts-comic-neue, fonts-dejavu-core")
include(CPack)
