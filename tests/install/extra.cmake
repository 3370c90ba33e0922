# The end-to-end update test runs two bundles of the real application that
# differ only in their build settings: version 1.0 and version 1.1, both
# checking the test's own update server (a port chosen once per build folder)
# with the development key. Each links the application's main and library
# with its own settings and a stand-in for the user (tests/fixtures/e2e).
if(NOT DEFINED CACHE{VANTREL_E2E_PORT})
  string(RANDOM LENGTH 4 ALPHABET 0123456789 digits)
  math(EXPR port "20000 + ${digits}")
  set(VANTREL_E2E_PORT ${port} CACHE INTERNAL "Port of the end-to-end update test's server")
endif()

function(vantrel_e2e_bundle name minor)
  set(VANTREL_VERSION_MAJOR 1)
  set(VANTREL_VERSION_MINOR ${minor})
  set(VANTREL_VERSION_BUG 0)
  set(VANTREL_VERSION_STAGE 3)
  set(VANTREL_VERSION_NONRELEASE 0)
  set(VANTREL_UPDATE_URL "http://127.0.0.1:${VANTREL_E2E_PORT}/vantrel/UpdateInformation.html")
  set(VANTREL_UPDATE_PUBLIC_KEY "${VANTREL_DEV_PUBLIC_KEY}")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/install-e2e/${name})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.cpp.in ${dir}/BuildSettings.cpp @ONLY)
  add_executable(e2e_${name} ${CMAKE_SOURCE_DIR}/app/main.cpp ${dir}/BuildSettings.cpp
                             ${CMAKE_SOURCE_DIR}/tests/fixtures/e2e/UpdateUser.cpp)
  target_link_libraries(e2e_${name} PRIVATE vantrel_windows)
  set_target_properties(e2e_${name} PROPERTIES OUTPUT_NAME Vantrel
                        RUNTIME_OUTPUT_DIRECTORY ${dir}/Vantrel.app/Contents/MacOS)
  file(MAKE_DIRECTORY ${dir}/Vantrel.app/Contents/Resources)
  add_dependencies(${target} e2e_${name})
endfunction()

vantrel_e2e_bundle(v1 0)
vantrel_e2e_bundle(v2 1)
target_compile_definitions(${target} PRIVATE VANTREL_E2E_PORT=${VANTREL_E2E_PORT}
                           VANTREL_E2E_BUNDLES="${CMAKE_CURRENT_BINARY_DIR}/install-e2e")

add_library(e2e_unshipped SHARED ${CMAKE_SOURCE_DIR}/tests/fixtures/e2e/UnshippedLibrary.cpp)
add_executable(e2e_needs_unshipped ${CMAKE_SOURCE_DIR}/tests/fixtures/e2e/NeedsUnshippedLibrary.cpp)
target_link_libraries(e2e_needs_unshipped PRIVATE e2e_unshipped)
set_target_properties(e2e_needs_unshipped PROPERTIES SKIP_BUILD_RPATH TRUE)
add_dependencies(${target} e2e_needs_unshipped)
target_compile_definitions(${target} PRIVATE VANTREL_E2E_NEEDS_UNSHIPPED="$<TARGET_FILE:e2e_needs_unshipped>")
