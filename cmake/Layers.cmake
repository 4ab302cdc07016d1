# One target per folder of src/, each linking only the layers it may use.
#
# A layer's sources compile once, position-independent, into an OBJECT library.
# Those objects make the static library that the program and the tests link
# and, outside the instrumented builds, also a shared object linked with
# --no-undefined against the shared objects of the layers it may use and its
# own libraries alone: a call into any other layer (or into another layer's
# private library) is an undefined reference there and fails the build, where a
# static link would quietly resolve it in the final program. The sanitizers
# leave their runtime's symbols undefined in shared objects, so the
# instrumented builds make the static libraries only.

if(QUIVERLANE_INSTRUMENTED)
    set(QUIVERLANE_LAYERS_CHECKED OFF)
else()
    set(QUIVERLANE_LAYERS_CHECKED ON)
endif()

# quiverlane_layer(<folder> [USES <layer>...] [PUBLIC <lib>...] [PRIVATE <lib>...]
#                  [SOURCES <more sources>...])
# USES names the layers below that the folder may call.
function(quiverlane_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "USES;PUBLIC;PRIVATE;SOURCES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
    set(objects quiverlane_${name}_objects)
    list(TRANSFORM LAYER_USES PREPEND quiverlane_ OUTPUT_VARIABLE used)
    # What the layer reaches, through the layers it uses too, for the include check.
    set(reach ${LAYER_USES})
    foreach(layer IN LISTS LAYER_USES)
        get_property(below GLOBAL PROPERTY QUIVERLANE_REACH_${layer})
        list(APPEND reach ${below})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set_property(GLOBAL PROPERTY QUIVERLANE_REACH_${name} ${reach})
    list(JOIN reach "," reach)
    set_property(GLOBAL APPEND PROPERTY QUIVERLANE_LAYER_GRAPH "${name}:${reach}")

    add_library(${objects} OBJECT ${sources} ${LAYER_SOURCES})
    set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${objects} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${objects} PRIVATE -Wall -Wextra)
    if(QUIVERLANE_FUZZ)
        target_compile_options(${objects} PRIVATE ${QUIVERLANE_FUZZ_COVERAGE_FLAGS})
    endif()
    target_link_libraries(${objects} PUBLIC ${used} ${LAYER_PUBLIC} PRIVATE ${LAYER_PRIVATE})

    add_library(quiverlane_${name} STATIC $<TARGET_OBJECTS:${objects}>)
    set_target_properties(quiverlane_${name} PROPERTIES LINKER_LANGUAGE CXX)
    target_include_directories(quiverlane_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(quiverlane_${name} PUBLIC ${used} ${LAYER_PUBLIC}
        PRIVATE ${LAYER_PRIVATE})

    if(QUIVERLANE_LAYERS_CHECKED)
        quiverlane_layer_check(quiverlane_${name}_check $<TARGET_OBJECTS:${objects}>
            USES ${LAYER_USES} PUBLIC ${LAYER_PUBLIC} PRIVATE ${LAYER_PRIVATE})
        # Whatever links the layer is built only once its check has passed.
        add_dependencies(quiverlane_${name} quiverlane_${name}_check)
    endif()
endfunction()

# A test that the includes follow the same graph; call after the last layer.
function(quiverlane_layer_include_test)
    get_property(graph GLOBAL PROPERTY QUIVERLANE_LAYER_GRAPH)
    add_test(NAME Layers.Includes COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src
        "-DGRAPH=${graph}" -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake)
endfunction()

# quiverlane_layer_check(<target> <sources>... [EXCLUDE_FROM_ALL] [USES <layer>...]
#                        [PUBLIC <lib>...] [PRIVATE <lib>...])
# A shared object of the sources that has to link against the USES layers'
# shared objects (and theirs, transitively) and the libraries given, nothing else.
function(quiverlane_layer_check target)
    cmake_parse_arguments(PARSE_ARGV 1 CHECK "EXCLUDE_FROM_ALL" "" "USES;PUBLIC;PRIVATE")
    set(exclude)
    if(CHECK_EXCLUDE_FROM_ALL)
        set(exclude EXCLUDE_FROM_ALL)
    endif()
    list(TRANSFORM CHECK_USES REPLACE "(.+)" "quiverlane_\\1_check" OUTPUT_VARIABLE used)
    add_library(${target} SHARED ${exclude} ${CHECK_UNPARSED_ARGUMENTS})
    target_link_libraries(${target} PUBLIC ${used} ${CHECK_PUBLIC} PRIVATE ${CHECK_PRIVATE})
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/layer-checks)
endfunction()
