# Packs the rich-text editor that Debian installs (package ckeditor, with jQuery from
# libjs-jquery) into the editor archive the application carries: every file of the
# editor under "ckeditor/", jQuery as "ckeditor/jquery/jquery.min.js". Links are left
# out (the unpacker refuses them; they lead to other packages' files).
#
# Run as a script: cmake -DEDITOR_DIR=... -DJQUERY_FILE=... -DSTAGING_DIR=... -DOUTPUT=... -P
cmake_policy(SET CMP0009 NEW)
foreach(variable EDITOR_DIR JQUERY_FILE STAGING_DIR OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "PackRichTextEditor: ${variable} is not set")
  endif()
endforeach()
if(NOT EXISTS "${EDITOR_DIR}/ckeditor.js")
  message(FATAL_ERROR "The rich-text editor is not installed (${EDITOR_DIR}/ckeditor.js is missing): "
                      "install the Debian package ckeditor (scripts/bootstrap).")
endif()
if(NOT EXISTS "${JQUERY_FILE}")
  message(FATAL_ERROR "jQuery is not installed (${JQUERY_FILE} is missing): "
                      "install the Debian package libjs-jquery (scripts/bootstrap).")
endif()

file(REMOVE_RECURSE "${STAGING_DIR}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${EDITOR_DIR}" "${EDITOR_DIR}/*")
foreach(file ${files})
  if(IS_SYMLINK "${EDITOR_DIR}/${file}")
    continue()
  endif()
  get_filename_component(folder "${STAGING_DIR}/ckeditor/${file}" DIRECTORY)
  file(COPY "${EDITOR_DIR}/${file}" DESTINATION "${folder}")
endforeach()
file(COPY "${JQUERY_FILE}" DESTINATION "${STAGING_DIR}/ckeditor/jquery")

file(REMOVE "${OUTPUT}.part")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${OUTPUT}.part" --format=zip ckeditor
                WORKING_DIRECTORY "${STAGING_DIR}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "PackRichTextEditor: could not write ${OUTPUT}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
file(REMOVE_RECURSE "${STAGING_DIR}")
