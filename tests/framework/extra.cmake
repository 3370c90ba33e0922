# QtTest's spontaneous events: input as the window system delivers it.
target_link_libraries(${target} PRIVATE Qt6::Test)
