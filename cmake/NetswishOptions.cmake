# Compiler settings shared by every target of the project.

# netswish_target_defaults(<target>): warnings (and -Werror when asked) for our own code.
function(netswish_target_defaults target)
  # Designated initialisers that leave defaulted members out are the point of them; GCC 12
  # still warns about them under -Wextra.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(NETSWISH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(NETSWISH_SANITIZE AND NETSWISH_THREAD_SANITIZE)
  message(FATAL_ERROR "NETSWISH_SANITIZE and NETSWISH_THREAD_SANITIZE cannot share a build")
endif()
if(NETSWISH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(NETSWISH_THREAD_SANITIZE)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(CMAKE_GENERATOR MATCHES "Ninja")
  # Keep colours in the compiler's messages when Ninja buffers them.
  add_compile_options($<$<CXX_COMPILER_ID:Clang>:-fcolor-diagnostics> $<$<CXX_COMPILER_ID:GNU>:-fdiagnostics-color=always>)
endif()
