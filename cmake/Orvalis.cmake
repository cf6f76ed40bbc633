# Shared build helpers.
find_package(Threads REQUIRED)
find_package(Protobuf REQUIRED)
find_package(gRPC CONFIG REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
# ORVALIS_CURL_DIR names the prefix of a static libcurl of our own (scripts/build-curl.sh), which
# resolves names with c-ares (the library gRPC links too); without it the system's libcurl is used.
set(ORVALIS_CURL_DIR "" CACHE PATH "Prefix of a static libcurl (include/curl, lib/libcurl.a)")
if(ORVALIS_CURL_DIR)
  if(NOT EXISTS "${ORVALIS_CURL_DIR}/lib/libcurl.a" OR NOT EXISTS "${ORVALIS_CURL_DIR}/include/curl/curl.h")
    message(FATAL_ERROR "ORVALIS_CURL_DIR=${ORVALIS_CURL_DIR} holds no lib/libcurl.a and include/curl/curl.h")
  endif()
  add_library(CURL::libcurl STATIC IMPORTED)
  set_target_properties(CURL::libcurl PROPERTIES
    IMPORTED_LOCATION "${ORVALIS_CURL_DIR}/lib/libcurl.a"
    INTERFACE_INCLUDE_DIRECTORIES "${ORVALIS_CURL_DIR}/include"
    INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB
    INTERFACE_LINK_LIBRARIES "OpenSSL::SSL;OpenSSL::Crypto;ZLIB::ZLIB;c-ares::cares;Threads::Threads")
else()
  find_package(CURL REQUIRED)
endif()
find_package(nlohmann_json REQUIRED)
# msgpack-cxx is header-only; used without its Boost parts.
add_library(orvalis_msgpack INTERFACE)
target_compile_definitions(orvalis_msgpack INTERFACE MSGPACK_NO_BOOST MSGPACK_DEFAULT_API_VERSION=3)
if(ORVALIS_TESTS OR ORVALIS_BENCH)
  find_package(GTest REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
find_program(GRPC_CPP_PLUGIN grpc_cpp_plugin REQUIRED)

set(ORVALIS_WARNING_FLAGS -Wall -Wextra -Wno-unused-parameter)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND (CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$" OR CMAKE_BUILD_TYPE STREQUAL "Release"))
  # GCC 12 at -O3 (the Release build, and Arm's) reports overlapping copies inside libstdc++'s
  # `"text" + std::string&&` (a known false positive of its -Wrestrict), at a dozen ordinary
  # concatenations.
  list(APPEND ORVALIS_WARNING_FLAGS -Wno-restrict)
endif()

# CI's clang build makes warnings errors in our code, so that it stays free of them.
option(ORVALIS_WERROR "Warnings are errors in our code" OFF)
if(ORVALIS_WERROR)
  list(APPEND ORVALIS_WARNING_FLAGS -Werror)
endif()

function(orvalis_warnings target)
  target_compile_options(${target} PRIVATE ${ORVALIS_WARNING_FLAGS})
endfunction()

# orvalis_library(name SOURCES ... DEPS ...)
function(orvalis_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  orvalis_warnings(${name})
endfunction()

# The test units share one precompiled header: GoogleTest, the JSON library, gRPC and the two
# provider libraries' schema and value types are most of what a test unit parses (a resource test
# spends half its compile time on them). Built once and reused by every test binary, it saves a
# test unit three to six seconds. GCC builds only: the clang (sanitizer) build compiles the test
# units as they are, so that a test missing an include still fails there.
if(ORVALIS_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_library(orvalis_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/test_pch.cpp)
  target_link_libraries(orvalis_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json gRPC::grpc++
                        Threads::Threads)
  orvalis_warnings(orvalis_test_pch)
  # The same optimisation as the test units below, or GCC would not use the header.
  target_compile_options(orvalis_test_pch PRIVATE -O1)
  target_precompile_headers(orvalis_test_pch PRIVATE <gtest/gtest.h> <nlohmann/json.hpp> <grpcpp/grpcpp.h>
                            [["libs/sdk/schema/schema.h"]] [["libs/framework/types/types.h"]])
endif()

# orvalis_test(name SOURCES ... DEPS ...): one GoogleTest binary, one CTest entry.
function(orvalis_test name)
  if(NOT ORVALIS_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  orvalis_warnings(${name})
  # A test unit's own code (fixtures, fakes' set-up, assertions) gains nothing from -O2, which costs
  # about a fifth more compile time; the code under test is in the libraries, built as configured.
  target_compile_options(${name} PRIVATE -O1)
  if(TARGET orvalis_test_pch)
    target_precompile_headers(${name} REUSE_FROM orvalis_test_pch)
    # The header is built with gRPC's -pthread; a unit compiled without it could not use it.
    target_compile_options(${name} PRIVATE -pthread)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "ORVALIS_PROVIDER_BINARY=$<TARGET_FILE:terraform-provider-orvalis>")
endfunction()

# orvalis_protos(target PROTOS a.proto b.proto ...): protobuf + gRPC C++ into a static library.
# Generated files land under the build tree at the same relative path as the .proto.
function(orvalis_protos target)
  cmake_parse_arguments(A "" "" "PROTOS" ${ARGN})
  set(srcs)
  foreach(proto ${A_PROTOS})
    get_filename_component(abs ${proto} ABSOLUTE)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
    get_filename_component(dir ${rel} DIRECTORY)
    get_filename_component(base ${rel} NAME_WE)
    set(out ${CMAKE_BINARY_DIR}/${dir})
    set(gen ${out}/${base}.pb.cc ${out}/${base}.pb.h ${out}/${base}.grpc.pb.cc ${out}/${base}.grpc.pb.h)
    add_custom_command(
      OUTPUT ${gen}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND protobuf::protoc --proto_path=${CMAKE_SOURCE_DIR} --cpp_out=${CMAKE_BINARY_DIR}
              --grpc_out=${CMAKE_BINARY_DIR} --plugin=protoc-gen-grpc=${GRPC_CPP_PLUGIN} ${rel}
      DEPENDS ${abs}
      COMMENT "protoc ${rel}")
    list(APPEND srcs ${out}/${base}.pb.cc ${out}/${base}.grpc.pb.cc)
  endforeach()
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf gRPC::grpc++)
endfunction()

# A fully static link: no program interpreter and no shared library, so that the installed binary
# starts on any Linux whatever C library it has (or none). Every imported library (gRPC, protobuf,
# abseil, OpenSSL, zlib, c-ares, ...) is pointed at its static archive beside the shared object, and
# the C library is linked from its own archive. This changes the imported targets for the whole
# build, which is meant for install builds only.
#
# The static C library would load the system's name-service modules (host, service and user
# look-ups) and iconv's converters with dlopen (a GNU ld link warns of them). None of that
# runs: libcurl resolves names with c-ares (which is given numeric ports, so it looks up no service
# names) and has no netrc or home directory look-ups; gRPC's getaddrinfo resolver serves client
# channels and the plugin only serves, on a socket of its own; OpenSSL's name look-ups serve BIO
# connections nobody opens, and its module loading a configuration it never reads
# (libs/tfplugin/server/openssl_no_config.cpp); iconv serves named C++ locales, and none is made.
# No user or group look-up is linked at all. chroot_test runs the binary in a root where the C
# library could resolve no host name and where reading the OpenSSL configuration breaks TLS.
function(orvalis_static_link target)
  if(NOT ORVALIS_CURL_DIR)
    # Debian's libcurl.a needs archives Debian does not ship (nghttp2, ssh2, psl, rtmp, gssapi, ...).
    message(FATAL_ERROR "ORVALIS_STATIC needs ORVALIS_CURL_DIR, a static libcurl of our own (scripts/build-curl.sh)")
  endif()
  get_property(imported DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY IMPORTED_TARGETS)
  set(props IMPORTED_LOCATION)
  foreach(cfg NONE RELEASE DEBUG RELWITHDEBINFO MINSIZEREL NOCONFIG)
    list(APPEND props IMPORTED_LOCATION_${cfg})
  endforeach()
  # The C library's parts stay named as they are: -static takes them from their archives.
  set(glibc c m dl rt pthread util resolv anl nsl crypt)
  set(libdirs ${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES} ${CMAKE_C_IMPLICIT_LINK_DIRECTORIES})
  set(missing)
  foreach(t ${imported})
    get_target_property(type ${t} TYPE)
    # Libraries named only by name (re2 comes from pkg-config that way).
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      set(rewritten)
      foreach(item ${iface})
        if(NOT TARGET ${item} AND item MATCHES "^(-l)?([A-Za-z0-9_+.-]+)$" AND NOT CMAKE_MATCH_2 IN_LIST glibc)
          set(name ${CMAKE_MATCH_2})
          unset(found)
          foreach(d ${libdirs})
            if(NOT found AND EXISTS "${d}/lib${name}.a")
              set(found "${d}/lib${name}.a")
            endif()
          endforeach()
          if(found)
            set(item "${found}")
          endif()
        endif()
        list(APPEND rewritten "${item}")
      endforeach()
      set_target_properties(${t} PROPERTIES INTERFACE_LINK_LIBRARIES "${rewritten}")
    endif()
    if(NOT type MATCHES "^(SHARED|UNKNOWN|STATIC)_LIBRARY$")
      continue()
    endif()
    foreach(p ${props})
      get_target_property(loc ${t} ${p})
      if(loc AND loc MATCHES "^(.*)/lib([^/]+)\\.so(\\.[0-9.]+)?$")
        set(archive "${CMAKE_MATCH_1}/lib${CMAKE_MATCH_2}.a")
        if(EXISTS "${archive}")
          set_target_properties(${t} PROPERTIES ${p} "${archive}")
          if(type STREQUAL "SHARED_LIBRARY")
            # An archive behind a shared imported target: no soname to record.
            set_target_properties(${t} PROPERTIES IMPORTED_NO_SONAME TRUE)
          endif()
        else()
          list(APPEND missing "${loc}")
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES missing)
  if(missing)
    # Fatal only if the binary links one of them: the static link then fails on it.
    message(WARNING "orvalis_static_link: no static archive beside ${missing}")
  endif()
  # Not position independent: saves the start-up relocation of the large gRPC and protobuf tables.
  target_link_options(${target} PRIVATE -static -no-pie)
  # CMake names archives behind shared imported targets between -Bstatic and -Bdynamic: the link
  # must end static, or the linker takes the shared C and C++ libraries that the driver adds last.
  set_target_properties(${target} PROPERTIES LINK_SEARCH_START_STATIC ON LINK_SEARCH_END_STATIC ON)
  # With a section per function, the link drops what nothing calls (a sixth of the binary).
  target_link_options(${target} PRIVATE LINKER:--gc-sections)
  # The code and data a start touches are spread over 20 MB of text, and the kernel maps the
  # 64 KiB around every page fault of a file: lld places the sections of the symbols listed in
  # cmake/startup-order.txt (recorded by scripts/startup-order.sh) first and together. A name the
  # binary lacks is skipped, so a stale list only costs start-up time and memory.
  find_program(ORVALIS_LLD ld.lld)
  if(ORVALIS_LLD)
    set(order "${CMAKE_SOURCE_DIR}/cmake/startup-order.txt")
    # A cross compiler looks for ld.lld among its own tools only: it is shown one through -B.
    set(dir "${CMAKE_BINARY_DIR}/lld-bin")
    file(MAKE_DIRECTORY "${dir}")
    file(CREATE_LINK "${ORVALIS_LLD}" "${dir}/ld.lld" SYMBOLIC)
    target_link_options(${target} PRIVATE -B${dir}/ -fuse-ld=lld LINKER:--symbol-ordering-file=${order}
                        LINKER:--no-warn-symbol-ordering)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${order}")
  else()
    message(WARNING "ld.lld not found: the installed binary is linked without its start-up order")
  endif()
endfunction()
