# The web build's libraries under the names the desktop's find modules give, so the engine's
# CMake files link the same targets on both. Bullet comes from the prefix scripts/web builds from
# Debian's source package; the header-only libraries are Debian's own headers; GLFW, WebGL 2,
# OpenAL and html5 come with Emscripten. Detour runs in the browser (web/), so nothing links it.
set(SLOWFIRE_WEB_PREFIX "" CACHE PATH "Where scripts/web installed Bullet for WebAssembly")
if(NOT EXISTS "${SLOWFIRE_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "SLOWFIRE_WEB_PREFIX has no Bullet for WebAssembly: build with scripts/web")
endif()

# Only these folders of /usr/include: the rest (glibc's headers) must not shadow Emscripten's.
set(_headers "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${_headers}")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "${_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(slowfire_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
endfunction()
foreach(t glm::glm nlohmann_json::nlohmann_json PkgConfig::STB PkgConfig::BULLET PkgConfig::GLFW
          PkgConfig::EGL PkgConfig::GLES PkgConfig::OPENAL)
  slowfire_web_target(${t})
endforeach()
target_include_directories(glm::glm SYSTEM INTERFACE "${_headers}")
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_headers}")
target_include_directories(PkgConfig::STB SYSTEM INTERFACE "${_headers}/stb")
# Debian ships stb's implementations as a shared library; here they are compiled from its headers
# (the game reads PNG pictures; only the build's font baker rasterises TrueType).
file(WRITE "${CMAKE_BINARY_DIR}/stb_implementations.c"
  "#define STB_IMAGE_IMPLEMENTATION\n#define STBI_ONLY_PNG\n#include <stb_image.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(slowfire_stb STATIC "${CMAKE_BINARY_DIR}/stb_implementations.c")
target_include_directories(slowfire_stb SYSTEM PRIVATE "${_headers}/stb")
target_link_libraries(PkgConfig::STB INTERFACE slowfire_stb)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${SLOWFIRE_WEB_PREFIX}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${SLOWFIRE_WEB_PREFIX}/lib/libBulletDynamics.a"
  "${SLOWFIRE_WEB_PREFIX}/lib/libBulletCollision.a" "${SLOWFIRE_WEB_PREFIX}/lib/libLinearMath.a")
target_link_options(PkgConfig::GLFW INTERFACE "-sUSE_GLFW=3")
target_link_options(PkgConfig::GLES INTERFACE "-sMIN_WEBGL_VERSION=2" "-sMAX_WEBGL_VERSION=2")
target_link_libraries(PkgConfig::OPENAL INTERFACE openal)

set(RECAST_INCLUDE_DIR "${_headers}" CACHE PATH "" FORCE)
set(RECAST_LIB "" CACHE STRING "" FORCE)
set(DETOUR_LIB "" CACHE STRING "" FORCE)
set(DETOUR_CROWD_LIB "" CACHE STRING "" FORCE)

# Content errors are thrown by the JSON reader and caught with a message: catching is on.
set(SLOWFIRE_WEB_EXCEPTIONS "-fexceptions" CACHE STRING "How the web build throws and catches")
add_compile_options(${SLOWFIRE_WEB_EXCEPTIONS})
add_link_options(${SLOWFIRE_WEB_EXCEPTIONS})

# What a frame spends its time in compiles for speed; everything else keeps the size flags.
set(SLOWFIRE_WEB_SPEED_FLAGS "" CACHE STRING "Compile flags of the web build's per-frame code")
separate_arguments(_speed UNIX_COMMAND "${SLOWFIRE_WEB_SPEED_FLAGS}")
function(slowfire_speed target)
  target_compile_options(${target} PRIVATE ${_speed})
endfunction()
