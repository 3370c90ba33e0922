target_link_libraries(${target} PRIVATE Qt6::Test)
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/updatecheck/PacketFixture.cpp)
