# Build settings compiled into the application (version; later the update
# server's URL and public key). Generated into BuildSettings.cpp so a change
# rebuilds one file only.
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.cpp.in
               ${CMAKE_BINARY_DIR}/generated/BuildSettings.cpp @ONLY)
