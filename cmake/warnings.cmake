# The compiler's warnings, each an error, for every build of the program: the
# native one and the web page's (Emscripten's clang).
add_compile_options(-Wall -Wextra -Wshadow -Wconversion -Werror)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-Wno-sign-conversion)  # as GCC's -Wconversion leaves it out for C++
endif()
