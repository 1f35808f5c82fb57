# The Debian packages the build uses (scripts/packages.txt installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
# Debian's SDL2_image version file is broken: ask without a version.
find_package(SDL2_image CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL 3.0 REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
# Dear ImGui, for the developer GUI (engine/gui).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# The HTTP server of the request tests and of netswish-serve.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(NETSWISH_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(NETSWISH_BENCHMARKS)
  find_package(benchmark CONFIG REQUIRED)
endif()
