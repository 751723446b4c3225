# purr_layer(NAME FOLDERS dir... [DEPS layer...] [LIBS target...])
#
# Builds the sources under the given top-level folders into the static library purr_NAME. The
# layer's include root is a folder of links to its own folders and to those of the layers it
# depends on (transitively) and nothing else, so an include that crosses an arrow the wrong way
# does not compile.
set(PURR_INCLUDE_ROOTS "${CMAKE_BINARY_DIR}/include-roots")

function(purr_layer name)
  cmake_parse_arguments(L "" "" "FOLDERS;DEPS;LIBS" ${ARGN})
  set(folders ${L_FOLDERS})
  foreach(dep IN LISTS L_DEPS)
    get_property(dep_folders GLOBAL PROPERTY PURR_LAYER_FOLDERS_${dep})
    list(APPEND folders ${dep_folders})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY PURR_LAYER_FOLDERS_${name} ${folders})

  set(root "${PURR_INCLUDE_ROOTS}/${name}")
  file(MAKE_DIRECTORY "${root}")
  foreach(folder IN LISTS folders)
    if(NOT EXISTS "${root}/${folder}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()
  endforeach()

  set(sources "")
  foreach(folder IN LISTS L_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub "${CMAKE_BINARY_DIR}/layer-stubs/${name}.cpp")
    file(WRITE "${stub}" "// ${name} has no sources yet\n")
    set(sources "${stub}")
  endif()

  add_library(purr_${name} STATIC ${sources})
  # The include root is public so that users see this layer and what it builds on; a layer that
  # depends on this one has its own root, which is a superset.
  target_include_directories(purr_${name} PUBLIC "$<BUILD_INTERFACE:${root}>")
  foreach(dep IN LISTS L_DEPS)
    target_link_libraries(purr_${name} PUBLIC purr_${dep})
  endforeach()
  if(L_LIBS)
    target_link_libraries(purr_${name} PUBLIC ${L_LIBS})
  endif()
endfunction()
