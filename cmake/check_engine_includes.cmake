# Fails when a file of src/engine includes a header from outside src/engine: the engine is the
# platform and knows nothing of the game. Run by ctest (engine_includes_only_engine).
#   cmake -DENGINE_DIR=<src/engine> -P check_engine_includes.cmake
file(GLOB_RECURSE files "${ENGINE_DIR}/*.h" "${ENGINE_DIR}/*.cpp")
set(bad "")
foreach(f ${files})
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(dir "${f}" DIRECTORY)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
    # Quoted includes name engine headers from the source root ("engine/...") or sit next to
    # the file; either way the header must lie inside src/engine.
    if(inc MATCHES "^engine/")
      get_filename_component(target "${ENGINE_DIR}/../${inc}" ABSOLUTE)
    else()
      get_filename_component(target "${dir}/${inc}" ABSOLUTE)
    endif()
    get_filename_component(root "${ENGINE_DIR}" ABSOLUTE)
    string(FIND "${target}" "${root}/" at)
    if(NOT at EQUAL 0 OR NOT EXISTS "${target}")
      file(RELATIVE_PATH rel "${root}/.." "${f}")
      string(APPEND bad "  ${rel}: #include \"${inc}\"\n")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "src/engine includes headers from outside src/engine:\n${bad}")
endif()
