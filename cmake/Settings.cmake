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

# The development key's private half is in the repository: with it, whoever
# sits on the network path to a real update server could sign an update that
# every client installs. So it is taken only for a server on this machine.
function(vantrel_url_host url result)
  set(host "")
  if(url MATCHES "^[A-Za-z][A-Za-z0-9+.-]*://([^/?#]*)")
    # The authority without the user information (up to its last "@") and
    # without the port; an IPv6 address without its brackets.
    string(REGEX REPLACE "^.*@" "" authority "${CMAKE_MATCH_1}")
    if(authority MATCHES "^\\[([^]]*)\\]")
      set(host "${CMAKE_MATCH_1}")
    elseif(authority MATCHES "^([^:]*)")
      set(host "${CMAKE_MATCH_1}")
    endif()
  endif()
  string(TOLOWER "${host}" host)
  set(${result} "${host}" PARENT_SCOPE)
endfunction()
function(vantrel_check_update_key)
  vantrel_url_host("${VANTREL_UPDATE_URL}" host)
  string(TOLOWER "${VANTREL_UPDATE_PUBLIC_KEY}" key)
  string(TOLOWER "${VANTREL_DEV_PUBLIC_KEY}" dev_key)
  if(key STREQUAL dev_key AND NOT host MATCHES "^(localhost|127\\.[0-9]+\\.[0-9]+\\.[0-9]+|::1)$")
    message(FATAL_ERROR
      "VANTREL_UPDATE_PUBLIC_KEY is not set: VANTREL_UPDATE_URL (${VANTREL_UPDATE_URL}) points at "
      "a server other than this machine, where the development key, whose private half is in "
      "tools/dev-keys/, must not be trusted. Set VANTREL_UPDATE_PUBLIC_KEY to your update "
      "server's public key (see README.md, \"Updates\").")
  endif()
endfunction()
vantrel_check_update_key()

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.cpp.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.cpp @ONLY)
