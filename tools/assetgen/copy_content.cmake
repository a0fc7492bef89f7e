# Copies the committed content into the resource folder on every build, touching only files
# that changed: the whole data/ tree, and the JSON under art/ (sprite-sheet descriptors and
# timelines) except the asset manifest, which only the generator reads.
# Expects SOURCE_DIR and RESOURCE_DIR.
file(GLOB_RECURSE data_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/data/*")
file(GLOB_RECURSE art_json RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/art/*.json")
list(REMOVE_ITEM art_json "art/manifest.json")
foreach(rel IN LISTS data_files art_json)
  get_filename_component(dir "${RESOURCE_DIR}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SOURCE_DIR}/${rel}" "${RESOURCE_DIR}/${rel}" ONLY_IF_DIFFERENT)
endforeach()
