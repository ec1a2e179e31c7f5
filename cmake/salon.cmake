# Build helpers of the salon system.
#
# salon_library(NAME [PCH core|widgets] DEPS...): one static library from the
# .cpp/.h files of the current folder, so a new file needs no CMake change.
#
# salon_concern(PREFIX RULES deps... WINDOWS deps... [RULES_FILES f...]): the
# two libraries of one concern folder. PREFIX_windows holds the windows and
# widget helpers (files named T*, *_ui.*, *_widgets.h and register_windows.cpp);
# PREFIX_rules holds the rest and links no widgets. RULES_FILES names T* files
# that are not windows (the data modules).

set(SALON_QT_CORE Qt6::Core Qt6::Sql)
set(SALON_QT_WIDGETS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport)

# Two precompiled headers: one of the non-widget Qt headers for rules, one with
# the widgets for windows. Each is made once (by common_base and common_ui) and
# reused by every other target of its kind.
function(salon_pch name kind)
  if(kind STREQUAL "core")
    if(name STREQUAL "common_base")
      target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
    else()
      target_precompile_headers(${name} REUSE_FROM common_base)
    endif()
  else()
    if(name STREQUAL "common_ui")
      target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_widgets.h)
    else()
      target_precompile_headers(${name} REUSE_FROM common_ui)
    endif()
  endif()
endfunction()

function(salon_add_static name kind srcs)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// ${name} has no sources yet\n")
    list(APPEND srcs ${empty})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(cpps)
    salon_pch(${name} ${kind})
  endif()
endfunction()

function(salon_library name kind)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  salon_add_static(${name} ${kind} "${srcs}")
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

function(salon_concern prefix)
  cmake_parse_arguments(C "" "" "RULES;WINDOWS;RULES_FILES" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER all EXCLUDE REGEX "/main\\.cpp$")
  set(rules "")
  set(windows "")
  foreach(f ${all})
    get_filename_component(base ${f} NAME)
    if(base IN_LIST C_RULES_FILES)
      list(APPEND rules ${f})
    elseif(base MATCHES "^T|_ui\\.(cpp|h)$|_widgets\\.h$|^register_.*windows\\.cpp$")
      list(APPEND windows ${f})
    else()
      list(APPEND rules ${f})
    endif()
  endforeach()
  salon_add_static(${prefix}_rules core "${rules}")
  target_link_libraries(${prefix}_rules PUBLIC ${C_RULES} ${SALON_QT_CORE})
  salon_add_static(${prefix}_windows widgets "${windows}")
  target_link_libraries(${prefix}_windows PUBLIC ${prefix}_rules ${C_WINDOWS} ${SALON_QT_WIDGETS})
endfunction()
