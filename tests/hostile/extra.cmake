# The suite replays the fuzz corpus through the fuzz harnesses themselves.
file(GLOB fuzz_harness_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/harness/*.cpp)
target_sources(${target} PRIVATE ${fuzz_harness_sources})
find_package(ZLIB REQUIRED)
target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
# The update suite signs packets and builds archives with the update tests' fixtures.
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/updatecheck/PacketFixture.cpp
                                 ${CMAKE_SOURCE_DIR}/tests/updater/ZipFixture.cpp)
