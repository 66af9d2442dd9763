# Refuses every #include "..." of FILES (a list separated by "|") that is not
# written "folder/name.h". A path relative to the including file, such as
# "../writer/text_forms.h" or a bare "text_forms.h" found beside it, would get
# past the include paths that keep each folder to the folders it may use.
# Writes STAMP when every include is sound.
string(REPLACE "|" ";" files "${FILES}")
set(problems)
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"[^\"]*\"" included "${line}")
    if(NOT included MATCHES "^\"[a-z_]+/[A-Za-z0-9_]+\\.h\"$")
      list(APPEND problems "${file}: #include ${included} is not \"folder/name.h\"")
    endif()
  endforeach()
endforeach()
if(problems)
  foreach(problem IN LISTS problems)
    message(NOTICE "${problem}")
  endforeach()
  message(FATAL_ERROR "includes must name their folder")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
