# Run as a test: cmake -DSOURCE_DIR=<src> -DGRAPH=<layer:used,used;...> -P this
# Fails when a file of a layer includes a header of a layer it may not use, or
# when anything but the platform's sources includes GIO, libplist or xcb (the
# platform's headers included: they are read by every layer above).
cmake_minimum_required(VERSION 3.25)
set(offences)
foreach(entry IN LISTS GRAPH)
    string(REGEX REPLACE ":.*" "" layer "${entry}")
    string(REGEX REPLACE "^[^:]*:" "" used "${entry}")
    string(REPLACE "," ";" allowed "${layer},${used}")
    file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} includes REGEX "^#include [<\"]")
        foreach(line IN LISTS includes)
            if(line MATCHES "^#include \"([a-z]+)/" AND NOT CMAKE_MATCH_1 IN_LIST allowed)
                list(APPEND offences "${file}: ${line}")
            endif()
            if(line MATCHES "^#include <(gio|glib|plist|xcb|X11)/"
               AND NOT (layer STREQUAL "platform" AND file MATCHES "\\.cpp$"))
                list(APPEND offences "${file}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(offences)
    list(JOIN offences "\n" text)
    message(FATAL_ERROR "Includes across the layers' graph:\n${text}")
endif()
