# Fails when a file of a host room includes a header of a room that does not
# stand below it. The rooms stand in levels (host/README.md "Rooms"): a room
# includes from its own folder and from lower levels only, never from a room
# of its own level or above. The SDK's headers (included by their plain
# names) are below every room.
#
#   cmake -DHOST=<the host folder> -P RoomIncludes.cmake
if(NOT HOST)
  message(FATAL_ERROR "usage: cmake -DHOST=<the host folder> -P RoomIncludes.cmake")
endif()

# sdk/ and factory/ build the plug-ins' side of the SDK from its headers
# alone; testing/ serves tests only and no room includes it.
set(level_include 0)
set(level_sdk 0)
set(level_factory 0)
set(level_core 1)
set(level_format 2)
set(level_text 3)
set(level_document 4)
set(level_edit 5)
set(level_ui 5)
set(level_render 5)
set(level_app 6)
set(level_testing 6)

file(GLOB rooms LIST_DIRECTORIES true RELATIVE ${HOST} ${HOST}/*)
set(faults "")
set(files_read 0)
foreach(room IN LISTS rooms)
  if(NOT IS_DIRECTORY ${HOST}/${room})
    continue()
  endif()
  if(NOT DEFINED level_${room})
    list(APPEND faults "host/${room}/ is a room without a level: give it one in RoomIncludes.cmake")
    continue()
  endif()
  file(GLOB_RECURSE sources RELATIVE ${HOST} ${HOST}/${room}/*.h ${HOST}/${room}/*.cpp)
  foreach(source IN LISTS sources)
    math(EXPR files_read "${files_read} + 1")
    file(STRINGS ${HOST}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
      string(REGEX REPLACE "/.*$" "" other "${header}")
      if(other STREQUAL room)
        continue()
      endif()
      if(NOT DEFINED level_${other})
        list(APPEND faults "host/${source} includes ${header}, from no room of the host")
      elseif(NOT level_${other} LESS level_${room})
        list(APPEND faults "host/${source} includes ${header}: ${other}/ does not stand below ${room}/")
      endif()
    endforeach()
  endforeach()
endforeach()

if(files_read EQUAL 0)
  message(FATAL_ERROR "no source file under ${HOST}")
endif()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "includes that run up the host's rooms:\n${text}")
endif()
message(STATUS "${files_read} files of the host include only from below their rooms")
