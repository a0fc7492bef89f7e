# Fails when a file of the game library includes a header from a layer above its own. From the
# bottom up: common/ (shared facilities), objects/ and game/ (the world, its objects and their
# behaviours), ui/ (the screens and panels), scenes/ and the start-up. Run by ctest
# (layers_include_only_below).
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)

# Each rule: a folder of src, then what its files may not include (a folder ends in /).
set(rules
    "common|game/,ui/,scenes/"
    "objects|ui/,scenes/"
    "game|ui/,scenes/"
    "ui|scenes/,startup.h")

get_filename_component(root "${SOURCE_DIR}" ABSOLUTE)
set(bad "")
foreach(rule ${rules})
  string(REGEX REPLACE "[|,]" ";" parts "${rule}")
  list(GET parts 0 layer)
  list(SUBLIST parts 1 -1 forbidden)
  file(GLOB_RECURSE files "${root}/${layer}/*.h" "${root}/${layer}/*.cpp")
  list(SORT files)
  foreach(f ${files})
    file(RELATIVE_PATH rel "${root}" "${f}")
    get_filename_component(dir "${f}" DIRECTORY)
    file(READ "${f}" content)
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
      # A quoted include finds the header next to the file first, then from src.
      if(EXISTS "${dir}/${inc}")
        get_filename_component(target "${dir}/${inc}" ABSOLUTE)
        file(RELATIVE_PATH header "${root}" "${target}")
      else()
        set(header "${inc}")
      endif()
      foreach(no ${forbidden})
        if(no MATCHES "/$")
          string(FIND "${header}" "${no}" at)
        elseif(header STREQUAL no)
          set(at 0)
        else()
          set(at -1)
        endif()
        if(NOT at EQUAL 0)
          continue()
        endif()
        string(FIND "${content}" "${line}" pos)
        string(SUBSTRING "${content}" 0 ${pos} before)
        string(REGEX MATCHALL "\n" breaks "${before}")
        list(LENGTH breaks n)
        math(EXPR n "${n} + 1")
        string(APPEND bad "  src/${rel}:${n}: #include \"${inc}\" (${layer}/ includes no ${no})\n")
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(bad)
  message(FATAL_ERROR "includes that break the layers:\n${bad}")
endif()
