# pagelume_add_deliverable(NAME PREFIX <hex> PDF <ON|OFF> TEMP_PDF <colon path>)
#
# Builds one deliverable from the shared sources under source/:
#   NAME          the plug-in, a shared library in ${PAGELUME_PLUGIN_DIR}
#                 with its resource file NAME.rsrc.json beside it;
#   NAME_static   the same objects as a static library, for the unit tests.
# The deliverables differ only through the compile definitions set here.
#
# Sources that use none of those definitions, directly or through a header,
# are compiled once for all three (pagelume_shared_objects). They are
# compiled with -Wundef and without the definitions, so a file in that list
# that comes to depend on the deliverable fails to build instead of quietly
# taking one deliverable's choice. A new file is compiled per deliverable
# until it is added to the list.
file(GLOB_RECURSE PAGELUME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/source/*.cpp)
set(PAGELUME_SHARED_SOURCES
  export/Base64.cpp export/Base64Avx2.cpp export/FolderLock.cpp export/OSEvent.cpp
  export/PrtMemMemoryXferBytes.cpp
  model/MacToUnc.cpp model/QEX5PRVImageItem.cpp model/QEX5PRVImageItem_guid.cpp
  model/QEX5PRVPageItem.cpp model/QEX5PRVPageItemCollector.cpp
  model/QEX5PRVPageItemCollector_escape.cpp model/QEX5PRVPageItemCollector_xmp.cpp
  model/QEX5PRVTextItem.cpp model/SnpInspectLayoutModel.cpp model/SnpTextModelHelper.cpp
  model/TextEncoding.cpp model/XmpClient.cpp model/_SnpRunnerInspectLayoutModel.cpp
  model/popen.cpp shell/QEX5PRVActionComponent_flag.cpp shell/QEX5PRVFactoryList.cpp)
list(TRANSFORM PAGELUME_SHARED_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/source/)
list(REMOVE_ITEM PAGELUME_SOURCES ${PAGELUME_SHARED_SOURCES})

function(pagelume_plugin_objects target)
  # The plug-in sees its own sources and the host's SDK headers, nothing else.
  target_include_directories(${target} PUBLIC
    ${PROJECT_SOURCE_DIR}/source ${PROJECT_SOURCE_DIR}/host/include)
  target_link_libraries(${target} PUBLIC PkgConfig::EXEMPI Boost::headers)
  # Each plug-in keeps its statics to itself and exports only its entry point.
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${target} PRIVATE
    $<$<STREQUAL:${CMAKE_SYSTEM_PROCESSOR},x86_64>:-msse2>)
endfunction()

add_library(pagelume_shared_objects OBJECT ${PAGELUME_SHARED_SOURCES})
pagelume_plugin_objects(pagelume_shared_objects)
target_compile_options(pagelume_shared_objects PRIVATE -Wundef)

function(pagelume_add_deliverable name)
  cmake_parse_arguments(ARG "" "PREFIX;PDF;TEMP_PDF" "" ${ARGN})
  if(ARG_PDF)
    set(with_pdf 1)
  else()
    set(with_pdf 0)
  endif()

  add_library(${name}_objects OBJECT ${PAGELUME_SOURCES})
  target_compile_definitions(${name}_objects PUBLIC
    PAGELUME_ID_PREFIX=${ARG_PREFIX}
    PAGELUME_WITH_PDF=${with_pdf}
    PAGELUME_TEMP_PDF_PATH="${ARG_TEMP_PDF}"
    PAGELUME_DELIVERABLE="${name}")
  pagelume_plugin_objects(${name}_objects)

  set(objects $<TARGET_OBJECTS:${name}_objects> $<TARGET_OBJECTS:pagelume_shared_objects>)
  add_library(${name}_static STATIC ${objects})
  target_link_libraries(${name}_static PUBLIC ${name}_objects pagehost_sdk pagehost)

  add_library(${name} MODULE ${objects})
  target_link_libraries(${name} PRIVATE pagehost_sdk pagehost PkgConfig::EXEMPI)
  set_target_properties(${name} PROPERTIES
    PREFIX "lib"
    LIBRARY_OUTPUT_DIRECTORY ${PAGELUME_PLUGIN_DIR})

  set(PAGELUME_PREFIX ${ARG_PREFIX})
  set(PAGELUME_NAME ${name})
  math(EXPR PAGELUME_PREFIX_DEC "${ARG_PREFIX}" OUTPUT_FORMAT DECIMAL)
  set(PAGELUME_WITH_PDF ${with_pdf})
  # PAGELUME_ID_<n>: the prefix plus offset n, as "0x…" text for the resources.
  foreach(offset RANGE 0 9)
    math(EXPR id "${ARG_PREFIX} + ${offset}" OUTPUT_FORMAT HEXADECIMAL)
    set(PAGELUME_ID_${offset} ${id})
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/resources/Pagelume.rsrc.json.in
    ${PAGELUME_PLUGIN_DIR}/${name}.rsrc.json @ONLY)
endfunction()
