# The libraries of the Windows build that come from Debian as sources or headers.

# Boost.Regex is header-only. Its headers are reached through a folder that holds nothing but a
# link to Debian's boost/ folder: adding /usr/include itself would let the host's C library
# headers shadow mingw's.
set(QC_BOOST_ROOT /usr/include/boost CACHE PATH "Debian's Boost headers (1.81)")
if(NOT EXISTS ${QC_BOOST_ROOT}/regex.hpp)
  message(FATAL_ERROR "Boost.Regex headers not found in ${QC_BOOST_ROOT} (libboost-regex1.81-dev)")
endif()
set(qc_boost_include ${CMAKE_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${qc_boost_include})
file(CREATE_LINK ${QC_BOOST_ROOT} ${qc_boost_include}/boost SYMBOLIC)
add_library(qc_boost_regex INTERFACE)
target_include_directories(qc_boost_regex SYSTEM INTERFACE ${qc_boost_include})
add_library(Boost::regex ALIAS qc_boost_regex)

# nlohmann-json is header-only too (nlohmann-json3-dev), reached the same way.
set(QC_NLOHMANN_ROOT /usr/include/nlohmann CACHE PATH "Debian's nlohmann-json headers")
if(NOT EXISTS ${QC_NLOHMANN_ROOT}/json.hpp)
  message(FATAL_ERROR "nlohmann-json headers not found in ${QC_NLOHMANN_ROOT} (nlohmann-json3-dev)")
endif()
set(qc_nlohmann_include ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${qc_nlohmann_include})
file(CREATE_LINK ${QC_NLOHMANN_ROOT} ${qc_nlohmann_include}/nlohmann SYMBOLIC)
add_library(qc_nlohmann_json INTERFACE)
target_include_directories(qc_nlohmann_json SYSTEM INTERFACE ${qc_nlohmann_include})
add_library(nlohmann_json::nlohmann_json ALIAS qc_nlohmann_json)

find_package(Threads REQUIRED)

# GoogleTest from Debian's sources (googletest), built with this toolchain.
if(QC_BUILD_TESTS)
  set(QC_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (googletest)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # Its build defines the GTest:: names the suites link.
  add_subdirectory(${QC_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
