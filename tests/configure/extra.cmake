# The configure-time checks are tried by configuring this source tree afresh
# with the same CMake and generator.
target_compile_definitions(${target} PRIVATE VANTREL_CMAKE_COMMAND="${CMAKE_COMMAND}"
                           VANTREL_CMAKE_GENERATOR="${CMAKE_GENERATOR}")
