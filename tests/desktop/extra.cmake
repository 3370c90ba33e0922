# The application as it starts with an update on offer (tests/fixtures/desktop),
# run by the tests on an X server of their own.
add_executable(desktop_offer_at_start ${CMAKE_SOURCE_DIR}/tests/fixtures/desktop/OfferAtStart.cpp)
target_compile_options(desktop_offer_at_start PRIVATE -Wall -Wextra -Werror)
target_link_libraries(desktop_offer_at_start PRIVATE vantrel_windows)
add_dependencies(${target} desktop_offer_at_start)
target_compile_definitions(${target} PRIVATE
  VANTREL_OFFER_AT_START="$<TARGET_FILE:desktop_offer_at_start>")
# Alone: an X server, a window manager and the application starting beside a
# full parallel run can take longer than any fixed wait allows.
set(extra_test_properties RUN_SERIAL TRUE)
