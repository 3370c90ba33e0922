# Build settings compiled into the application: the version (top
# CMakeLists.txt), the update information URL and the update server's public
# key. Generated into BuildSettings.cpp so a change rebuilds one file only.
#
# The defaults point at the development update server on this machine
# (tools/dev-update-server.sh) and its key pair in tools/dev-keys, which are
# for tests and local runs only; a release build sets the maker's own:
#   cmake -DVANTREL_UPDATE_URL=http://updates.example.com/vantrel/UpdateInformation.html \
#         -DVANTREL_UPDATE_PUBLIC_KEY=$(openssl pkey -pubin -in public.pem -outform DER | od -An -vtx1 | tr -d ' \n')
file(READ ${CMAKE_SOURCE_DIR}/tools/dev-keys/dev-public.hex VANTREL_DEV_PUBLIC_KEY)
string(STRIP "${VANTREL_DEV_PUBLIC_KEY}" VANTREL_DEV_PUBLIC_KEY)
set(VANTREL_UPDATE_URL "http://127.0.0.1:47321/vantrel/UpdateInformation.html" CACHE STRING
    "Update information URL the application checks at start")
set(VANTREL_UPDATE_PUBLIC_KEY "${VANTREL_DEV_PUBLIC_KEY}" CACHE STRING
    "Update server's RSA public key as hexadecimal DER text")
if(NOT VANTREL_UPDATE_PUBLIC_KEY MATCHES "^([0-9A-Fa-f][0-9A-Fa-f])+$")
  message(FATAL_ERROR "VANTREL_UPDATE_PUBLIC_KEY must be hexadecimal DER text")
endif()
if(VANTREL_UPDATE_URL MATCHES "[\"\\\\]|\\)vantrel")
  message(FATAL_ERROR "VANTREL_UPDATE_URL holds characters a URL does not")
endif()

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.cpp.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.cpp @ONLY)
