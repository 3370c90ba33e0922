# The suite replays the fuzz corpus through the fuzz harnesses themselves.
file(GLOB fuzz_harness_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/harness/*.cpp)
target_sources(${target} PRIVATE ${fuzz_harness_sources})
find_package(ZLIB REQUIRED)
target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
