# The layers (layers.txt): each source folder is a library of its own, whose
# include path holds only the folder and the folders below it, as links in the
# build tree; so an include that runs up the layers does not compile.
# orvane_layer(TARGET FOLDER) gives TARGET the include path of FOLDER, for
# its own sources only: what links TARGET brings its own. The folders are those
# of the checkout this file is in, for the native build as for the web page's,
# whose project starts in web/.
get_filename_component(ORVANE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(STRINGS ${ORVANE_ROOT}/layers.txt ORVANE_LAYER_LINES REGEX "^[a-z]")
# The seam line names what backends may include, which the layers test holds.
list(FILTER ORVANE_LAYER_LINES EXCLUDE REGEX "^seam ")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORVANE_ROOT}/layers.txt)
function(orvane_layer target folder)
  set(visible "")
  set(placed FALSE)
  foreach(line IN LISTS ORVANE_LAYER_LINES)
    string(REGEX MATCHALL "[^ ]+" words "${line}")
    if(line MATCHES "^([a-z_]+) -> ([a-z_]+)/")  # an exception: FOLDER -> OTHER/FILE
      if(CMAKE_MATCH_1 STREQUAL folder)
        list(APPEND visible ${CMAKE_MATCH_2})
      endif()
    elseif(NOT placed)
      if(folder IN_LIST words)
        list(APPEND visible ${folder})
        set(placed TRUE)
      else()
        list(APPEND visible ${words})
      endif()
    endif()
  endforeach()
  if(NOT placed)
    message(FATAL_ERROR "${folder}/ has no line in layers.txt")
  endif()
  set(view ${CMAKE_BINARY_DIR}/layers/${folder})
  file(GLOB stale LIST_DIRECTORIES true ${view}/*)
  if(stale)
    file(REMOVE ${stale})  # the links only, never what they point at
  endif()
  file(MAKE_DIRECTORY ${view})
  foreach(shown IN LISTS visible)
    file(CREATE_LINK ${ORVANE_ROOT}/${shown} ${view}/${shown} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()
