# The libraries of the Windows build that come from Debian as sources or headers.

# Header-only libraries from Debian, each reached through a folder that holds nothing but a link
# to its folder under /usr/include: adding /usr/include itself would let the host's C library
# headers shadow mingw's. qc_debian_headers(TARGET ALIAS FOLDER PROBE PACKAGE) makes the
# interface target TARGET (and ALIAS) whose includes find FOLDER's headers as <FOLDER/...>.
function(qc_debian_headers target alias folder probe package)
  set(root /usr/include/${folder})
  if(NOT EXISTS ${root}/${probe})
    message(FATAL_ERROR "${folder} headers not found in ${root} (${package})")
  endif()
  set(include ${CMAKE_BINARY_DIR}/${folder}-include)
  file(MAKE_DIRECTORY ${include})
  file(CREATE_LINK ${root} ${include}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${include})
  add_library(${alias} ALIAS ${target})
endfunction()

# Boost's headers (libboost1.81-dev): the regex library the program uses, and Beast and Asio for
# the portal's server; both names reach the same headers.
qc_debian_headers(qc_boost_headers Boost::headers boost beast.hpp libboost1.81-dev)
add_library(Boost::regex ALIAS qc_boost_headers)
qc_debian_headers(qc_nlohmann_json nlohmann_json::nlohmann_json nlohmann json.hpp
                  nlohmann-json3-dev)

find_package(Threads REQUIRED)

# GoogleTest from Debian's sources (googletest), built with this toolchain.
if(QC_BUILD_TESTS)
  set(QC_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (googletest)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # Its build defines the GTest:: names the suites link.
  add_subdirectory(${QC_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
