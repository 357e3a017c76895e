# cmake -DOUTPUT=file.h -DSOURCES="a;b" -P drawing_key.cmake: writes a header whose one constant is
# the first 12 hex digits of a hash over the sources, so that pictures cached between runs are keyed
# by the code that drew them.
set(text "")
foreach(source IN LISTS SOURCES)
  file(READ ${source} content)
  string(APPEND text "${content}")
endforeach()
string(SHA256 hash "${text}")
string(SUBSTRING ${hash} 0 12 key)
set(header "#pragma once\n// Made by the build from the code that draws the board pictures.\n#define FRETLORE_BOARD_DRAWING_KEY \"${key}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL header)
  file(WRITE ${OUTPUT} "${header}")
endif()
