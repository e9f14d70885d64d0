# Every dependency comes from Debian's packages (see README.md); each is wrapped in one
# imported target so that the libraries below name what they use, not where it lives.
find_package(Threads REQUIRED)
find_package(X11 REQUIRED)
# The frame loop asks XRandR for the display's refresh rate.
if(NOT X11_Xrandr_FOUND)
  message(FATAL_ERROR "libXrandr's headers are missing: install libxrandr-dev (scripts/install-deps.sh)")
endif()
find_package(OpenGL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS thread regex system)
find_package(PkgConfig REQUIRED)

find_path(IRRLICHT_INCLUDE_DIR irrlicht.h PATH_SUFFIXES irrlicht REQUIRED)
find_library(IRRLICHT_LIBRARY NAMES Irrlicht REQUIRED)
add_library(brakmor_irrlicht INTERFACE)
target_include_directories(brakmor_irrlicht SYSTEM INTERFACE ${IRRLICHT_INCLUDE_DIR})
target_link_libraries(brakmor_irrlicht INTERFACE ${IRRLICHT_LIBRARY} X11::X11 OpenGL::GL)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(brakmor_bullet INTERFACE)
target_link_libraries(brakmor_bullet INTERFACE PkgConfig::BULLET)

pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_library(brakmor_audio INTERFACE)
target_link_libraries(brakmor_audio INTERFACE PkgConfig::OPENAL PkgConfig::SNDFILE)

add_library(brakmor_boost INTERFACE)
target_link_libraries(brakmor_boost INTERFACE Boost::thread Boost::regex Boost::system Threads::Threads)
target_compile_definitions(brakmor_boost INTERFACE BOOST_BIND_GLOBAL_PLACEHOLDERS)

# Map files are checked before the engine reads them: the archive's structure by libzip,
# its scenes by expat.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_library(brakmor_zip INTERFACE)
target_link_libraries(brakmor_zip INTERFACE PkgConfig::LIBZIP)

find_package(EXPAT REQUIRED)
add_library(brakmor_expat INTERFACE)
target_link_libraries(brakmor_expat INTERFACE EXPAT::EXPAT)
